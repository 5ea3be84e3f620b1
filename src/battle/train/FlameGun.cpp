/*
 * Alternates between cooldown and burst on the single shootTimer, with isCooldown telling which
 * phase it measures. ThrowFlame starts the effect and delays the fire box; StopFlame ends both.
 * Damage comes from OnTriggerEnter rather than from a projectile, so the state of the box decides
 * who is burnt.
 */
#include "battle/train/FlameGun.h"

#include "battle/BattleContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/Vfx.h"

namespace rh {

using namespace train_combat;

void FlameGun::SetInfo(Wagon* _wagon, int _level, const RawWagon& data, bool _isMoving, bool canFire,
                       bool _isAttackLeft) {
    Gun::SetInfo(_wagon, _level, data, _isMoving, canFire, _isAttackLeft);
    isCooldown = true;
    SetFireBox(false);
}

// Only the change from firing to not firing puts the flame out; repeating the same value changes
// nothing but the flag.
void FlameGun::SetFire(bool canFire) {
    if (CanFire && !canFire) StopFlame();
    CanFire = canFire;
}

void FlameGun::SetMoving(bool moving) {
    isMoving = moving;
    if (flameCollider) flameCollider->center = moving ? MOVING_BOX_CENTER : STANDING_BOX_CENTER;
}

// The effect is despawned outright here, whereas StopFlame only stops it and lets go of it.
void FlameGun::ResetInfo() {
    flameTween.Kill();
    SetFireBox(false);
    if (flameParticle) {
        flameParticle->DespawnEffect();
        flameParticle = nullptr;
    }
}

bool FlameGun::FireBoxOn() const {
    return flameCollider && flameCollider->enabled();
}

void FlameGun::SetFireBox(bool on) {
    if (flameCollider) flameCollider->SetEnabled(on);
}

void FlameGun::ThrowFlame() {
    if (muzzlePrefab && shootPoint) {
        flameParticle = FastPoolExtension::Spawn<Vfx>(muzzlePrefab, shootPoint->position(), shootPoint, POOL_PRELOAD);
        if (flameParticle) {
            flameParticle->transform().SetLocalPosition(Vector3::zero());
            flameParticle->transform().SetLocalRotation(Quaternion::identity());
        }
    }
    // At most one ignition may be pending, so an earlier one is dropped.
    flameTween.Kill();
    flameTween = Tween::DelayedCall(
                     IGNITION_DELAY, [this] { SetFireBox(true); }, true)
                     .SetLink(gameObject()->LifeToken());
    // No single target is struck at this moment, so listeners receive null.
    onDealDamage(nullptr, realDamage);
}

void FlameGun::StopFlame() {
    // Killed first: a burst cut short within the ignition delay would otherwise switch the box on
    // after the flame has ended.
    flameTween.Kill();
    if (flameParticle) {
        flameParticle->Stop();
        flameParticle = nullptr;
    }
    SetFireBox(false);
}

// With an interval of 2 seconds and a flame of 1.5, a full cycle takes about 3.5 seconds. The
// target is searched for only as a burst begins, while aiming runs on every update.
void FlameGun::OnTickableUpdated(float dt) {
    if (!CanFire) return;
    shootTimer += dt;
    if (isCooldown) {
        if (shootTimer >= shootInterval) {
            FindTarget();
            ThrowFlame();
            shootTimer = 0.0f;
            isCooldown = false;
        }
    } else if (shootTimer >= flameDuration) {
        StopFlame();
        shootTimer = 0.0f;
        isCooldown = true;
    }
    Aim();
}

void FlameGun::Aim() {
    IDamageable* t = target();
    if (!t || (BattleContext::Mode() == GameMode::Normal && !IsBoss(t))) {
        transform().SetLocalRotation(Quaternion::Euler(0.0f, isAttackLeft ? -90.0f : 90.0f, 0.0f));
        return;
    }
    const Vector3 direction = GroundDirection(transform().position(), t->Transform().position());
    // A target straight above or below gives no ground direction to face, so the gun keeps its
    // rotation.
    if (direction.SqrMagnitude() > 0.0f) transform().SetForward(direction);
}

void FlameGun::OnTriggerEnter(Collider* other) {
    if (!FireBoxOn() || !other || !other->gameObject()) return;
    GameObject* go = other->gameObject();
    if (!go->CompareTag(ENEMY_TAG) && !go->CompareTag(BOSS_TAG)) return;
    if (IDamageable* d = DamageableOf(other)) d->TakeDamage(realDamage, this);
}

}  // namespace rh
