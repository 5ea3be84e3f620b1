#pragma once
// The pooled projectile shared by the 3D and 2D families, for a body type, a flight (ProjectileFlight) and
// an impact (ProjectileImpact) of its family: it moves in fixed steps, hits through trigger contacts and,
// after a short wait, returns to its pool. Projectile3D and Projectile2D add their family's contact rule and
// what else sets them apart.
//
// A shooter takes a projectile from its template's pool, fills a ProjectileInfo, calls SetInfo and then any of
// SetExplosion, SetBounce and SetPierce (SetInfo clears the abilities, so they must follow it).
#include <optional>

#include "battle/ProjectileAbilityType.h"
#include "battle/ProjectileInfo.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/world/Collider.h"
#include "engine/world/LayerMask.h"
#include "framework/tick/SelfDespawnTickableBehaviour.h"

namespace rh {

template <class Body, class Move, class Ability>
class ProjectileCore : public SelfDespawnTickableBehaviour, public ITriggerListener {
public:
    // Authored.
    Collider* _collider = nullptr;  // the trigger volume, found on the object when not set
    float speed = 10.0f;            // world units per second
    float waitDestroyTime = 0.1f;   // between the end of the flight and the return to the pool
    int projectileAbility = static_cast<int>(ProjectileAbilityType::Normal);

    // What a fixed step reads, from a line of its own: the body (authored, found on the object when not set)
    // and the flight's limit and state, then the flight and the record's move type; the impact (with its query
    // buffer) last.
    alignas(64) Body* rigid = nullptr;
    float liveTimeMax = 5.0f;  // seconds; negative: no limit
    float bulletLifeTimeCounter = 0.0f;
    bool isFlying = false;
    bool alreadyDamageTarget = false;
    Move moveControl;
    std::optional<ProjectileInfo> projectileInfo;
    Ability abilityControl;

    Body* Rigid() const { return rigid; }
    Move& MoveControl() { return moveControl; }
    bool HasAbility(ProjectileAbilityType ability) const {
        return (projectileAbility & static_cast<int>(ability)) != 0;
    }

    // A fixed step moves the body.
    const void* TickPrefetchExtra() const override { return rigid; }

    void OnTickableFixedUpdated(float dt) override {
        if (!isFlying) return;
        bulletLifeTimeCounter += dt;
        if (CheckSelfDestroy()) return;
        moveControl.FixedUpdatePosition(dt);
    }

    // Starts a flight with this record: aimed, placed, flying, trigger on, no abilities.
    virtual void SetInfo(ProjectileInfo _info) {
        projectileInfo = std::move(_info);
        moveControl.SetInfo(&*projectileInfo, speed);
        abilityControl.SetInfo(&*projectileInfo);
        bulletLifeTimeCounter = 0.0f;
        isFlying = true;
        alreadyDamageTarget = false;
        if (_collider) _collider->SetEnabled(true);
        projectileAbility = static_cast<int>(ProjectileAbilityType::Normal);
    }
    virtual void DisableCollider() {
        if (_collider) _collider->SetEnabled(false);
    }
    // Ends the flight now: the record is cleared and the projectile returns to its pool.
    virtual void SelfDestroy() {
        projectileInfo.reset();
        moveControl.info = nullptr;
        abilityControl.ResetInfo();
        isFlying = false;
        bulletLifeTimeCounter = 0.0f;
        endSequence = {};
        transform().SetParent(nullptr, true);
        SelfDespawn();
    }

    void SetBounce(int bounceCount, BigInteger bounceDamage) {
        projectileAbility |= static_cast<int>(ProjectileAbilityType::Bouncing);
        if (!projectileInfo) return;
        projectileInfo->bounceCount = bounceCount;
        projectileInfo->damage = std::move(bounceDamage);
    }
    void SetExplosion(float radius, BigInteger damage) {
        projectileAbility |= static_cast<int>(ProjectileAbilityType::Exploding);
        if (!projectileInfo) return;
        projectileInfo->explodeRadius = radius;
        projectileInfo->damage = std::move(damage);
    }
    void SetPierce() { projectileAbility |= static_cast<int>(ProjectileAbilityType::Piercing); }
    bool IsTargetHit(const Collider* col) const {
        return projectileInfo && col != nullptr && LayerMask::Contains(projectileInfo->targetLayerMask, col->layer());
    }
    // The end sequence, at most once per flight: not flying, trigger off, then SelfDestroy after
    // waitDestroyTime.
    void WaitToDestroy() {
        // Once per flight; a flight already ended (or reset by this very hit) starts nothing.
        if (!isFlying) return;
        isFlying = false;
        DisableCollider();
        endSequence = StartCoroutine(CoWaitToDestroy());
    }
    // Ends the flight when a live time is set and the flight has lasted it.
    bool CheckSelfDestroy() {
        if (liveTimeMax < 0.0f || bulletLifeTimeCounter < liveTimeMax) return false;
        SelfDestroy();
        return true;
    }
    void ResetLifetimeCounter() { bulletLifeTimeCounter = 0.0f; }

protected:
    // The creation hook: finds the body and the trigger volume and links the two controllers.
    void Awake() override {
        if (rigid == nullptr) rigid = GetComponent<Body>();
        if (_collider == nullptr) _collider = GetComponent<Collider>();
        moveControl.projectile = static_cast<decltype(moveControl.projectile)>(this);
        moveControl.projectileTransform = &transform();
        abilityControl.projectile = static_cast<decltype(abilityControl.projectile)>(this);
        abilityControl.moveControl = &moveControl;
    }
    virtual Coroutine CoWaitToDestroy() {
        co_await WaitForSeconds{waitDestroyTime};
        endSequence = {};
        SelfDestroy();
    }
    // A contact with a collider on a target layer: the shot ends when the impact says so.
    void HitTarget(Collider* other) {
        if (abilityControl.ProcessTargetHit(other)) WaitToDestroy();
    }

    CoroutineHandle endSequence;
};

}  // namespace rh
