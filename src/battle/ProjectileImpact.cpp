/*
 * Decides what a contact with a target does and whether the shot ends there. ProcessTargetHit
 * damages the touched object directly for a plain shot; otherwise the explosion comes first, then
 * the bounce, and piercing overrides the result so that the shot flies on. Damage may reset the
 * battle and clear the record in the middle of a hit, so values are copied before it is dealt and
 * the record is tested again before a bounce.
 */
#include "battle/ProjectileImpact.h"

#include "battle/ProjectileFlight.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/Collider.h"
#include "engine/world/LayerMask.h"

namespace rh {

namespace {

IDamageable* DamageableOf(const Collider* col) {
    return col && col->gameObject() ? col->gameObject()->GetComponent<IDamageable>() : nullptr;
}

}  // namespace

Vector3 ProjectileImpact::Position() const {
    if (Rigidbody* body = Body()) return body->position();
    const ProjectileFlight* flight = Flight();
    return flight && flight->projectileTransform ? flight->projectileTransform->position() : Vector3{};
}

bool ProjectileImpact::IsTargetHit(Collider* col) const {
    return info != nullptr && col != nullptr && LayerMask::Contains(info->targetLayerMask, col->layer());
}

bool ProjectileImpact::ExplosionHurts(const Collider* col, int targetLayerMask, const std::string&) const {
    return LayerMask::Contains(targetLayerMask, col->layer());
}

void ProjectileImpact::Explode() {
    if (info == nullptr || !Attached()) return;
    const int count = FindAround(Position(), info->explodeRadius);
    // The record is copied: a hit may end the battle, and a reset clears the record.
    const BigInteger damage = info->damage;
    IDamageDealer* dealer = info->damageDealer.Get();
    const int mask = info->targetLayerMask;
    const std::string tag = info->targetTag;
    // The buffer is shared by all queries, so only the slots this one counted are read.
    for (int i = 0; i < count; ++i) {
        Collider* col = nearbyTargets[static_cast<size_t>(i)];
        if (col == nullptr || !ExplosionHurts(col, mask, tag)) continue;
        if (IDamageable* damageable = DamageableOf(col)) damageable->TakeDamage(damage, dealer);
    }
}

bool ProjectileImpact::ProcessTargetHit(Collider* col) {
    if (info == nullptr || !Attached()) return true;
    if (Abilities() == static_cast<int>(ProjectileAbilityType::Normal)) {
        if (IDamageable* damageable = DamageableOf(col)) {
            const BigInteger damage = info->damage;
            damageable->TakeDamage(damage, info->damageDealer.Get());
        }
        return true;
    }
    const bool piercing = Has(ProjectileAbilityType::Piercing);
    if (Has(ProjectileAbilityType::Exploding)) Explode();
    // DoBounce is called first so that it also runs for a piercing shot, which is re-aimed like
    // any other but flies on even when no bounce is left.
    if (Has(ProjectileAbilityType::Bouncing)) return DoBounce(col) && !piercing;
    return !piercing;
}

IDamageable* ProjectileImpact::GetNearbyTargetToBounce(Collider* currentTarget) {
    if (info == nullptr || !Attached()) return nullptr;
    const int count = FindAround(Position(), BounceSearchRadius());
    for (int i = 0; i < count; ++i) {
        Collider* col = nearbyTargets[static_cast<size_t>(i)];
        // The first other collider settles the search, even when it has no IDamageable.
        if (col != nullptr && col != currentTarget) return DamageableOf(col);
    }
    return nullptr;
}

bool ProjectileImpact::DoBounce(Collider* currentTargetCol) {
    // The record may be gone when an explosion of this very contact reset the battle.
    if (info == nullptr || !Attached()) return true;
    if (info->bounceCount <= 0) return true;
    IDamageable* next = GetNearbyTargetToBounce(currentTargetCol);
    if (next == nullptr) {
        // Spends the remaining bounces, so a piercing shot that flies on does not search again at
        // its next contact.
        info->bounceCount = 0;
        return true;
    }
    info->bounceCount -= 1;
    // The start must be moved before UpdateInfo, which aims from it and places the projectile
    // there. With a bounceCount of 2 the shot is re-aimed at two contacts, and the third finds 0
    // left.
    info->startPos = Position();
    info->target = next;
    rh::Transform* point = next->TargetPoint();
    info->targetPos = point ? point->position() : next->Transform().position();
    if (ProjectileFlight* flight = Flight()) flight->UpdateInfo(info);
    RestartFlightTime();
    return false;
}

}  // namespace rh
