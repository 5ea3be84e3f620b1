#pragma once
// A component that the tick manager drives: it joins its group when it is enabled and leaves when it is
// disabled (also when it is destroyed or its object is deactivated, e.g. returned to a pool). Enabling it
// again appends it at the end of its group.
//
// Subclasses override the three OnTickable...Updated hooks instead of the engine's Update callbacks, and
// GetId() to choose their group. The engine's OnEnable and OnDisable are taken; a subclass that needs its
// own enable or disable work overrides OnTickableEnabled / OnTickableDisabled and calls the base first.
#include "engine/core/Component.h"
#include "framework/tick/ITickable.h"
#include "framework/tick/TickGroup.h"
#include "framework/tick/TickableEvents.h"

namespace rh {

class TickableBehaviour : public Component, public ITickable {
public:
    TickableBehaviour();
    ~TickableBehaviour() override;

    void SetListIndex(int index) override { listIndex = index; }
    // Raises the remove event if the tickable is registered; otherwise nothing.
    virtual void OnTickableDisabled();
    // Raises the add event unless the tickable is registered already.
    virtual void OnTickableEnabled();
    // Empty: the tick manager stops calling a class for a pass once it meets one of these. An override must
    // not call them (there is nothing in them to call).
    void OnTickableUpdated(float dt) override;
    void OnTickableFixedUpdated(float dt) override;
    void OnTickableLateUpdated() override;
    int GetId() const override { return TickGroupKey<TickableBehaviour>(); }
    const void* TickPrefetchHint() const override;
    virtual int GetListIndex() const { return listIndex; }

    // An add event was raised and no remove event since.
    bool IsAdded() const { return isAdded; }

    // The warning about a tickable enabled with no manager is given once until a manager comes or goes.
    static void ResetMissingManagerWarning();

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    bool isAdded = false;
    // The position the manager gave at registration (not updated when others leave).
    int listIndex = -1;
    // Reused for every enable and disable, so that neither allocates.
    AddTickableEvent addTickableEvent;
    RemoveTickableEvent removeTickableEvent;
};

}  // namespace rh
