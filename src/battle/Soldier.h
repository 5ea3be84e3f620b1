#pragma once
// A zombie: an agent driven by a shared state machine. It walks from its spawn point to the barrier in front
// of the train track, stops when the barrier is within its reach and plays its attack until the battle stops.
// Killed, it pays its gold and experience (only while a battle runs).
//
// Its owner gives it its stats (SetInfo), its boss mark (SetBoss), its destination and then starts its graph
// (StartFsm), which begins at the end of the frame.
#include <memory>

#include "battle/Agent.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace rh {

class AttackBonusUpdateEvent;
class BoosterStatusChange;
class FiniteStateMachine;
class FsmBehaviour;
class GoldBonusUpdateEvent;
class OnSkillNodeChange;
class ResetBattleEvent;
class SoldierAction;
class StopBattleEvent;

class Soldier : public Agent {
public:
    static constexpr const char* ALLY_TAG = "Ally";
    static constexpr const char* ENEMY_TAG = "Enemy";
    static constexpr int ALLY_LAYER = 6;
    static constexpr int ENEMY_LAYER = 7;
    static constexpr int BARRIER_LAYER_MASK = 1 << 10;
    static constexpr float GOLD_TEXT_HEIGHT = 1.5f;
    static constexpr int GOLD_TEXT_PRELOAD_COUNT = 5;

    FsmBehaviour* fsmBehaviour = nullptr;
    // The graph it runs in normal levels.
    std::shared_ptr<FiniteStateMachine> defaultFsm;
    SoldierAction* soldierAction = nullptr;
    GameObject* shadow = nullptr;
    const Prefab* flyTextVfxPrefab = nullptr;  // a FlyTextVfx, for the gold text
    // Its hit points at set-up.
    BigInteger maxHp;
    // The gold its kill pays, bonuses applied.
    BigInteger realBonusGold;
    // Where its walk ends (set by the spawner).
    Vector3 destination{};
    // What the chase actions follow (set by the modes that use them).
    rh::Transform* chasingTarget = nullptr;

    void OnTickableEnabled() override;
    void OnTickableDisabled() override;
    // The agent's set-up, its body's, its gold, its hit points at set-up, then the tag, layer and targets of
    // its team.
    void SetInfo(TeamType _team, AgentInfo _info) override;
    // Back to the pool and AgentDeadEvent, the state machine stopped, then its gold and experience while a
    // battle runs.
    void Die() override;

    // Marks an Enemy soldier as a boss; a later SetInfo writes its team's tag again.
    void SetBoss(bool isBoss);
    // Start defaultFsm (or the given graph) at the end of this frame.
    void StartFsm();
    void StartFsm(std::shared_ptr<FiniteStateMachine> fsm);
    Coroutine CoStartFsm(std::shared_ptr<FiniteStateMachine> fsm);

    void OnGoldBonusUpdate(GoldBonusUpdateEvent& e);
    void OnSkillNodeChanged(OnSkillNodeChange& e);
    void OnBoosterStatusChange(BoosterStatusChange& e);
    // Cheers and stands: "Win", the state machine paused, idle.
    void OnStopBattle(StopBattleEvent& e);
    // Leaves at once, without a death event or a reward.
    void OnResetBattle(ResetBattleEvent& e);

protected:
    void RefreshBonusGold();
};

}  // namespace rh
