/*
 * Keeps the registry of tickables and runs the three tick passes over it. Bus events lead to
 * AddTickable and RemoveTickable, which append a slot to a group or empty one; a place record
 * holds the tickable's first slot and its count there, so finding that slot takes no search.
 * RunPass walks the slots by index, and a hook that calls SkipPass makes LearnIdle mark its slot
 * and class idle for that pass. Init has to run before events can arrive, and slots are packed
 * only while no pass runs, since packing shifts indices.
 */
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
// Keys run 1, 2, 3 and so on; TickGroupKey stores the result per class, so asking again for one
// class uses up no number.
int NextTickGroupKey() {
    static int next = 1;
    return next++;
}
}  // namespace tick_detail

TickManager* TickManager::instance = nullptr;
// Incremented before use, so the first manager gets serial 1 and 0 is left to mean an unused place
// in a tickable.
uint64_t TickManager::lastSerial = 0;

TickManager::~TickManager() {
    if (instance == this) instance = nullptr;
}

void TickManager::Init() {
    // A second call must not add the two listeners again, or each event would register its
    // tickable twice.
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
    // A manager that has been replaced as the current one must not clear its successor.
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
        // The new group's index is taken before the push; groups are never erased, so the index
        // stays valid.
        it = groupOf.emplace(key, groups.size()).first;
        groups.push_back(Group{key, {}, 0});
        groups.back().slots.reserve(GROUP_CAPACITY);
        keyList.push_back(key);
    }
    Group& group = groups[it->second];
    Place& place = MakePlace(tickable, it->second);
    // Only the first registration sets the slot; a repeated one just raises the count.
    if (place.count++ == 0) place.slot = group.slots.size();
    const uint8_t idle = IdlePassesOf(typeid(*tickable));
    group.slots.push_back(Member{tickable, idle, tickable->TickPrefetchHint(), tickable->TickPrefetchExtra()});
    ++group.live;
    for (int p = 0; p < 3; ++p) {
        if (!(idle & (1u << p))) ++group.busy[p];
    }
    dictStale = true;
    // The index counts live members, not slots: joining 3 live members among 5 slots gives index 3
    // but slot 5.
    tickable->SetListIndex(static_cast<int>(group.live) - 1);
}

// The key must be the one given at registration; under another known key no place is found and
// nothing is removed.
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

// Tries the groups in order and removes one registration from the first that holds the tickable.
void TickManager::ForgetTickable(const ITickable* tickable) {
    if (tickable == nullptr) return;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (FindPlace(tickable, g) != nullptr) {
            RemoveFrom(g, tickable);
            return;
        }
    }
}

// Looks in the tickable itself first, then in the map. The result is null when this manager has no
// registration of it in group g.
TickManager::Place* TickManager::FindPlace(const ITickable* tickable, size_t g) {
    ITickable::TickPlace& own = tickable->tickPlace_;
    if (own.manager == serial && own.group == g) return &own.at;
    if (places.empty()) return nullptr;
    auto found = places.find(PlaceKey{tickable, g});
    return found == places.end() ? nullptr : &found->second;
}

TickManager::Place& TickManager::MakePlace(const ITickable* tickable, size_t g) {
    if (Place* place = FindPlace(tickable, g)) return *place;
    ITickable::TickPlace& own = tickable->tickPlace_;
    // The tickable has room for one place; when that is taken, by another group or manager, the
    // new one goes to the map.
    if (own.manager == 0) {
        own = {serial, g, {}};
        return own.at;
    }
    return places[PlaceKey{tickable, g}];
}

void TickManager::DropPlace(const ITickable* tickable, size_t g) {
    ITickable::TickPlace& own = tickable->tickPlace_;
    if (own.manager == serial && own.group == g) {
        own = {};
        return;
    }
    places.erase(PlaceKey{tickable, g});
}

void TickManager::RemoveFrom(size_t g, const ITickable* tickable) {
    Place* found = FindPlace(tickable, g);
    if (found == nullptr) return;
    Group& group = groups[g];
    Place& place = *found;
    // Its first registration leaves an empty slot: nothing moves, so a running pass misses no one.
    Member& member = group.slots[place.slot];
    // The idle bits must be read before the slot is cleared, or the busy counts would drift and a
    // pass could skip a group that has work.
    for (int p = 0; p < 3; ++p) {
        if (!(member.idle & (1u << p))) --group.busy[p];
    }
    member = Member{};
    --group.live;
    dictStale = true;
    if (--place.count == 0) {
        DropPlace(tickable, g);
    } else {
        // The count says another registration exists further on, so the search needs no end check.
        // With slots A, B, A, removing A empties slot 0 and moves its place to slot 2.
        size_t next = place.slot + 1;
        while (group.slots[next].tickable != tickable)
            ++next;
        place.slot = next;
    }
    PackIfSparse(g);
}

void TickManager::PackIfSparse(size_t g) {
    Group& group = groups[g];
    const size_t empty = group.slots.size() - group.live;
    // Packs at 32 or more empty slots that are at least as many as the live ones: 32 empty and 8
    // live are packed, 32 empty and 100 live are not.
    if (passDepth > 0 || empty < 32 || empty < group.live) return;
    size_t kept = 0;
    for (size_t i = 0; i < group.slots.size(); ++i) {
        const Member m = group.slots[i];
        if (m.tickable == nullptr) continue;
        Place* place = FindPlace(m.tickable, g);
        // Only the slot recorded as the first registration is updated; later duplicates move
        // without touching the place.
        if (place != nullptr && place->slot == i) place->slot = kept;
        group.slots[kept++] = m;
    }
    group.slots.resize(kept);
}

