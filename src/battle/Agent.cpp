/*
 * Keeps an agent's subscription to death events in step with its state, and passes set-up and
 * reset on to its two components. Enabling, disabling and target changes all go through one
 * refresh. A death that matches the current target clears it, which in turn ends the subscription.
 */
#include "battle/Agent.h"

#include "battle/AgentDamageDealer.h"
#include "battle/AgentDamageable.h"
#include "framework/events/EventManager.h"

namespace rh {

void Agent::Init() {
    deadEvent.deadAgent = this;
}

void Agent::OnTickableEnabled() {
    SelfDespawnTickableBehaviour::OnTickableEnabled();
    tickableEnabled = true;
    RefreshDeathListener();
}

void Agent::OnTickableDisabled() {
    SelfDespawnTickableBehaviour::OnTickableDisabled();
    tickableEnabled = false;
    RefreshDeathListener();
}

void Agent::SetTargetEnemy(IDamageable* target) {
    targetEnemy = target;
    RefreshDeathListener();
}

void Agent::RefreshDeathListener() {
    const bool wanted = tickableEnabled && targetEnemy.Get() != nullptr;
    // Adds and removes stay paired: swapping one live target for another leaves the listener as it
    // is.
    if (wanted == listensToDeaths) return;
    listensToDeaths = wanted;
    if (wanted) {
        EventManager::Instance().AddListener(this, &Agent::OnAgentDead);
    } else {
        EventManager::Instance().RemoveListener(this, &Agent::OnAgentDead);
    }
}

void Agent::OnAgentDead(AgentDeadEvent& e) {
    IDamageable* target = TargetEnemy();
    // The target can be empty even while listening, since its object's destruction empties the
    // reference without a refresh.
    if (target == nullptr || e.deadAgent == nullptr) return;
    if (target == static_cast<IDamageable*>(e.deadAgent->damageable) && e.deadAgent->damageable != nullptr)
        SetTargetEnemy(nullptr);
}

void Agent::SetInfo(TeamType _team, AgentInfo _info) {
    // Stored before the components are called, as they receive only this agent.
    info = std::move(_info);
    team = _team;
    if (damageable) damageable->SetInfo(this);
    if (damageDealer) damageDealer->SetInfo(this);
}

void Agent::ResetInfo() {
    SetTargetEnemy(nullptr);
    if (damageable) damageable->ResetInfo();
    if (damageDealer) damageDealer->ResetInfo();
}

void Agent::Die() {
    if (damageable) damageable->ResetInfo();
    SelfDespawn();
    deadEvent.Trigger();
}

}  // namespace rh
