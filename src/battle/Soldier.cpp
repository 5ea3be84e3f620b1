/*
 * Ties a soldier to the event bus and its state machine, and turns its death into pay. While
 * enabled it listens for anything that changes the gold bonus, each time recomputing realBonusGold
 * from the unmodified info.gold, and for the battle's stop and reset. SetInfo supplies the stats,
 * team and cached gold that SetBoss and Die read later, so it has to come before them. The state
 * machine, the body and the player profile are optional, and the steps that need them are skipped
 * when they are null.
 */
#include "battle/Soldier.h"

#include "battle/AgentDamageable.h"
#include "battle/BattleContext.h"
#include "battle/BattleEvents.h"
#include "battle/BoosterEvents.h"
#include "battle/FlyTextVfx.h"
#include "battle/SoldierAction.h"
#include "engine/core/GameObject.h"
#include "framework/events/EventManager.h"
#include "framework/fsm/FsmBehaviour.h"
#include "framework/pool/FastPoolExtension.h"
#include "progression/BonusStatCalculator.h"
#include "progression/UpgradeEvents.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "station/ZombieLabEvents.h"

namespace rh {

void Soldier::OnTickableEnabled() {
    Agent::OnTickableEnabled();
    // The runner, enabled after this, checks the reach every frame.
    if (fsmBehaviour) fsmBehaviour->SetTickPrefetchExtra(&info.AttackRange);
    // These five pairs must match the ones in OnTickableDisabled: a listener added only here would
    // stay registered on a disabled soldier.
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &Soldier::OnGoldBonusUpdate);
    bus.AddListener(this, &Soldier::OnResetBattle);
    bus.AddListener(this, &Soldier::OnStopBattle);
    bus.AddListener(this, &Soldier::OnBoosterStatusChange);
    bus.AddListener(this, &Soldier::OnSkillNodeChanged);
}

void Soldier::OnTickableDisabled() {
    Agent::OnTickableDisabled();
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(this, &Soldier::OnGoldBonusUpdate);
    bus.RemoveListener(this, &Soldier::OnResetBattle);
    bus.RemoveListener(this, &Soldier::OnStopBattle);
    bus.RemoveListener(this, &Soldier::OnBoosterStatusChange);
    bus.RemoveListener(this, &Soldier::OnSkillNodeChanged);
}

void Soldier::SetInfo(TeamType _team, AgentInfo _info) {
    // _info is moved away by this call, so everything below reads the agent's own info.
    Agent::SetInfo(_team, std::move(_info));
    if (soldierAction) soldierAction->SetInfo(this);
    RefreshBonusGold();
    maxHp = info.Hp.Value;
    // Layers become one-bit masks: layer 7 gives 1 << 7 = 128, layer 6 gives 64. A team that is
    // not Ally, Neutral included, takes the else branch and is set up as an enemy.
    if (team == TeamType::Ally) {
        gameObject()->SetTag(ALLY_TAG);
        gameObject()->SetLayer(ALLY_LAYER);
        targetTag = ENEMY_TAG;
        targetLayerMask = 1 << ENEMY_LAYER;
    } else {
        gameObject()->SetTag(ENEMY_TAG);
        gameObject()->SetLayer(ENEMY_LAYER);
        targetTag = ALLY_TAG;
        targetLayerMask = 1 << ALLY_LAYER;
    }
}

void Soldier::RefreshBonusGold() {
    realBonusGold = BonusStatCalculator::Current().CalculateGold(info.gold.Value);
}

void Soldier::SetBoss(bool isBoss) {
    // Reads the team and overwrites its tag, so it works only after SetInfo; the layer stays the
    // team's.
    if (team == TeamType::Enemy && isBoss) gameObject()->SetTag(AgentDamageable::BOSS_TAG);
}

void Soldier::StartFsm() {
    StartFsm(defaultFsm);
}

void Soldier::StartFsm(std::shared_ptr<FiniteStateMachine> fsm) {
    // The graph is passed by value and moved into the coroutine, which keeps it alive across the
    // wait for the end of the frame.
    StartCoroutine(CoStartFsm(std::move(fsm)));
}

Coroutine Soldier::CoStartFsm(std::shared_ptr<FiniteStateMachine> fsm) {
    co_await WaitForEndOfFrame{};
    if (fsmBehaviour) fsmBehaviour->StartFsm(std::move(fsm));
}

void Soldier::Die() {
    Agent::Die();
    if (fsmBehaviour) fsmBehaviour->StopFsm();
    // Read after the death's listeners ran: the kill that ends the level pays nothing.
    if (BattleContext::State() != GameState::Battle) return;
    PlayerProfile* player = nullptr;
    if (GameManager* gm = GameManager::ExistingInstance()) player = gm->GetProfile<PlayerProfile>();
    // Gold and experience are paid independently: a soldier worth no gold still gives its
    // experience, and a missing prefab costs only the text.
    if (realBonusGold > 0) {
        if (player) player->AddGold(realBonusGold);
        if (flyTextVfxPrefab) {
            const Vector3 at = transform().position() + Vector3::up() * GOLD_TEXT_HEIGHT;
            if (FlyTextVfx* text =
                    FastPoolExtension::Spawn<FlyTextVfx>(flyTextVfxPrefab, at, nullptr, GOLD_TEXT_PRELOAD_COUNT))
                text->SetGoldText(realBonusGold, 1.0f);
        }
    }
    // The cast drops the fraction: 2.9 pays 2, and 0.5 passes the test but pays 0.
    if (info.exp > 0.0f && player) player->PlayerAddExp(static_cast<int>(info.exp));
}

void Soldier::OnGoldBonusUpdate(GoldBonusUpdateEvent& /*e*/) {
    RefreshBonusGold();
}

void Soldier::OnSkillNodeChanged(OnSkillNodeChange& e) {
    if (e.bonusStatsType == BonusStatsType::GoldBonus) RefreshBonusGold();
}

void Soldier::OnBoosterStatusChange(BoosterStatusChange& e) {
    if (e.BoosterType == BoosterType::BonusGold) RefreshBonusGold();
}

void Soldier::OnStopBattle(StopBattleEvent& /*e*/) {
    if (soldierAction) soldierAction->SetWin();
    if (fsmBehaviour) fsmBehaviour->PauseFsm();
    // This is the body's ResetInfo, not the soldier's: it clears the attack and walk flags, which
    // the pause leaves as they were.
    if (soldierAction) soldierAction->ResetInfo();
}

void Soldier::OnResetBattle(ResetBattleEvent& /*e*/) {
    ResetInfo();
    if (fsmBehaviour) fsmBehaviour->StopFsm();
    SelfDespawn();
}

}  // namespace rh
