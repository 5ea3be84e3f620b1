#pragma once
// Takes the engine's per-frame, fixed-step and after-frame callbacks and forwards them to every registered
// tickable, so that the many battle objects do not each get their own engine callbacks.
//
// Tickables run in groups: the groups in the order in which they first registered a member, the members of
// a group in the order in which they registered. Tickables join and leave through the event bus
// (AddTickableEvent, RemoveTickableEvent); TickableBehaviour does that on enable and disable.
//
// Changes during a pass: a member or group added during a pass is visited later in that same pass. A member
// that leaves during a pass (itself or another) makes no one else miss their tick. Joining and leaving cost
// the same however large the group is.
//
// The manager must exist before any tickable is enabled: it belongs among the first objects of the first
// scene, and it survives scene loads. A tickable enabled with no manager is not registered (a warning says
// so once).
#include <cstdint>
#include <memory_resource>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "framework/events/EventManager.h"
#include "framework/singleton/Singleton.h"
#include "framework/tick/ITickable.h"
#include "framework/tick/TickableEvents.h"

namespace rh {

// A scene-wide singleton made from the template "TickManager" and kept across loads. It must wake before any
// tickable is enabled: place it among the first objects of the first scene.
class TickManager : public Singleton<TickManager>, public EventListenerOwner {
public:
    static constexpr SingletonAttribute kSingleton{"TickManager", true};
    static constexpr int EXECUTION_ORDER = -4997;
    static constexpr size_t KEY_CAPACITY = 1000;
    static constexpr size_t GROUP_CAPACITY = 500;

    ~TickManager() override;

    // The manager that woke up and drives the tickables, or null; unlike Instance() it never searches or
    // creates one.
    static TickManager* Current() { return instance; }

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    // The set-up: makes the registry and listens to the two tickable events.
    void Init() override;

    // Appends the tickable to its group (made on first use) and tells it its position there. There is no
    // check for a second registration: TickableBehaviour registers only once per enable.
    void AddTickable(ITickable* tickable);
    // Removes the first occurrence of the tickable from its group; one that is not there changes nothing.
    // An unknown group logs "TickableDict not contains key: <key>".
    void RemoveTickable(ITickable* tickable);
    // Removes the tickable from whichever group holds it, without asking it for its key (for a tickable
    // that is going away and can no longer answer).
    void ForgetTickable(const ITickable* tickable);

    // The passes, as bits.
    enum Pass : uint8_t { PASS_UPDATE = 1, PASS_FIXED_UPDATE = 2, PASS_LATE_UPDATE = 4 };
    // Called by a hook that has nothing to do (TickableBehaviour's empty defaults): when the pass running now
    // is the one calling `tickable`, neither it nor any later tickable of its class is called for that pass
    // again. An override must therefore not call those empty base versions.
    static void SkipPass(const ITickable* tickable, Pass pass);
    // Sets the passes (Pass bits) that `tickable` has nothing to do in for now, on top of those its class never
    // has work in; it is called again in the others. For a tickable whose work comes and goes (a state machine
    // whose state has no frame actions). One that is not registered changes nothing.
    void SetIdlePasses(const ITickable* tickable, uint8_t passes);

    void OnAddTickable(AddTickableEvent& e);
    void OnRemoveTickable(RemoveTickableEvent& e);

    // The passes. The engine's callbacks run them with the scaled frame time, the fixed step, and after the
    // frame; they are public for tools and benchmarks.
    void UpdateTickables(float dt);
    void FixedUpdateTickables(float dt);
    void LateUpdateTickables();

    // Group keys in order of first registration; never shrinks.
    const std::vector<int>& KeyList() const { return keyList; }
    // The members of each group, in registration order (brought up to date by each call).
    const std::unordered_map<int, std::vector<ITickable*>>& TickableDict() const;

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // A group's members in registration order. A member that leaves leaves an empty slot, so that removal
    // costs no search and no shift; the slots are packed when there are many empty ones and no pass runs.
    struct Member {
        ITickable* tickable = nullptr;  // null: left
        uint8_t idle = 0;               // the passes it is not called for (Pass bits)
        const void* hint = nullptr;     // its TickPrefetchHint()
        const void* extra = nullptr;    // its TickPrefetchExtra()
    };
    struct Group {
        int key = 0;
        std::vector<Member> slots;
        size_t live = 0;
        // Live members that a pass calls (by pass index): a pass skips a group with none.
        size_t busy[3] = {0, 0, 0};
    };
    // Where a tickable's first registration in a group is, and how many registrations it has there: kept in
    // the tickable for its first group with this manager, else in `places`.
    using Place = ITickable::TickSlot;
    struct PlaceKey {
        const ITickable* tickable;
        size_t group;
        bool operator==(const PlaceKey&) const = default;
    };
    struct PlaceKeyHash {
        size_t operator()(const PlaceKey& k) const {
            return std::hash<const void*>()(k.tickable) ^ (k.group * 0x9e3779b97f4a7c15ULL);
        }
    };

    template <class F>
    void RunPass(Pass pass, F&& call);
    static int PassIndex(Pass pass) { return pass == PASS_UPDATE ? 0 : (pass == PASS_FIXED_UPDATE ? 1 : 2); }
    // The passes that tickables of this class were found to have nothing to do in.
    uint8_t IdlePassesOf(const std::type_info& type) const;
    void LearnIdle(size_t group, size_t slot, uint8_t passes);
    void RemoveFrom(size_t group, const ITickable* tickable);
    Place* FindPlace(const ITickable* tickable, size_t group);
    Place& MakePlace(const ITickable* tickable, size_t group);
    void DropPlace(const ITickable* tickable, size_t group);
    void PackIfSparse(size_t group);

    static TickManager* instance;
    static uint64_t lastSerial;
    // Tells this manager's places in the tickables from those of managers before it, wherever they lived.
    const uint64_t serial = ++lastSerial;

    bool initialised = false;
    std::vector<int> keyList;
    // By key, the position of its group in `groups` (the same order as keyList).
    std::unordered_map<int, size_t> groupOf;
    std::vector<Group> groups;
    // The places not kept in their tickables (a second group, a second manager); the nodes are reused from a
    // pool of their own.
    std::pmr::unsynchronized_pool_resource placeNodes;
    std::pmr::unordered_map<PlaceKey, Place, PlaceKeyHash> places{&placeNodes};
    // The members as TickableDict() shows them, rebuilt when asked for after a change.
    mutable std::unordered_map<int, std::vector<ITickable*>> tickableDict;
    mutable bool dictStale = false;
    // By class, the passes its hooks are empty for; a handful of classes, searched in order.
    std::vector<std::pair<const std::type_info*, uint8_t>> idleByType;
    int passDepth = 0;
};

}  // namespace rh
