#include "engine/core/Object.h"

#include <vector>

#include "engine/core/ObjectArena.h"

namespace rh {

namespace object_detail {
uint32_t* liveGenerations = nullptr;
}  // namespace object_detail

namespace {
int g_nextInstanceId = 1;

// The slots of the liveness table. Never destroyed: objects that outlive everything else at exit still give
// their slot back.
struct LiveTable {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeSlots;
};

LiveTable& Table() {
    static LiveTable* table = new LiveTable();
    return *table;
}

uint32_t TakeSlot() {
    LiveTable& t = Table();
    if (!t.freeSlots.empty()) {
        const uint32_t slot = t.freeSlots.back();
        t.freeSlots.pop_back();
        return slot;
    }
    t.generations.push_back(1);
    object_detail::liveGenerations = t.generations.data();
    return static_cast<uint32_t>(t.generations.size() - 1);
}
}  // namespace

void* Object::operator new(size_t size) {
    return object_arena::Allocate(size);
}

void Object::operator delete(void* p, size_t size) noexcept {
    object_arena::Free(p, size);
}

Object::Object() : life_(std::make_shared<int>(0)), instanceId_(g_nextInstanceId++), liveSlot_(TakeSlot()) {
    liveGeneration_ = object_detail::liveGenerations[liveSlot_];
}

Object::~Object() {
    // Whatever still points here reads as empty, also once the slot serves another object.
    ++object_detail::liveGenerations[liveSlot_];
    Table().freeSlots.push_back(liveSlot_);
}

const std::string& Object::NoName() {
    static const std::string none;
    return none;
}

void Object::SetName(std::string name) {
    if (name.empty() && !name_) return;
    if (name_) {
        *name_ = std::move(name);
    } else {
        name_ = std::make_unique<std::string>(std::move(name));
    }
}

void Object::ReleaseLife() {
    life_.reset();
    if (object_detail::liveGenerations[liveSlot_] == liveGeneration_) ++object_detail::liveGenerations[liveSlot_];
}

}  // namespace rh
