#include "battle/Projectile3D.h"

#include "battle/BattleEvents.h"
#include "framework/events/EventManager.h"

namespace rh {

void Projectile3D::OnTickableEnabled() {
    ProjectileCore::OnTickableEnabled();
    EventManager::Instance().AddListener(this, &Projectile3D::OnResetBattle);
}

void Projectile3D::OnTickableDisabled() {
    ProjectileCore::OnTickableDisabled();
    EventManager::Instance().RemoveListener(this, &Projectile3D::OnResetBattle);
}

void Projectile3D::SetAutoFindTarget(bool b) {
    if (projectileInfo) projectileInfo->autoFindTarget = b;
}

bool Projectile3D::IsHitEnvironment(const Collider* col) const {
    return col != nullptr && col->layer() == ENVIRONMENT_LAYER;
}

void Projectile3D::OnTriggerEnter(Collider* other) {
    if (IsHitEnvironment(other)) {
        abilityControl.ProcessEnvironmentHit(other);
        WaitToDestroy();
        PlayHitEffect();
        return;
    }
    if (!IsTargetHit(other)) return;
    HitTarget(other);
    PlayHitEffect();
}

void Projectile3D::OnResetBattle(ResetBattleEvent& /*e*/) {
    StopCoroutine(endSequence);
    endSequence = {};
    SelfDestroy();
}

void Projectile3D::PlayHitEffect() {
    onHit.Invoke(transform().position());
}

}  // namespace rh