// Rebuilds the lists only after a change. The returned map is the manager's own, so a later call
// can alter what an earlier caller still holds.
const std::unordered_map<int, std::vector<ITickable*>>& TickManager::TickableDict() const {
    if (dictStale) {
        dictStale = false;
        for (const Group& group : groups) {
            std::vector<ITickable*>& members = tickableDict[group.key];
            members.clear();
            for (const Member& m : group.slots) {
                if (m.tickable) members.push_back(m.tickable);
            }
        }
    }
    return tickableDict;
}

namespace {
// How many tickables ahead a pass asks for.
constexpr size_t PREFETCH_AHEAD = 4;
// The tickable a pass is calling now, and the passes its hook said it has nothing to do in.
const ITickable* g_calling = nullptr;
uint8_t g_callingIdle = 0;
}  // namespace

void TickManager::SkipPass(const ITickable* tickable, Pass pass) {
    // A call from outside the running hook, or for another tickable, is ignored.
    if (tickable != nullptr && tickable == g_calling) g_callingIdle |= pass;
}

void TickManager::SetIdlePasses(const ITickable* tickable, uint8_t passes) {
    if (tickable == nullptr) return;
    auto group = groupOf.find(tickable->GetId());
    if (group == groupOf.end()) return;
    const size_t g = group->second;
    const Place* place = FindPlace(tickable, g);
    if (place == nullptr) return;
    Member& m = groups[g].slots[place->slot];
    // The class's bits are always kept. With class bits 4 and passes 1, wanted is 5: a member at 6
    // gains bit 1 and loses bit 2, so busy[0] falls and busy[1] rises.
    const uint8_t wanted = static_cast<uint8_t>(IdlePassesOf(typeid(*tickable)) | passes);
    for (int p = 0; p < 3; ++p) {
        const auto bit = static_cast<uint8_t>(1u << p);
        if ((wanted & bit) && !(m.idle & bit)) {
            m.idle |= bit;
            --groups[g].busy[p];
        } else if (!(wanted & bit) && (m.idle & bit)) {
            m.idle &= static_cast<uint8_t>(~bit);
            ++groups[g].busy[p];
        }
    }
}

uint8_t TickManager::IdlePassesOf(const std::type_info& type) const {
    for (const auto& [t, idle] : idleByType) {
        if (t == &type) return idle;
    }
    // A class not yet learned has no idle bits, so its new members are called in each pass until a
    // hook reports otherwise.
    return 0;
}

// Marks this slot and remembers the class for later registrations. Members already registered keep
// their bits until their own call reports.
void TickManager::LearnIdle(size_t g, size_t slot, uint8_t passes) {
    Member& m = groups[g].slots[slot];
    const std::type_info* type = &typeid(*m.tickable);
    auto known = std::find_if(idleByType.begin(), idleByType.end(), [type](const auto& e) { return e.first == type; });
    if (known == idleByType.end())
        idleByType.emplace_back(type, passes);
    else
        known->second |= passes;
    for (int p = 0; p < 3; ++p) {
        const auto bit = static_cast<uint8_t>(1u << p);
        // The bit test keeps busy from being lowered twice for one member.
        if ((passes & bit) && !(m.idle & bit)) {
            m.idle |= bit;
            --groups[g].busy[p];
        }
    }
}

template <class F>
void TickManager::RunPass(Pass pass, F&& call) {
    if (keyList.empty()) return;
    ++passDepth;
    const int index = PassIndex(pass);
    // Counts are read as the pass goes: what joins meanwhile is visited later in the same pass.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].busy[index] == 0) continue;
        for (size_t i = 0; i < groups[g].slots.size(); ++i) {
            // Fetched anew for each slot, because a call may add members or groups and so
            // reallocate either vector.
            const std::vector<Member>& slots = groups[g].slots;
            // The tickables lie far apart: ask for one (and its pose) a few steps ahead while this one runs. Five
            // lines: a shot's fixed step reads its flight record's move type from the fifth.
            if (i + PREFETCH_AHEAD < slots.size() && !(slots[i + PREFETCH_AHEAD].idle & pass)) {
                PrefetchLines(slots[i + PREFETCH_AHEAD].tickable, 5);
                PrefetchLines(slots[i + PREFETCH_AHEAD].hint, 1);
                PrefetchLines(slots[i + PREFETCH_AHEAD].extra, 2);
            }
            ITickable* t = slots[i].tickable;
            if (t == nullptr || (slots[i].idle & pass)) continue;
            // The outer values are saved because a hook may itself start a pass; they are put back
            // afterwards so that the outer hook's SkipPass still counts.
            const ITickable* outerCalling = std::exchange(g_calling, t);
            const uint8_t outerIdle = std::exchange(g_callingIdle, 0);
            call(t);
            const uint8_t idle = std::exchange(g_callingIdle, outerIdle);
            g_calling = outerCalling;
            // It may have left (or left and joined again elsewhere) during its call.
            if (idle && groups[g].slots[i].tickable == t) LearnIdle(g, i, idle);
        }
    }
    // Only the outermost pass packs, catching up on removals made while passes ran.
    if (--passDepth == 0) {
        for (size_t g = 0; g < groups.size(); ++g)
            PackIfSparse(g);
    }
}

void TickManager::UpdateTickables(float dt) {
    RunPass(PASS_UPDATE, [dt](ITickable* t) { t->OnTickableUpdated(dt); });
}

void TickManager::FixedUpdateTickables(float dt) {
    RunPass(PASS_FIXED_UPDATE, [dt](ITickable* t) { t->OnTickableFixedUpdated(dt); });
}

void TickManager::LateUpdateTickables() {
    RunPass(PASS_LATE_UPDATE, [](ITickable* t) { t->OnTickableLateUpdated(); });
}

void TickManager::Update() {
    // A manager that is not the current one stays silent, so the engine's callbacks do not tick
    // through two managers.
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
