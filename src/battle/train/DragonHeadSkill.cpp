/*
 * Runs two timers over a fixed set of places, where balls and ballPointStatus share one index per
 * place. One timer fills empty places through CheckSpawnBalls and SpawnSingleProjectile, the other
 * throws parked orbs through CheckShootBall. SetInfo must run first, since it sizes both lists,
 * and ResetInfo destroys what is still parked.
 */
#include "battle/train/DragonHeadSkill.h"

#include <string>

#include "battle/train/DragonBall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/Animator.h"
#include "framework/pool/FastPoolExtension.h"

namespace rh {

using namespace train_combat;

void DragonHeadSkill::SetInfo(const TrainHeadSkillInfo& data, bool _isMoving, bool canFire) {
    TrainHeadSkill::SetInfo(data, _isMoving, canFire);
    spawnBallTimer = 0.0f;
    const int count = std::max(0, Data().ProjectileCount);
    if (ballParent) {
        // Points made earlier are reused and only the shortfall is created, so a repeated SetInfo
        // adds none for the same count.
        while (static_cast<int>(ballPoints.size()) < count) {
            const std::string name = "ballPoint_" + std::to_string(ballPoints.size());
            GameObject* copy = GameObject::Create(name, ballParent);
            if (!ballPoints.empty() && ballPoints.front())
                copy->transform().SetLocalRotation(ballPoints.front()->localRotation());
            ballPoints.push_back(&copy->transform());
        }
        const Vector3 centre = ballParent->position();
        if (count >= 1 && ballPoints[0]) ballPoints[0]->SetPosition(centre);
        // The centre orb is not part of the ring, hence count - 1. With 5 orbs the step is 360 / 4
        // = 90, which puts points 1 to 4 at 0, 90, 180 and 270 degrees. With one orb the loop does
        // not run, so nothing is divided by zero.
        for (int k = 1; k < count; ++k) {
            const float angle = 360.0f / static_cast<float>(count - 1) * static_cast<float>(k - 1);
            const Vector3 around = Quaternion::AngleAxis(angle, Vector3::up()) * ballParent->forward();
            ballPoints[static_cast<size_t>(k)]->SetPosition(centre + around * ballDistance);
        }
    }
    balls.assign(static_cast<size_t>(count), nullptr);
    ballPointStatus.assign(static_cast<size_t>(count), false);
    spinning = true;
}

void DragonHeadSkill::ResetInfo() {
    TrainHeadSkill::ResetInfo();
    // Parked orbs are exempt from battle resets, so they must be destroyed here, before the list
    // that holds them is cleared.
    for (DragonBall* ball : balls) {
        if (ball) ball->SelfDestroy();
    }
    spinning = false;
    balls.clear();
    ballPointStatus.clear();
}

int DragonHeadSkill::ParkedCount() const {
    int n = 0;
    for (size_t i = 0; i < balls.size(); ++i)
        n += ballPointStatus[i] && balls[i] ? 1 : 0;
    return n;
}

// The ring turns even while firing is forbidden. Neither timer restarts until its action succeeds:
// with no zombie in range the throw stays due and happens on the first update that finds one, and
// a full ring refills soon after a throw. At an interval of 2 seconds, refills are tried once more
// than 1 second has passed.
void DragonHeadSkill::OnTickableUpdated(float dt) {
    if (spinning && ballParent) ballParent->Rotate({0.0f, 360.0f / SPIN_SECONDS * dt, 0.0f});
    if (!HasSkill() || !CanFire) return;
    shootTimer += dt;
    if (shootTimer > shootInterval) {
        const int found = FindInRange();
        if (found >= 1) {
            shootTimer = 0.0f;
            CheckShootBall(found);
        }
    }
    spawnBallTimer += dt;
    if (spawnBallTimer > shootInterval * 0.5f && CheckSpawnBalls()) spawnBallTimer = 0.0f;
}

bool DragonHeadSkill::CheckSpawnBalls() {
    if (!CanFire) return false;
    bool anyEmpty = false;
    for (bool parked : ballPointStatus)
        anyEmpty = anyEmpty || !parked;
    if (!anyEmpty) return false;
    // True means that the attack was started, not that an orb is parked already: with an animator
    // only the trigger is set here.
    if (_animator) {
        _animator->SetTrigger("Attack");
    } else {
        DealDamage();
    }
    return true;
}

// Takes the first empty place and ignores the direction. The place is marked only once the orb
// exists, so a failed spawn leaves it empty for another try.
void DragonHeadSkill::SpawnSingleProjectile(Vector3, rh::Transform* point) {
    size_t slot = ballPointStatus.size();
    for (size_t i = 0; i < ballPointStatus.size(); ++i) {
        if (!ballPointStatus[i]) {
            slot = i;
            break;
        }
    }
    if (slot == ballPointStatus.size() || !point) return;
    auto* ball = FastPoolExtension::Spawn<DragonBall>(projectilePrefab, point->position(), nullptr, POOL_PRELOAD);
    if (!ball) return;
    ballPointStatus[slot] = true;
    balls[slot] = ball;
    // The parent comes before SetAttackPosition, whose glide uses local positions.
    ball->transform().SetParent(ballParent, true);
    ball->DestroyWhenBattleReset = false;
    ball->SetLiveTime(-1.0f);
    ball->SetAttackPosition(slot < ballPoints.size() ? ballPoints[slot] : nullptr);
}

void DragonHeadSkill::CheckShootBall(int found) {
    const TrainHeadSkillData& d = Data();
    // Targets are served in search order. With three orbs and a zombie, a boss and a zombie found,
    // the first gets one orb, the boss the other two and the last none.
    for (int i = 0; i < found; ++i) {
        Collider* col = targetcols[static_cast<size_t>(i)];
        IDamageable* target = DamageableOf(col);
        if (!target || target->IsDead()) continue;
        const bool boss = IsBoss(col);
        for (size_t j = 0; j < balls.size(); ++j) {
            DragonBall* ball = balls[j];
            if (!ballPointStatus[j] || !ball) continue;
            // Detached first, so that the spinning ring no longer carries the orb along in flight.
            ball->transform().SetParent(nullptr, true);
            ball->DestroyWhenBattleReset = true;
            ProjectileInfo info(ShotMoveType(projectileMove), this, ball->transform().position(), target, realDamage);
            info.SetFindTargetRange(d.AttackRange);
            ball->SetInfo(std::move(info));
            if (d.DmgType == DamageType::Aoe) ball->SetExplosion(d.AoeRange, realDamage);
            ball->SetLiveTime(THROWN_LIFE_TIME);
            ballPointStatus[j] = false;
            balls[j] = nullptr;
            if (!boss) break;
        }
    }
}

}  // namespace rh
