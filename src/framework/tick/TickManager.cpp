#include "framework/tick/TickManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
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

void TickManager::Awake() {
    if (instance != nullptr && instance != this) {
        Log::Warning("A second TickManager woke up; it stays idle and the first one drives the tickables");
        return;
    }
    instance = this;
    Init();
}

void TickManager::Init() {
    if (initialised) return;
    initialised = true;
    keyList.reserve(KEY_CAPACITY);
    groupLists.reserve(KEY_CAPACITY);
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
    auto it = tickableDict.find(key);
    if (it == tickableDict.end()) {
        it = tickableDict.emplace(key, std::vector<ITickable*>()).first;
        it->second.reserve(GROUP_CAPACITY);
        keyList.push_back(key);
        groupLists.push_back(&it->second);
    }
    std::vector<ITickable*>& members = it->second;
    members.push_back(tickable);
    tickable->SetListIndex(static_cast<int>(members.size()) - 1);
}

void TickManager::RemoveTickable(ITickable* tickable) {
    if (tickable == nullptr) return;
    const int key = tickable->GetId();
    auto it = tickableDict.find(key);
    if (it == tickableDict.end()) {
        Log::Error("TickableDict not contains key: " + std::to_string(key));
        return;
    }
    std::vector<ITickable*>& members = it->second;
    auto found = std::find(members.begin(), members.end(), tickable);
    if (found != members.end()) RemoveAt(key, members, static_cast<size_t>(found - members.begin()));
}

void TickManager::ForgetTickable(const ITickable* tickable) {
    if (tickable == nullptr) return;
    for (size_t g = 0; g < groupLists.size(); ++g) {
        std::vector<ITickable*>& members = *groupLists[g];
        auto found = std::find(members.begin(), members.end(), tickable);
        if (found != members.end()) {
            RemoveAt(keyList[g], members, static_cast<size_t>(found - members.begin()));
            return;
        }
    }
}

void TickManager::RemoveAt(int key, std::vector<ITickable*>& members, size_t position) {
    members.erase(members.begin() + static_cast<long>(position));
    // The members after it moved up one place: a pass at or beyond it steps back so that it visits the
    // member that took its place instead of skipping it.
    if (cursor.active && cursor.key == key && static_cast<long>(position) <= cursor.index) --cursor.index;
}

template <class F>
void TickManager::RunPass(F&& call) {
    if (keyList.empty()) return;
    const PassCursor outer = cursor;
    cursor.active = true;
    // Counts are read as the pass goes: what joins meanwhile is visited later in the same pass.
    for (size_t g = 0; g < groupLists.size(); ++g) {
        std::vector<ITickable*>& members = *groupLists[g];
        cursor.key = keyList[g];
        for (cursor.index = 0; cursor.index < static_cast<long>(members.size()); ++cursor.index) {
            call(members[static_cast<size_t>(cursor.index)]);
        }
    }
    cursor = outer;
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
