/*
 * Switches an orb between gliding to a parking place and flying as a projectile. One tween drives
 * the glide, and whatever ends the parking (a throw, a new place, being disabled) kills it, so
 * that it cannot go on moving the orb.
 */
#include "battle/train/DragonBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/ParticleEffect.h"

namespace rh {

void DragonBall::ClearTrail() {
    ParticleEffect* trail = trailVfx.Get();
    if (!trail) return;
    trail->Stop();
    trail->Clear();
}

void DragonBall::OnTickableEnabled() {
    Projectile3D::OnTickableEnabled();
    ClearTrail();
}

void DragonBall::OnTickableDisabled() {
    Projectile3D::OnTickableDisabled();
    parkTween.Kill();
    ClearTrail();
}

// A null point only stops the current glide. The glide runs in local space, so the orb must
// already have the parent whose space the point's local position is given in.
void DragonBall::SetAttackPosition(rh::Transform* point) {
    attackPoint = point;
    parkTween.Kill();
    if (!point) return;
    rh::Transform* self = &transform();
    ParticleEffect* trail = trailVfx.Get();
    parkTween = Tween::To([self] { return self->localPosition(); }, [self](Vector3 p) { self->SetLocalPosition(p); },
                          point->localPosition(), PARK_TIME)
                    .SetLink(gameObject()->LifeToken())
                    .OnComplete([trail] {
                        if (trail) trail->Play();
                    });
}

void DragonBall::SetInfo(ProjectileInfo _info) {
    // A thrown ball leaves its parking place.
    parkTween.Kill();
    Projectile3D::SetInfo(std::move(_info));
}

// A parked orb ignores the reset; its owner has to remove it.
void DragonBall::OnResetBattle(ResetBattleEvent& e) {
    if (DestroyWhenBattleReset) Projectile3D::OnResetBattle(e);
}

}  // namespace rh
