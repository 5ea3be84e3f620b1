#include "framework/tick/TickManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"
#include "framework/tick/TickGroup.h"
#include "framework/tick/TickableBehaviour.h"

namespace rh {

namespace tick_detail {
int NextTickGroupKey() {
    static int next = 1;
    return next++;
}
}  // namespace tick_detail

TickManager* TickManager::instance = nullptr;

TickManager::~TickManager() {
    if (instance == this) instance = nullptr;
}

void TickManager::Init() {
    if (initialised) return;
    instance = this;
    initialised = true;
    keyList.reserve(KEY_CAPACITY);
    groups.reserve(KEY_CAPACITY);
    tickableDict.reserve(KEY_CAPACITY);
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &TickManager::OnAddTickable);
    bus.AddListener(this, &TickManager::OnRemoveTickable);
    TickableBehaviour::ResetMissingManagerWarning();
}

void TickManager::OnDestroy() {
    if (initialised) {
        EventManager& bus = EventManager::Instance();
        bus.RemoveListener(this, &TickManager::OnAddTickable);
        bus.RemoveListener(this, &TickManager::OnRemoveTickable);
    }
    if (instance == this) {
        instance = nullptr;
        TickableBehaviour::ResetMissingManagerWarning();
    }
}

void TickManager::OnAddTickable(AddTickableEvent& e) {
    AddTickable(e.tickable);
}

void TickManager::OnRemoveTickable(RemoveTickableEvent& e) {
    RemoveTickable(e.tickable);
}

void TickManager::AddTickable(ITickable* tickable) {
    if (tickable == nullptr) return;
    const int key = tickable->GetId();
    auto it = groupOf.find(key);
    if (it == groupOf.end()) {
        it = groupOf.emplace(key, groups.size()).first;
        groups.push_back(Group{key, {}, 0});
        groups.back().slots.reserve(GROUP_CAPACITY);
        keyList.push_back(key);
    }
    Group& group = groups[it->second];
    Place& place = places[PlaceKey{tickable, it->second}];
    if (place.count++ == 0) place.slot = group.slots.size();
    group.slots.push_back(tickable);
    ++group.live;
    dictStale = true;
    tickable->SetListIndex(static_cast<int>(group.live) - 1);
}

void TickManager::RemoveTickable(ITickable* tickable) {
    if (tickable == nullptr) return;
    const int key = tickable->GetId();
    auto it = groupOf.find(key);
    if (it == groupOf.end()) {
        Log::Error("TickableDict not contains key: " + std::to_string(key));
        return;
    }
    RemoveFrom(it->second, tickable);
}

void TickManager::ForgetTickable(const ITickable* tickable) {
    if (tickable == nullptr) return;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (places.count(PlaceKey{tickable, g}) != 0) {
            RemoveFrom(g, tickable);
            return;
        }
    }
}

void TickManager::RemoveFrom(size_t g, const ITickable* tickable) {
    auto found = places.find(PlaceKey{tickable, g});
    if (found == places.end()) return;
    Group& group = groups[g];
    Place& place = found->second;
    // Its first registration leaves an empty slot: nothing moves, so a running pass misses no one.
    group.slots[place.slot] = nullptr;
    --group.live;
    dictStale = true;
    if (--place.count == 0) {
        places.erase(found);
    } else {
        size_t next = place.slot + 1;
        while (group.slots[next] != tickable)
            ++next;
        place.slot = next;
    }
    PackIfSparse(g);
}

void TickManager::PackIfSparse(size_t g) {
    Group& group = groups[g];
    const size_t empty = group.slots.size() - group.live;
    if (passDepth > 0 || empty < 32 || empty < group.live) return;
    size_t kept = 0;
    for (size_t i = 0; i < group.slots.size(); ++i) {
        ITickable* t = group.slots[i];
        if (t == nullptr) continue;
        auto found = places.find(PlaceKey{t, g});
        if (found != places.end() && found->second.slot == i) found->second.slot = kept;
        group.slots[kept++] = t;
    }
    group.slots.resize(kept);
}

const std::unordered_map<int, std::vector<ITickable*>>& TickManager::TickableDict() const {
    if (dictStale) {
        dictStale = false;
        for (const Group& group : groups) {
            std::vector<ITickable*>& members = tickableDict[group.key];
            members.clear();
            for (ITickable* t : group.slots) {
                if (t) members.push_back(t);
            }
        }
    }
    return tickableDict;
}

namespace {
// How many tickables ahead a pass asks for.
constexpr size_t PREFETCH_AHEAD = 4;
}  // namespace

template <class F>
void TickManager::RunPass(F&& call) {
    if (keyList.empty()) return;
    ++passDepth;
    // Counts are read as the pass goes: what joins meanwhile is visited later in the same pass.
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t i = 0; i < groups[g].slots.size(); ++i) {
            // The objects lie all over the heap: ask for one a few steps ahead while this one runs.
            if (i + PREFETCH_AHEAD < groups[g].slots.size()) PrefetchLines(groups[g].slots[i + PREFETCH_AHEAD], 2);
            if (ITickable* t = groups[g].slots[i]) call(t);
        }
    }
    if (--passDepth == 0) {
        for (size_t g = 0; g < groups.size(); ++g)
            PackIfSparse(g);
    }
}

void TickManager::UpdateTickables(float dt) {
    RunPass([dt](ITickable* t) { t->OnTickableUpdated(dt); });
}

void TickManager::FixedUpdateTickables(float dt) {
    RunPass([dt](ITickable* t) { t->OnTickableFixedUpdated(dt); });
}

void TickManager::LateUpdateTickables() {
    RunPass([](ITickable* t) { t->OnTickableLateUpdated(); });
}

void TickManager::Update() {
    if (instance == this) UpdateTickables(Time::deltaTime());
}

// The engine calls FixedUpdate once per fixed step.
void TickManager::FixedUpdate() {
    if (instance == this) FixedUpdateTickables(Time::fixedDeltaTime());
}

void TickManager::LateUpdate() {
    if (instance == this) LateUpdateTickables();
}

}  // namespace rh
