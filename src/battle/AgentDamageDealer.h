#pragma once
// The component through which an agent strikes its current target. Nothing calls DealDamage directly: the
// agent's attack animation does, at the moment of the blow (ZombieAnimationEvent).
#include <string>

#include "battle/IDamageDealer.h"
#include "battle/IDamageable.h"
#include "engine/core/Component.h"
#include "framework/events/MulticastDelegate.h"

namespace rh {

class Agent;

class AgentDamageDealer : public Component, public IDamageDealer {
public:
    Agent* agent = nullptr;
    // After each strike: the agent's target as it is after the hit (null when the hit killed it) and the
    // damage.
    MulticastDelegate<IDamageable*, const BigInteger&> onDealDamage;

    virtual void SetInfo(Agent* _agent) { agent = _agent; }
    virtual void ResetInfo() {}
    // Hits the agent's target with the agent's damage; nothing without a target.
    virtual void DealDamage();
    // Its own position raised by 1 unit.
    Vector3 AttackPoint() override;
    float AttackRange() const;

    const std::string& TargetTag() const override;
    int TargetLayerMask() const override;
    rh::Transform& Transform() override { return transform(); }
};

}  // namespace rh
