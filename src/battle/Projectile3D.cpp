#include "battle/Projectile3D.h"

#include "battle/BattleEvents.h"
#include "framework/events/EventManager.h"

namespace rh {

namespace {
std::vector<Projectile3D*> live;
// Kept in the registry on the bus for the rest of the run once the first projectile is enabled.
bool resetListened = false;
}  // namespace

Projectile3D::~Projectile3D() {
    Unlist();
}

const std::vector<Projectile3D*>& Projectile3D::Live() {
    return live;
}

void Projectile3D::OnTickableEnabled() {
    ProjectileCore::OnTickableEnabled();
    if (!resetListened) {
        resetListened = true;
        EventManager::Instance().AddListener(&Projectile3D::ResetLive);
    }
    if (liveIndex_ < 0) {
        liveIndex_ = static_cast<int>(live.size());
        live.push_back(this);
    }
}

void Projectile3D::OnTickableDisabled() {
    ProjectileCore::OnTickableDisabled();
    Unlist();
}

void Projectile3D::Unlist() {
    if (liveIndex_ < 0) return;
    // The last one takes the gap.
    const size_t index = static_cast<size_t>(liveIndex_);
    live[index] = live.back();
    live[index]->liveIndex_ = liveIndex_;
    live.pop_back();
    liveIndex_ = -1;
}

void Projectile3D::ResetLive(ResetBattleEvent& e) {
    // The projectiles enabled when the reset began, each while it still is: a reset despawns them, and the
    // despawns may enable or destroy others.
    std::vector<Ref<Projectile3D>> enabled(live.begin(), live.end());
    for (const Ref<Projectile3D>& ref : enabled) {
        Projectile3D* p = ref.Get();
        if (p && p->liveIndex_ >= 0) p->OnResetBattle(e);
    }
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
