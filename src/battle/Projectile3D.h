#pragma once
// Everything in a battle that flies: a pooled projectile that moves in fixed steps (ProjectileMove3D), hits
// through trigger contacts (ProjectileAbility3D), plays its hit effect and, after a short wait, returns to
// its pool. Every projectile in flight leaves at once when the battle is reset.
//
// A shooter takes a projectile from its template's pool, fills a ProjectileInfo, calls SetInfo and then any of
// SetExplosion, SetBounce and SetPierce (SetInfo clears the abilities, so they must follow it).
#include <optional>

#include "battle/ProjectileAbility3D.h"
#include "battle/ProjectileAbilityType.h"
#include "battle/ProjectileInfo.h"
#include "battle/ProjectileMove3D.h"
#include "engine/core/Coroutine.h"
#include "engine/world/Collider.h"
#include "framework/events/MulticastDelegate.h"
#include "framework/tick/SelfDespawnTickableBehaviour.h"

namespace rh {

class ResetBattleEvent;

class Projectile3D : public SelfDespawnTickableBehaviour, public ITriggerListener {
public:
    // Contacts with this layer (the ground and scenery) end a shot.
    static constexpr int ENVIRONMENT_LAYER = 8;

    // Authored.
    Rigidbody* rigid = nullptr;        // found on the object when not set
    Collider* _collider = nullptr;     // the trigger volume, found likewise
    float speed = 10.0f;               // world units per second
    float liveTimeMax = 5.0f;          // seconds; negative: no limit
    float waitDestroyTime = 0.1f;      // between the end of the flight and the return to the pool
    MulticastDelegate<Vector3> onHit;  // the hit effect, at the projectile's position

    // Run time.
    int projectileAbility = static_cast<int>(ProjectileAbilityType::Normal);
    ProjectileMove3D moveControl;
    ProjectileAbility3D abilityControl;
    std::optional<ProjectileInfo> projectileInfo;
    float bulletLifeTimeCounter = 0.0f;
    bool isFlying = false;
    bool alreadyDamageTarget = false;

    Rigidbody* Rigid() const { return rigid; }
    ProjectileMove3D& MoveControl() { return moveControl; }
    bool HasAbility(ProjectileAbilityType ability) const {
        return (projectileAbility & static_cast<int>(ability)) != 0;
    }

    void OnTickableEnabled() override;
    void OnTickableDisabled() override;
    void OnTickableFixedUpdated(float dt) override;
    int GetId() const override { return TickGroupKey<Projectile3D>(); }

    virtual void OnResetBattle(ResetBattleEvent& e);
    // Starts a flight with this record: aimed, placed, flying, trigger on, no abilities.
    virtual void SetInfo(ProjectileInfo _info);
    virtual void DisableCollider();
    // Ends the flight now: the record is cleared and the projectile returns to its pool.
    virtual void SelfDestroy();
    virtual void PlayHitEffect();

    void SetLiveTime(float t) { liveTimeMax = t; }
    void SetBounce(int bounceCount, BigInteger bounceDamage);
    void SetExplosion(float radius, BigInteger damage);
    void SetPierce() { projectileAbility |= static_cast<int>(ProjectileAbilityType::Piercing); }
    void SetAutoFindTarget(bool b);
    bool IsHitEnvironment(const Collider* col) const;
    bool IsTargetHit(const Collider* col) const;
    // The end sequence, at most once per flight: not flying, trigger off, then SelfDestroy after
    // waitDestroyTime.
    void WaitToDestroy();
    // Ends the flight when a live time is set and the flight has lasted it.
    bool CheckSelfDestroy();
    void ResetLifetimeCounter() { bulletLifeTimeCounter = 0.0f; }

    // The contact hook.
    void OnTriggerEnter(Collider* other) override;

protected:
    // The creation hook: finds the body and the trigger volume and links the two controllers.
    void Awake() override;
    virtual Coroutine CoWaitToDestroy();

private:
    CoroutineHandle endSequence;
};

}  // namespace rh
