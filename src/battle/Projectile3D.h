#pragma once
// Everything in a battle that flies: a pooled projectile that moves in fixed steps (ProjectileMove3D), hits
// through trigger contacts (ProjectileAbility3D), plays its hit effect and, after a short wait, returns to
// its pool (see ProjectileCore). Every projectile in flight leaves at once when the battle is reset.
#include <vector>

#include "battle/ProjectileAbility3D.h"
#include "battle/ProjectileCore.h"
#include "battle/ProjectileMove3D.h"
#include "framework/events/MulticastDelegate.h"

namespace rh {

class ResetBattleEvent;

class Projectile3D : public ProjectileCore<Rigidbody, ProjectileMove3D, ProjectileAbility3D> {
public:
    ~Projectile3D() override;

    // Contacts with this layer (the ground and scenery) end a shot.
    static constexpr int ENVIRONMENT_LAYER = 8;

    // Authored: the hit effect, at the projectile's position.
    MulticastDelegate<Vector3> onHit;

    void OnTickableEnabled() override;
    void OnTickableDisabled() override;
    int GetId() const override { return TickGroupKey<Projectile3D>(); }

    virtual void OnResetBattle(ResetBattleEvent& e);
    virtual void PlayHitEffect();

    void SetLiveTime(float t) { liveTimeMax = t; }
    void SetAutoFindTarget(bool b);
    bool IsHitEnvironment(const Collider* col) const;

    // The contact hook.
    void OnTriggerEnter(Collider* other) override;

    // The projectiles enabled now, in no particular order.
    static const std::vector<Projectile3D*>& Live();

private:
    // Shots come and go by the hundred a second, so they hear the reset through one listener on the bus
    // that calls every enabled projectile, rather than joining and leaving the bus one by one.
    static void ResetLive(ResetBattleEvent& e);
    void Unlist();

    int liveIndex_ = -1;  // in Live(), while enabled
};

}  // namespace rh
