/*
 * Times a head's attacks and launches their projectiles. Each tick leads from the range check to
 * Attack, then DealDamage, whose coroutine hands every shot's direction and launch point to
 * SpawnSingleProjectile. SetInfo has to store the skill data first, since ticks do nothing without
 * a skill. The Nuke variant replaces only the coroutine and shares the rest. Event handlers,
 * registered while enabled, refresh realDamage for the shots spawned after them.
 */
#include "battle/train/TrainHeadSkill.h"

#include "battle/BoosterEvents.h"
#include "battle/Projectile3D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/Animator.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "progression/BonusStatCalculator.h"
#include "progression/UpgradeEvents.h"
#include "station/ZombieLabEvents.h"

namespace rh {

using namespace train_combat;

namespace {
// Lets Data() return a valid reference when no skill data is set.
const TrainHeadSkillData NO_SKILL{};
}

bool TrainHeadSkill::HasSkill() const {
    return skillInfo.data && skillInfo.data->Skill != TrainHeadSkillType::None;
}

const TrainHeadSkillData& TrainHeadSkill::Data() const {
    return skillInfo.data ? *skillInfo.data : NO_SKILL;
}

Vector3 TrainHeadSkill::AttackPoint() {
    return shootPoint ? shootPoint->position() : transform().position();
}

void TrainHeadSkill::SetInfo(const TrainHeadSkillInfo& data, bool _isMoving, bool canFire) {
    SetMoving(_isMoving);
    // Stored before the next two steps because both read skillInfo. An AtkSpeed of 2 gives an
    // interval of 0.5 seconds.
    skillInfo = data;
    shootInterval = 1.0f / Data().AtkSpeed;
    CalculateRealDamage();
    CanFire = canFire;
}

void TrainHeadSkill::CalculateRealDamage() {
    // Starts from the unboosted skill damage each time, so repeated events do not stack the bonus.
    realDamage = BonusStatCalculator::Current().CalculateDamage(skillInfo.Damage);
}

int TrainHeadSkill::FindInRange() {
    return Physics::OverlapSphere(transform().position(), Data().AttackRange, targetcols, ENEMY_LAYER_MASK);
}

void TrainHeadSkill::OnTickableUpdated(float dt) {
    if (!HasSkill() || !CanFire) return;
    shootTimer += dt;
    // The physics search runs only once the interval has passed. With nobody in range the timer is
    // not reset, so an enemy who comes near later is attacked on the next tick.
    if (shootTimer > shootInterval && FindInRange() > 0) {
        shootTimer = 0.0f;
        Attack();
    }
}

void TrainHeadSkill::Attack() {
    if (!CanFire) return;
    if (!_animator) {
        DealDamage();
    } else {
        _animator->SetTrigger("Attack");
    }
}

void TrainHeadSkill::DealDamage() {
    StartCoroutine(CoSpawnProjectileSequence());
}

Coroutine TrainHeadSkill::CoSpawnProjectileSequence() {
    if (muzzleFx) muzzleFx->Play();
    const int count = Data().ProjectileCount;
    for (int i = 0; i < count; ++i) {
        // Point and direction are read again for every shot, so a spaced volley follows the head
        // as it moves.
        rh::Transform* point = shootPoint ? shootPoint : &transform();
        Vector3 direction = point->forward();
        // The first shot goes straight ahead and the rest turn about the vertical: with a step of
        // 10 degrees, three shots leave at 0, 10 and 20.
        if (IsRandomAngle)
            direction = Quaternion::AngleAxis(spawnDeltaAngle * static_cast<float>(i), Vector3::up()) * direction;
        SpawnSingleProjectile(direction, point);
        // Without the sequence flag there is no wait, and the whole volley leaves in one frame.
        if (spawnProjectileInSequence) co_await WaitForSeconds{spawnInterval};
    }
}

void TrainHeadSkill::SpawnSingleProjectile(Vector3 direction, rh::Transform* point) {
    auto* shot =
        FastPoolExtension::Spawn<Projectile3D>(projectilePrefab, transform().position(), nullptr, POOL_PRELOAD);
    if (!shot || !point) return;
    shot->transform().SetLocalScale(Vector3::one());
    const TrainHeadSkillData& d = Data();
    ProjectileInfo info(ShotMoveType(projectileMove), this, point->position(),
                        point->position() + direction * d.AttackRange, realDamage);
    // The search range given to the shot is the same AttackRange that sets how far ahead its end
    // point lies.
    info.SetFindTargetRange(d.AttackRange);
    shot->SetInfo(std::move(info));
    if (d.DmgType == DamageType::Aoe) shot->SetExplosion(d.AoeRange, realDamage);
    if (spawnProjectileInSequence && muzzleFx) muzzleFx->Play();
}

Coroutine NukeTrainHeadSkill::CoSpawnProjectileSequence() {
    const int count = Data().ProjectileCount;
    for (int i = 0; i < count && !shootPoints.empty(); ++i) {
        // The index wraps round: three points and five shots use points 0, 1, 2, 0, 1. An empty
        // list ends the loop before this division, and an empty entry uses up its shot without a
        // wait.
        rh::Transform* point = shootPoints[static_cast<size_t>(i) % shootPoints.size()];
        if (!point) continue;
        if (muzzleFx) {
            // Copying the local position puts the flash on the point only if both have the same
            // parent.
            muzzleFx->transform().SetLocalPosition(point->localPosition());
            muzzleFx->transform().SetForward(point->up());
            muzzleFx->Play();
        }
        Vector3 direction = point->up();
        // The fan turns the point's forward axis instead of its up axis, since turning an upright
        // axis about the vertical would leave it unchanged.
        if (IsRandomAngle)
            direction =
                Quaternion::AngleAxis(spawnDeltaAngle * static_cast<float>(i), Vector3::up()) * point->forward();
        SpawnSingleProjectile(direction, point);
        if (spawnProjectileInSequence) co_await WaitForSeconds{spawnInterval};
    }
}

void TrainHeadSkill::OnTickableEnabled() {
    TickableBehaviour::OnTickableEnabled();
    // The flag keeps a repeated enable from registering the handlers twice, and the disable below
    // from removing them when none are registered.
    if (listening) return;
    listening = true;
    auto& bus = EventManager::Instance();
    bus.AddListener(this, &TrainHeadSkill::OnAttackBonusUpdate);
    bus.AddListener(this, &TrainHeadSkill::OnBoosterStatusChange);
    bus.AddListener(this, &TrainHeadSkill::OnSkillNodeChanged);
}

void TrainHeadSkill::OnTickableDisabled() {
    TickableBehaviour::OnTickableDisabled();
    if (!listening) return;
    listening = false;
    auto& bus = EventManager::Instance();
    bus.RemoveListener(this, &TrainHeadSkill::OnAttackBonusUpdate);
    bus.RemoveListener(this, &TrainHeadSkill::OnBoosterStatusChange);
    bus.RemoveListener(this, &TrainHeadSkill::OnSkillNodeChanged);
}

void TrainHeadSkill::OnAttackBonusUpdate(AttackBonusUpdateEvent&) {
    CalculateRealDamage();
}

void TrainHeadSkill::OnBoosterStatusChange(BoosterStatusChange& e) {
    if (e.BoosterType == BoosterType::BonusAttack) CalculateRealDamage();
}

void TrainHeadSkill::OnSkillNodeChanged(OnSkillNodeChange& e) {
    if (e.bonusStatsType == BonusStatsType::Attack) CalculateRealDamage();
}

}  // namespace rh
