#pragma once
// A fire orb of the dragon head. Parked, it circles the head at its parking place and outlives battle
// resets; thrown at a zombie it flies as a projectile and leaves with the next reset like any other.
#include "battle/Projectile3D.h"
#include "engine/tween/Tween.h"

namespace rh {

class ParticleEffect;

class DragonBall : public Projectile3D {
public:
    static constexpr float PARK_TIME = 0.5f;
    bool DestroyWhenBattleReset = true;
    rh::Transform* attackPoint = nullptr;
    Ref<ParticleEffect> trailVfx;  // on a child, which may go first when the scene is torn down

    // Glides to the parking place's local position, then lights its trail.
    void SetAttackPosition(rh::Transform* point);
    void SetInfo(ProjectileInfo _info) override;
    void OnResetBattle(ResetBattleEvent& e) override;
    void OnTickableEnabled() override;
    void OnTickableDisabled() override;

private:
    void ClearTrail();
    TweenHandle parkTween;
};

}  // namespace rh
