#pragma once
// A boss: a soldier with a hit-point bar over its head that walks towards the train until it meets the
// barrier, whose blows shake the barrier. Killed, it raises AgentDeadEvent while still in the scene, plays its
// death for 3 seconds and only then returns to its pool; it pays no gold or experience of its own.
#include "battle/Soldier.h"

namespace rh {

class ProgressBarSprite;

class BossZombie : public Soldier {
public:
    static constexpr float DESPAWN_DELAY = 3.0f;
    static constexpr const char* IMPACT_BARRIER_EVENT = "ImpactBarrier";

    ProgressBarSprite* hpBar = nullptr;

    // The soldier's set-up, the bar and shadow shown and filled, and the boss tag whatever its team.
    void SetInfo(TeamType _team, AgentInfo _info) override;
    void Die() override;
    Coroutine CoWaitToDespawn();
    // Bound to its damageable's take-damage event: the bar follows the hit points.
    void OnTakeDamage();
    // The animation event of its blow: shakes the barrier in normal levels.
    void ImpactBarrier();

    // (hit points x 100 / maxHp, an integer division) / 100: the bar moves in whole percents.
    float HpBarValue() const;
};

}  // namespace rh
