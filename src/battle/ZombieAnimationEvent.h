#pragma once
// On a zombie's animated model: the attack animation's event "DealDamage" at the moment of the blow invokes
// onDealDamage, to which the template binds the soldier's own strike and its attack effect.
#include "engine/core/Component.h"
#include "engine/world/Animator.h"
#include "framework/events/MulticastDelegate.h"

namespace rh {

class ZombieAnimationEvent : public Component, public IAnimationEventReceiver {
public:
    static constexpr const char* DEAL_DAMAGE_EVENT = "DealDamage";

    MulticastDelegate<> onDealDamage;

    void DealDamage() { onDealDamage.Invoke(); }
    void OnAnimationEvent(const AnimationEvent& event) override {
        if (event.functionName == DEAL_DAMAGE_EVENT) DealDamage();
    }
};

}  // namespace rh
