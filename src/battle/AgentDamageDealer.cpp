/*
 * Lands a blow by passing the agent's damage straight to its current target, and answers targeting
 * queries with neutral values while no agent is set.
 */
#include "battle/AgentDamageDealer.h"

#include "battle/Agent.h"
#include "engine/core/Transform.h"

namespace rh {

void AgentDamageDealer::DealDamage() {
    if (agent == nullptr) return;
    IDamageable* target = agent->TargetEnemy();
    if (target == nullptr) return;
    // A copy, so listeners receive the damage that was dealt even if the hit changes the agent's
    // stats.
    const BigInteger damage = agent->info.Damage;
    target->TakeDamage(damage, this);
    onDealDamage.Invoke(agent->TargetEnemy(), damage);
}

Vector3 AgentDamageDealer::AttackPoint() {
    return transform().position() + Vector3::up();
}

float AgentDamageDealer::AttackRange() const {
    return agent ? agent->info.AttackRange : 0.0f;
}

const std::string& AgentDamageDealer::TargetTag() const {
    static const std::string none;
    return agent ? agent->targetTag : none;
}

int AgentDamageDealer::TargetLayerMask() const {
    return agent ? agent->targetLayerMask : 0;
}

}  // namespace rh
