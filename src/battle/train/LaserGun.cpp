/*
 * Keeps one pooled beam parented to the gun and uses its timer to decide when to burn everything
 * in range. SetInfo swaps the beam for a new one, ResetInfo gives it back, and the tick steers it.
 */
#include "battle/train/LaserGun.h"

#include "battle/train/LaserBeam.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/Physics.h"
#include "framework/pool/FastPoolExtension.h"

namespace rh {

using namespace train_combat;

void LaserGun::ReleaseBeam() {
    if (!laserBeam) return;
    laserBeam->transform().SetParent(nullptr, true);
    laserBeam->SelfDespawn();
    laserBeam = nullptr;
}

void LaserGun::SetInfo(Wagon* _wagon, int _level, const RawWagon& data, bool _isMoving, bool canFire,
                       bool _isAttackLeft) {
    // The base call comes first: it fills `info` and the projectile template that the beam is
    // spawned from.
    Gun::SetInfo(_wagon, _level, data, _isMoving, canFire, _isAttackLeft);
    ReleaseBeam();
    laserBeam =
        FastPoolExtension::Spawn<LaserBeam>(projectilePrefab, transform().position(), &transform(), BEAM_PRELOAD);
    if (laserBeam) {
        laserBeam->SetStartPoint(shootPoint);
        laserBeam->SetDamageType(info.DamageType, info.AoeRange);
    }
}

void LaserGun::ResetInfo() {
    Gun::ResetInfo();
    ReleaseBeam();
}

void LaserGun::OnTickableUpdated(float dt) {
    if (!CanFire) {
        // A null target zeroes the timer, so a gun allowed to fire again waits a full interval.
        LaserBeam::Track(laserBeam, nullptr, shootTimer, shootInterval, dt);
        return;
    }
    FindTarget();
    if (LaserBeam::Track(laserBeam, target(), shootTimer, shootInterval, dt)) {
        // The sphere is centred on the gun; the target only decides whether a shot comes due.
        const int found =
            Physics::OverlapSphere(transform().position(), info.AttackRange, targetTemps, ENEMY_LAYER_MASK);
        for (int i = 0; i < found; ++i) {
            if (IDamageable* d = DamageableOf(targetTemps[static_cast<size_t>(i)])) d->TakeDamage(realDamage, this);
        }
    }
    RotateToTarget(dt);
}

}  // namespace rh
