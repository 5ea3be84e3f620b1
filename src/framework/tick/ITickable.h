#pragma once
// An object that the tick manager drives instead of the engine: per frame, per fixed step and after the
// frame. Tickables run in groups keyed by GetId(); see TickManager.
#include <cstddef>
#include <cstdint>

namespace rh {

class ITickable {
public:
    ITickable() = default;
    // A copy is a tickable of its own, registered nowhere.
    ITickable(const ITickable&) {}
    ITickable& operator=(const ITickable&) { return *this; }
    virtual ~ITickable() = default;

    // The group key (TickGroupKey<SomeClass>()).
    virtual int GetId() const = 0;
    // Each frame, with the scaled frame time.
    virtual void OnTickableUpdated(float dt) = 0;
    // Each fixed step, with the fixed step.
    virtual void OnTickableFixedUpdated(float dt) = 0;
    // After every component's per-frame work.
    virtual void OnTickableLateUpdated() = 0;
    // The manager tells the tickable its position in its group when it registers.
    virtual void SetListIndex(int index) = 0;
    // Memory beyond the tickable itself that its calls read first (its object's pose), which the manager asks
    // for a few calls ahead; null for none. Asked once, when it registers.
    virtual const void* TickPrefetchHint() const { return nullptr; }
    // A second such place, reached from the tickable (a body it moves); two lines of it are asked for.
    virtual const void* TickPrefetchExtra() const { return nullptr; }

private:
    friend class TickManager;
    // Where one manager keeps this tickable's registrations in one group (the usual case), so that joining and
    // leaving need no lookup. `manager` is that manager's serial (0: nothing kept here).
    struct TickSlot {
        size_t slot = 0;  // of the first registration
        int count = 0;    // registrations
    };
    struct TickPlace {
        uint64_t manager = 0;
        size_t group = 0;
        TickSlot at;
    };
    mutable TickPlace tickPlace_;
};

}  // namespace rh
