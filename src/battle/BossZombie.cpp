/*
 * Ties a boss's hit points to the bar over its head and stretches its death over time. SetInfo
 * fills the bar and OnTakeDamage refreshes it, both through HpBarValue. Die stops the behaviour
 * and starts the death action, then leaves the return to the pool to a coroutine. The death event
 * goes out in the middle of Die, so its listeners run before that coroutine is started.
 */
#include "battle/BossZombie.h"

#include "battle/AgentDamageable.h"
#include "battle/BattleContext.h"
#include "battle/ProgressBarSprite.h"
#include "battle/SoldierAction.h"
#include "engine/core/GameObject.h"
#include "framework/fsm/FsmBehaviour.h"

namespace rh {

float BossZombie::HpBarValue() const {
    // Multiplying first keeps the percent: 455 of 1000 gives 45500 / 1000 = 45, a bar of 0.45.
    const BigInteger percent = info.Hp.Value * 100 / maxHp;
    return static_cast<float>(percent.ToInt64()) / 100.0f;
}

void BossZombie::SetInfo(TeamType _team, AgentInfo _info) {
    Soldier::SetInfo(_team, std::move(_info));
    if (hpBar) {
        hpBar->gameObject()->SetActive(true);
        hpBar->SetValue(HpBarValue());
    }
    if (shadow) shadow->SetActive(true);
    gameObject()->SetTag(AgentDamageable::BOSS_TAG);
}

void BossZombie::OnTakeDamage() {
    if (hpBar) hpBar->SetValue(HpBarValue());
}

void BossZombie::Die() {
    if (hpBar) hpBar->gameObject()->SetActive(false);
    if (shadow) shadow->SetActive(false);
    if (damageable) damageable->ResetInfo();
    deadEvent.Trigger();
    if (fsmBehaviour) fsmBehaviour->StopFsm();
    if (soldierAction) {
        soldierAction->SetAttack(false);
        soldierAction->SetMove(false);
        soldierAction->SetDie();
    }
    // A listener of the death may have reset the battle, which has already taken the boss away.
    if (gameObject()->activeInHierarchy()) StartCoroutine(CoWaitToDespawn());
}

Coroutine BossZombie::CoWaitToDespawn() {
    co_await WaitForSeconds{DESPAWN_DELAY};
    SelfDespawn();
}

void BossZombie::ImpactBarrier() {
    if (BattleContext::Mode() != GameMode::Normal) return;
    if (IBattleContext* context = BattleContext::Current()) context->ImpactBarrier();
}

}  // namespace rh
