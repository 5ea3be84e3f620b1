/*
 * Spawns pooled effects for a soldier's hits, blows and disappearance. Awake looks up the collider
 * and the damage dealer once, and the handlers use them to place and turn each effect. An effect
 * whose prefab is not set is skipped.
 */
#include "battle/SoldierVisualEffect.h"

#include "battle/AgentDamageDealer.h"
#include "battle/IDamageDealer.h"
#include "engine/core/GameObject.h"
#include "engine/world/Collider.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/Vfx.h"

namespace rh {

void SoldierVisualEffect::Awake() {
    _collider = GetComponent<Collider>();
    _damageDealer = GetComponent<AgentDamageDealer>();
}

void SoldierVisualEffect::OnTakeDamage(IDamageDealer* damageDealer, const BigInteger& /*damage*/) {
    if (hitVfxPrefab == nullptr || damageDealer == nullptr) return;
    const Vector3 attackPoint = damageDealer->AttackPoint();
    // Without a collider the effect appears at the object's position; it is turned from there
    // towards the attack point either way.
    const Vector3 at = _collider ? _collider->ClosestPoint(attackPoint) : transform().position();
    if (Vfx* fx = FastPoolExtension::Spawn<Vfx>(hitVfxPrefab, at, nullptr, PRELOAD_COUNT))
        fx->transform().SetForward(attackPoint - at);
}

void SoldierVisualEffect::OnDealDamage() {
    // A soldier without an AgentDamageDealer has no attack point to place the muzzle at, so it
    // shows none.
    if (attackMuzzlePrefab == nullptr || _damageDealer == nullptr) return;
    if (Vfx* fx =
            FastPoolExtension::Spawn<Vfx>(attackMuzzlePrefab, _damageDealer->AttackPoint(), nullptr, PRELOAD_COUNT))
        fx->transform().SetForward(transform().forward());
}

void SoldierVisualEffect::OnSoldierDisappear() {
    if (disappearVfxPrefab)
        FastPoolExtension::Spawn<Vfx>(disappearVfxPrefab, transform().position(), nullptr, PRELOAD_COUNT);
}

}  // namespace rh
