#pragma once
// The skill of a train head: while it may fire, its timer counts, and once it has passed the interval with a
// zombie within range it attacks: straight away, or through its animator's "Attack" trigger whose hit frame
// calls DealDamage. DealDamage fires a volley of ProjectileCount projectiles from the shoot point, all at
// once or one every `spawnInterval` seconds, fanned out by `spawnDeltaAngle` degrees when `IsRandomAngle`.
// Each shot flies towards the point AttackRange ahead of where it leaves.
//
// Its damage is the head's skill damage through the Attack bonus, computed again when an attack bonus, an
// attack booster or an Attack research node changes. Nuke and dragon heads change how the volley is made.
#include <array>

#include "battle/IDamageDealer.h"
#include "battle/ProjectileMoveType.h"
#include "battle/train/TrainCombat.h"
#include "engine/core/BigInteger.h"
#include "engine/core/Coroutine.h"
#include "framework/tick/TickableBehaviour.h"
#include "progression/TrainHeadInfo.h"

namespace rh {

class Animator;
class AttackBonusUpdateEvent;
class BoosterStatusChange;
class Collider;
class OnSkillNodeChange;
class ParticleEffect;
class Prefab;

class TrainHeadSkill : public TickableBehaviour, public IDamageDealer {
public:
    static constexpr int POOL_PRELOAD = 5;

    // Authored.
    Animator* _animator = nullptr;
    rh::Transform* shootPoint = nullptr;
    const Prefab* projectilePrefab = nullptr;
    ProjectileMoveType projectileMove = ProjectileMoveType::Straight;
    ParticleEffect* muzzleFx = nullptr;
    bool spawnProjectileInSequence = false;
    float spawnInterval = 0.3f;
    bool IsRandomAngle = false;
    float spawnDeltaAngle = 0.0f;  // degrees
    // Run time.
    TrainHeadSkillInfo skillInfo;
    float shootInterval = 0.0f;
    float shootTimer = 0.0f;
    bool isMoving = false;
    BigInteger realDamage;
    bool CanFire = false;

    Vector3 AttackPoint() override;
    const std::string& TargetTag() const override { return train_combat::EnemyTag(); }
    int TargetLayerMask() const override { return train_combat::ENEMY_LAYER_MASK; }
    rh::Transform& Transform() override { return transform(); }

    virtual void SetInfo(const TrainHeadSkillInfo& data, bool _isMoving, bool canFire);
    virtual void SetFire(bool canFire) { CanFire = canFire; }
    virtual void SetMoving(bool moving) { isMoving = moving; }
    virtual void ResetInfo() { isMoving = false; }
    virtual void Attack();
    // Starts the volley.
    virtual void DealDamage();
    virtual Coroutine CoSpawnProjectileSequence();
    virtual void SpawnSingleProjectile(Vector3 direction, rh::Transform* point);

    void OnTickableEnabled() override;
    void OnTickableDisabled() override;
    void OnTickableUpdated(float dt) override;
    int GetId() const override { return TickGroupKey<TrainHeadSkill>(); }

    bool HasSkill() const;
    const TrainHeadSkillData& Data() const;
    void CalculateRealDamage();
    // How many colliders of the enemy layer lie within the skill's range (at most the buffer's size).
    int FindInRange();

protected:
    std::array<Collider*, train_combat::TARGET_BUFFER> targetcols{};

private:
    void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
    void OnBoosterStatusChange(BoosterStatusChange& e);
    void OnSkillNodeChanged(OnSkillNodeChange& e);
    bool listening = false;
};

// Fires from several launch points in turn, each shot leaving along its point's up axis.
class NukeTrainHeadSkill : public TrainHeadSkill {
public:
    std::vector<rh::Transform*> shootPoints;
    Coroutine CoSpawnProjectileSequence() override;
};

}  // namespace rh
