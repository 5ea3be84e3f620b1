#pragma once
// What a projectile does when it touches a target, shared by the 3D and 2D families: a direct hit, an
// explosion, piercing on or bouncing to the next target. The subclass (ProjectileAbility3D,
// ProjectileAbility2D) says how its world is searched and which colliders an explosion hurts. Every query
// writes into the same 32-slot buffer.
#include <array>

#include "battle/ProjectileAbilityType.h"
#include "battle/ProjectileInfo.h"

namespace rh {

class Collider;
class ProjectileFlight;
class Rigidbody;
class Transform;

class ProjectileImpact {
public:
    static constexpr int BUFFER_SIZE = 32;

    ProjectileInfo* info = nullptr;
    std::array<Collider*, BUFFER_SIZE> nearbyTargets{};

    virtual ~ProjectileImpact() = default;

    // The IDamageable of the nearest collider within the bounce search radius other than `currentTarget`, or
    // null (also when that collider has none).
    virtual IDamageable* GetNearbyTargetToBounce(Collider* currentTarget);
    // True when the shot ends: no bounces left or no next target. Otherwise the shot is re-aimed at the next
    // target from where it is, with one bounce less and its flight time restarted.
    virtual bool DoBounce(Collider* currentTargetCol);

    void SetInfo(ProjectileInfo* _info) { info = _info; }
    void ResetInfo() { info = nullptr; }
    // Damages every collider within the explosion radius that the explosion hurts (at most 32).
    void Explode();
    bool IsTargetHit(Collider* col) const;
    // A touched target: true when the shot ends.
    bool ProcessTargetHit(Collider* col);

protected:
    // The projectile's parts, as the subclass knows them; false while it has none.
    virtual bool Attached() const = 0;
    virtual int Abilities() const = 0;
    // Its body (3D or 2D), or null; and its transform, where the body is not.
    virtual Rigidbody* Body() const = 0;
    Vector3 Position() const;
    virtual ProjectileFlight* Flight() const = 0;
    virtual void RestartFlightTime() = 0;
    virtual float BounceSearchRadius() const = 0;
    // Its world's colliders on the record's target layers around `center`, into nearbyTargets.
    virtual int FindAround(Vector3 center, float radius) = 0;
    // Whether a found collider takes the explosion's damage: by default, one on a target layer.
    virtual bool ExplosionHurts(const Collider* col, int targetLayerMask, const std::string& targetTag) const;

    bool Has(ProjectileAbilityType ability) const { return (Abilities() & static_cast<int>(ability)) != 0; }
};

// An impact owned by a projectile of type P that flies with a flight of type M: the links to them, as the
// families' impacts (ProjectileAbility3D, ProjectileAbility2D) share them.
template <class P, class M>
class ProjectileImpactOf : public ProjectileImpact {
public:
    P* projectile = nullptr;
    M* moveControl = nullptr;

protected:
    bool Attached() const override { return projectile != nullptr; }
    int Abilities() const override { return projectile->projectileAbility; }
    Rigidbody* Body() const override { return projectile->Rigid(); }
    ProjectileFlight* Flight() const override { return moveControl; }
    void RestartFlightTime() override { projectile->ResetLifetimeCounter(); }
};

}  // namespace rh
