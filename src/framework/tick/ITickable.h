#pragma once
// An object that the tick manager drives instead of the engine: per frame, per fixed step and after the
// frame. Tickables run in groups keyed by GetId(); see TickManager.
namespace rh {

class ITickable {
public:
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
};

}  // namespace rh
