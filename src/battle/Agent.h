#pragma once
// A fighting unit of a battle (zombies and bosses). A pooled, ticked component with its stats record, one
// AgentDamageable that receives hits and one AgentDamageDealer that strikes its current target. All agents,
// subclasses included, tick in one group.
//
// Each time the battle spawns it, its owner gives it a fresh AgentInfo through SetInfo. The hit that brings
// its hit points to 0 calls Die(): the agent goes back to its pool and then raises AgentDeadEvent, so that
// listeners hear of the death after the agent has left the battle.
//
// An enabled agent forgets a target that dies (OnAgentDead). It listens for deaths only while it has a
// target: one without a target has nothing to forget, and so a death in a crowd of thousands of zombies is
// not told to each of them.
#include <string>

#include "battle/AgentInfo.h"
#include "battle/IDamageable.h"
#include "battle/InterfaceRef.h"
#include "battle/TeamType.h"
#include "framework/events/GameEvent.h"
#include "framework/tick/SelfDespawnTickableBehaviour.h"

namespace rh {

class Agent;
class AgentDamageable;
class AgentDamageDealer;

// Raised by every agent that dies, with the dead agent.
class AgentDeadEvent : public GameEvent {
public:
    Agent* deadAgent = nullptr;
};

class Agent : public SelfDespawnTickableBehaviour {
public:
    // Authored references to its two components.
    AgentDamageable* damageable = nullptr;
    AgentDamageDealer* damageDealer = nullptr;
    TeamType team = TeamType::Neutral;
    // What this agent hurts; set by the subclass when it is given its stats.
    int targetLayerMask = 0;
    std::string targetTag;
    AgentInfo info;
    // Its own reusable death event (deadAgent = this).
    AgentDeadEvent deadEvent;

    // The target of its own strikes; empty once that object is destroyed.
    IDamageable* TargetEnemy() const { return targetEnemy.Get(); }
    void SetTargetEnemy(IDamageable* target);

    // Joins the tick manager, then listens for agent deaths (while it has a target).
    void OnTickableEnabled() override;
    // Leaves the tick manager, then stops listening.
    void OnTickableDisabled() override;
    int GetId() const override { return TickGroupKey<Agent>(); }

    // Forgets its target when the target is the dead agent's damageable.
    virtual void OnAgentDead(AgentDeadEvent& e);
    // Makes its death event; runs once, on creation.
    virtual void Init();
    // Stores the stats and the team, then sets up its damageable and its dealer.
    virtual void SetInfo(TeamType _team, AgentInfo _info);
    virtual void ResetInfo();
    // Back to the pool, then AgentDeadEvent.
    virtual void Die();

protected:
    void Awake() override { Init(); }

private:
    void RefreshDeathListener();

    InterfaceRef<IDamageable> targetEnemy;
    bool tickableEnabled = false;
    bool listensToDeaths = false;
};

}  // namespace rh
