#pragma once
// The gun a wagon mounts, chosen by its level's row of the wagon table. Each tick while it may fire it looks
// for a target (a boss anywhere in range first, else the nearest zombie on the side it faces), counts its
// shot timer and fires a projectile of the row's template when the timer has passed the interval; then it
// turns towards the target. Its damage is the row's damage through the Attack bonus, computed again whenever
// an attack bonus, a booster or an Attack research node changes.
//
// All gun kinds tick as one group. FlameGun and LaserGun change how a tick fires.
#include <string>

#include "battle/train/TrainArm.h"
#include "engine/core/BigInteger.h"
#include "framework/events/MulticastDelegate.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class BoosterStatusChange;
class Wagon;

class Gun : public TrainArm<Gun> {
public:
    // Authored.
    rh::Transform* shootPoint = nullptr;
    float rotateSpeed = 20.0f;  // radians per second
    // Called with the target and the damage after each shot.
    MulticastDelegate<IDamageable*, const BigInteger&> onDealDamage;
    // Run time.
    int level = 0;
    RawWagon info;
    float shootInterval = 0.0f;
    float shootTimer = 0.0f;
    bool isMoving = false;
    BigInteger realDamage;
    bool isAttackLeft = false;
    Wagon* wagon = nullptr;
    bool CanFire = false;
    // The material the renderer shows (the row's gun material).
    std::string material;

    void SetTarget(IDamageable* t) { target_ = t; }

    virtual void SetInfo(Wagon* _wagon, int _level, const RawWagon& data, bool _isMoving, bool canFire,
                         bool _isAttackLeft);
    virtual void SetFire(bool canFire) { CanFire = canFire; }
    // Not moving, detached from its parent, no target.
    virtual void ResetInfo();
    // One shot at the target (nothing without one).
    virtual void DealDamage();
    virtual void SetMoving(bool moving) { isMoving = moving; }
    // Takes the side and the gun point's local position and facing.
    virtual void SetAttackPoint(rh::Transform* gunPoint, bool _isAttackLeft);

    void OnTickableUpdated(float dt) override;
    int GetId() const override { return TickGroupKey<Gun>(); }

    // Picks the target from what lies within the row's range (see the class comment); with nothing in range
    // the old target stays.
    void FindTarget();
    void CalculateRealDamage();

protected:
    // Turns towards the target on the ground plane, at most rotateSpeed x dt.
    void RotateToTarget(float dt);
    // Where the side test stands and looks: the wagon, or the gun itself without one.
    rh::Transform& SideReference();

    void OnBoosterStatusChange(BoosterStatusChange& e);

    // The row's templates, looked up once per SetInfo.
    const Prefab* projectilePrefab = nullptr;
    const Prefab* muzzlePrefab = nullptr;
    friend struct ArmEvents;
};

extern template class TrainArm<Gun>;

}  // namespace rh
