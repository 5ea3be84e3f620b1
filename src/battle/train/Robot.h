#pragma once
// An equipped pet fighting beside the train. It floats after its seat, faces its target, and attacks through
// its animation: the "Attack" trigger, whose hit frame calls DealDamage, which fires one projectile. It takes
// a boss in range first, else the nearest zombie on either side; with nothing in range it keeps its target.
// Its damage is the pet's battle damage through the Attack bonus.
#include <vector>

#include "battle/ProjectileMoveType.h"
#include "battle/train/TrainArm.h"
#include "engine/core/BigInteger.h"
#include "framework/events/MulticastDelegate.h"
#include "shell/PetData.h"

namespace rh {

class Animator;
class BoosterStatusChange;
class GameObject;
class OnTrainBotSlot;

class Robot : public TrainArm<Robot> {
public:
    static constexpr float SHADOW_HEIGHT = 0.1f;

    // Authored.
    Animator* animator = nullptr;
    GameObject* shadow = nullptr;
    rh::Transform* shootPoint = nullptr;
    const Prefab* projectilePrefab = nullptr;
    ProjectileMoveType moveType = ProjectileMoveType::Straight;
    const Prefab* MuzzlePrefab = nullptr;
    float bulletScale = 1.0f;
    float moveSpeed = 8.0f;
    float rotateSpeed = 15.0f;  // radians per second
    MulticastDelegate<IDamageable*, const BigInteger&> onDealDamage;
    // Run time.
    rh::Transform* followPoint = nullptr;
    PetBattleInfo info;
    float shootInterval = 0.0f;
    float shootTimer = 0.0f;
    bool isMoving = false;
    BigInteger realDamage;
    bool CanFire = false;
    OnTrainBotSlot* botSlot = nullptr;

    virtual void SetInfo(const PetBattleInfo& data, OnTrainBotSlot* _botSlot, bool _isMoving, bool canFire);
    virtual void ResetInfo();
    virtual void DealDamage();
    virtual void SetMoving(bool moving);
    void SetFollowPoint(OnTrainBotSlot* seat);
    void Attack();
    // Leaves its seat and goes back to its pool.
    void Despawn();
    void CalculateRealDamage();
    // New battle values of the same pet (after a level-up): interval and damage follow.
    void RefreshBattleInfo(const PetBattleInfo& data);

    void OnTickableUpdated(float dt) override;
    int GetId() const override { return TickGroupKey<Robot>(); }

protected:
    // Closes on the seat, turns towards the target and keeps the shadow on the ground.
    void Follow(float dt);
    void FindTarget();
    // One projectile of the robot's template from `muzzle` at the target.
    void ShootFrom(rh::Transform* muzzle, IDamageable* t);

private:
    void OnBoosterStatusChange(BoosterStatusChange& e);
    friend struct ArmEvents;
};

extern template class TrainArm<Robot>;

class LaserBeam;

// Burns its target through its beam: every shot interval the target alone takes the robot's damage.
class LaserRobot : public Robot {
public:
    LaserBeam* laserBeam = nullptr;
    void SetInfo(const PetBattleInfo& data, OnTrainBotSlot* _botSlot, bool _isMoving, bool canFire) override;
    void OnTickableUpdated(float dt) override;
};

// Fires one projectile from each of its muzzles.
class MultiShootRobot : public Robot {
public:
    std::vector<rh::Transform*> shootPoints;
    void DealDamage() override;
};

}  // namespace rh
