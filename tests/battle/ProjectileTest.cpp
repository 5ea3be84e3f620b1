// Projectiles: the three ways of flying, the contact rule and the abilities, live time and battle resets,
// and the ranged dealer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/AgentRangerDamageDealer.h"
#include "battle/BattleFixture.h"
#include "battle/InstantProjectile3D.h"
#include "battle/Missile3D.h"
#include "engine/core/Log.h"

namespace rh {
namespace {

using test::BattleFixture;
using namespace battle_templates;

class ProjectileTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // Hits here are plain: no critical roll in the way of the figures.
        BonusStatCalculator::Current().bonusStatMultipliers[BonusStatsType::CriticalRate] =
            SerializedBigInteger(BigInteger(-1));
        gunObject->transform().SetPosition({0.0f, 1.0f, 0.0f});
    }

    // A zombie that stands where it is put (its graph is not started), with `hp` hit points; hits on it are
    // counted in `hitsOn`.
    Soldier* Standing(Vector3 at, const BigInteger& hp = 1000000) {
        Soldier* z = FastPoolExtension::Spawn<Soldier>(Resources::Load("Zombie_City_Normal1"), at, nullptr, 1);
        z->SetInfo(TeamType::Enemy, AgentInfo(*tables.enemyData->GetEnemyData(EnemyType::ZombieNormal1)));
        z->info.Hp.Value = hp;
        z->damageable->onTakeDamage.Add([this, z](IDamageDealer*, const BigInteger&) { ++hitsOn[z]; });
        Physics::SyncTransforms();
        return z;
    }
    int Hits(Soldier* z) { return hitsOn.count(z) ? hitsOn[z] : 0; }
    BigInteger Lost(Soldier* z, const BigInteger& from = 1000000) { return from - z->info.Hp.Value; }

    std::map<Soldier*, int> hitsOn;
};

// The ballistic rule: the flight time is the horizontal distance over the speed, the vertical speed makes up
// the height under gravity, and the direction is that velocity (not a unit vector).
TEST_F(ProjectileTest, CurvedShotVelocityReachesTheAimedPointAfterItsFlightTime) {
    struct Case {
        Vector3 start, end;
        float speed;
    };
    const Case cases[] = {
        {{0, 1, 0}, {10, 1, 0}, 10.0f},
        {{0, 1, 0}, {10, 1, 0}, 20.0f},  // twice as fast: half the time, a flatter arc
        {{2, 3, -4}, {-6, 0.5f, 8}, 12.0f},
        {{0, 0, 0}, {0, 5, 0}, 10.0f},  // straight above: timed by the height
        {{0, 5, 0}, {0, 0, 0}, 10.0f},  // straight below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " to " + std::to_string(c.end.x) + "," + std::to_string(c.end.y));
        ProjectileMove3D move;
        move.speed = c.speed;
        const Vector3 velocity = move.CalculateDirectionCurMove(c.start, c.end);
        Vector3 h = c.end - c.start;
        h.y = 0.0f;
        const float dy = c.end.y - c.start.y;
        const float t = h.Magnitude() > 0.0f ? h.Magnitude() / c.speed : std::fabs(dy) / c.speed;
        ASSERT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
        if (h.Magnitude() > 0.0f) {
            EXPECT_NEAR(velocity.x, h.x / t, 1e-3f);
            EXPECT_NEAR(velocity.z, h.z / t, 1e-3f);
        }
        EXPECT_NEAR(velocity.y, (dy + 5.0f * t * t) / t, 1e-3f);
        // Exactly on the parabola: start + v t + g t^2 / 2 is the aimed point.
        const Vector3 landed = c.start + velocity * t + Vector3(0, -5.0f * t * t, 0);
        EXPECT_NEAR((landed - c.end).Magnitude(), 0.0f, 1e-3f);
    }
    ProjectileMove3D slow, fast;
    slow.speed = 10.0f;
    fast.speed = 20.0f;
    EXPECT_GT(slow.CalculateDirectionCurMove({0, 1, 0}, {10, 1, 0}).y,
              fast.CalculateDirectionCurMove({0, 1, 0}, {10, 1, 0}).y);
    // The start itself: no velocity, nothing divided by zero.
    EXPECT_EQ(slow.CalculateDirectionCurMove({1, 2, 3}, {1, 2, 3}), Vector3());
    // A template without speed cannot time a curve: it drops, with a warning.
    LogCapture log;
    ProjectileMove3D still;
    EXPECT_EQ(still.CalculateDirectionCurMove({0, 1, 0}, {10, 1, 0}), Vector3());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
}

TEST_F(ProjectileTest, CurvedShellFlightLandsOnItsTargetAndAShotStraightUpComesBackDown) {
    Soldier* target = Standing({12, 0, 0});
    gunObject->transform().SetPosition({0, 1, 0});
    Projectile3D* shell = gun->Fire(target->damageable, 100, CANNON_SHELL, ProjectileMoveType::Curve);
    ASSERT_NE(shell, nullptr);
    float peak = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            peak = std::max(peak, shell->transform().position().y);
            return Hits(target) > 0;
        },
        3.0f));
    EXPECT_GT(peak, 1.5f);  // it arced (its apex is 0.8 above the line of sight)
    EXPECT_EQ(Lost(target), 100);

    // Aimed straight up: it passes its point after |height| / speed seconds, then falls back to the ground,
    // where it ends.
    gunObject->transform().SetPosition({-8, 0.5f, -8});
    const Vector3 aimed{-8, 6, -8};
    Projectile3D* up = gun->FireAt(aimed, 100, CANNON_SHELL, ProjectileMoveType::Curve);
    ASSERT_NE(up, nullptr);
    const float flightTime = 5.5f / up->speed;
    float firstPassedAt = -1.0f;
    float elapsed = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (firstPassedAt < 0.0f && Vector3::Distance(up->transform().position(), aimed) < 0.4f)
                firstPassedAt = elapsed;
            elapsed += FRAME;
            return !up->isFlying;
        },
        5.0f));
    EXPECT_NEAR(firstPassedAt, flightTime, 2 * FRAME);
    EXPECT_LT(up->transform().position().y, 0.5f);
}

TEST_F(ProjectileTest, StraightShotMovesItsSpeedEachStepAndAimsAtThePointWhenTheTargetIsAtItsStart) {
    Projectile3D* shot = gun->FireAt({0, 1, 30}, 1);
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(Vector3::Dot(shot->transform().forward(), Vector3::forward()), 1.0f, 1e-5f);
    const Vector3 before = shot->transform().position();
    Frame();
    EXPECT_NEAR(shot->transform().position().z - before.z, shot->speed * FRAME, 1e-4f);

    // A target whose target point is the start itself gives no direction: the shot flies at its point.
    Soldier* z = Standing({20, 0, 20});
    ProjectileInfo info(ProjectileMoveType::Straight, gun, z->damageable->TargetPoint()->position(), z->damageable,
                        BigInteger(1));
    info.targetPos = info.startPos + Vector3(1, 0, 0);
    Projectile3D* second = FastPoolExtension::Spawn<Projectile3D>(Resources::Load(BULLET), {}, nullptr, 1);
    second->SetInfo(info);
    EXPECT_NEAR(second->MoveControl().moveDirection.x, 1.0f, 1e-5f);
}

TEST_F(ProjectileTest, HomingShotBlendsTowardsItsTargetAndLooksForANewOneWhenItIsGone) {
    Soldier* z = Standing({10, 0, 0});
    Projectile3D* orb = gun->FireAt({0, 1, 10}, 1, TESLA_ORB, ProjectileMoveType::Traceable);
    orb->projectileInfo->target = z->damageable;
    const Vector3 d0 = orb->MoveControl().moveDirection;
    const Vector3 p0 = orb->transform().position();
    Frame();
    // dir += (wanted - dir) * clamp(5 dt): a blend, not re-normalised.
    const Vector3 wanted = (z->damageable->TargetPoint()->position() - p0).Normalized();
    const Vector3 expected = d0 + (wanted - d0) * (5.0f * FRAME);
    EXPECT_NEAR((orb->MoveControl().moveDirection - expected).Magnitude(), 0.0f, 1e-4f);
    EXPECT_LT(orb->MoveControl().moveDirection.Magnitude(), 1.0f);

    // Lost target without re-targeting: logged each step, flies on straight.
    LogCapture log;
    z->damageable->TakeDamage(BigInteger(10000000), gun);
    ASSERT_TRUE(z->damageable->IsDead());
    const Vector3 d1 = orb->MoveControl().moveDirection;
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Info, "Traceable cannot find target"), 3);
    EXPECT_EQ(orb->MoveControl().moveDirection, d1);
    EXPECT_EQ(orb->projectileInfo->target.Get(), nullptr);

    // With re-targeting it picks a living target within its range around the way down.
    Soldier* dead = Standing(orb->transform().position() + Vector3(1, -1, 0), 1);
    dead->damageable->TakeDamage(5, gun);
    Soldier* alive = Standing(orb->transform().position() + Vector3(-2, -1, 0));
    orb->SetAutoFindTarget(true);
    Frame();
    EXPECT_EQ(orb->projectileInfo->target.Get(), static_cast<IDamageable*>(alive->damageable));
}

TEST_F(ProjectileTest, MissileFliesStraightForStrictlyLongerThanItsStraightTimeThenHomes) {
    Projectile3D* shot = gun->FireAt({0, 1, 40}, 1, HOMING_MISSILE, ProjectileMoveType::Curve);
    auto* missile = dynamic_cast<Missile3D*>(shot);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->projectileInfo->moveType, ProjectileMoveType::Straight);
    EXPECT_EQ(missile->projectileInfo->autoFindTarget, missile->autoFindTarget);
    missile->moveStraightTime = 2 * Time::fixedDeltaTime();
    Frames(2);
    EXPECT_TRUE(missile->isMoveStraight);  // exactly the straight time: one more straight step
    EXPECT_EQ(missile->projectileInfo->moveType, ProjectileMoveType::Straight);
    Frame();
    EXPECT_FALSE(missile->isMoveStraight);
    EXPECT_EQ(missile->projectileInfo->moveType, ProjectileMoveType::Traceable);
}

// The contact rule by ability: who is hurt, whether the shot ends, where the hit effect plays.
TEST_F(ProjectileTest, ContactRuleByAbility) {
    struct Case {
        const char* name;
        int abilities;   // ProjectileAbilityType bits
        int hurtNear;    // hits on the touched zombie
        int hurtBeside;  // hits on a zombie 1 unit beside it
        bool ends;
    };
    const Case cases[] = {
        {"normal", 0, 1, 0, true},
        {"exploding", 1, 1, 1, true},
        {"piercing", 2, 0, 0, false},
        {"piercing exploding", 3, 1, 1, false},
        {"bouncing without a next target in reach", 4, 0, 0, true},
    };
    // Each case far from the others, out of the reach of a bounce.
    float z = -75.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 25.0f;
        gunObject->transform().SetPosition({-10, 1, z});
        Soldier* near = Standing({0, 0, z});
        Soldier* beside = Standing({0.5f, 0, z + 1.0f});
        if (c.abilities & 4) beside->transform().SetPosition({0, 0, z + 30});  // out of bounce reach
        Physics::SyncTransforms();
        Projectile3D* shot = gun->FireAt({10, 1, z}, 50);
        int effects = 0;
        const int id = shot->onHit.Add([&](Vector3) { ++effects; });
        if (c.abilities & 1) shot->SetExplosion(1.6f, 50);
        if (c.abilities & 2) shot->SetPierce();
        if (c.abilities & 4) shot->SetBounce(3, 50);
        Seconds(0.5f);
        EXPECT_EQ(Hits(near), c.hurtNear);
        EXPECT_EQ(Hits(beside), c.hurtBeside);
        EXPECT_EQ(!shot->isFlying, c.ends);
        EXPECT_GE(effects, 1);
        shot->onHit.Remove(id);
        Seconds(0.5f);
    }
}

TEST_F(ProjectileTest, GroundContactEndsTheShotAndOnlyAnExplodingOneHurtsThere) {
    for (bool exploding : {false, true}) {
        SCOPED_TRACE(exploding ? "exploding" : "normal");
        const float x = exploding ? 8.0f : -8.0f;
        Soldier* z = Standing({x + 1.0f, 0, 5});
        gunObject->transform().SetPosition({x, 3, 0});
        Projectile3D* shot = gun->FireAt({x, -1, 5}, 40);
        if (exploding) shot->SetExplosion(2.0f, 40);
        ASSERT_TRUE(RunUntil([&] { return !shot->isFlying; }, 1.0f));
        EXPECT_LT(shot->transform().position().y, 0.5f);
        EXPECT_EQ(Hits(z), exploding ? 1 : 0);
    }
}

TEST_F(ProjectileTest, ATargetLayerColliderWithoutDamageableEndsTheShotAndOtherLayersAreIgnored) {
    GameObject* dummy = GameObject::Create("Dummy");
    dummy->SetLayer(ENEMY_LAYER);
    dummy->transform().SetPosition({0, 1, 6});
    dummy->AddComponent<SphereCollider>()->radius = 0.5f;
    GameObject* post = GameObject::Create("Post");
    post->SetLayer(BARRIER_LAYER);
    post->transform().SetPosition({0, 1, 3});
    post->AddComponent<SphereCollider>()->radius = 0.5f;
    Physics::SyncTransforms();
    Projectile3D* shot = gun->FireAt({0, 1, 20}, 40);
    int effects = 0;
    shot->onHit.Add([&](Vector3) { ++effects; });
    ASSERT_TRUE(RunUntil([&] { return !shot->isFlying; }, 1.0f));
    EXPECT_NEAR(shot->transform().position().z, 6.0f, 1.0f);  // passed the post, stopped at the dummy
    EXPECT_EQ(effects, 1);
}

TEST_F(ProjectileTest, BouncingShotTouchesOneTargetMoreThanItsBounces) {
    Soldier* a = Standing({0, 0, 6});
    Soldier* b = Standing({4, 0, 6});
    Soldier* c = Standing({2, 0, 9});
    Projectile3D* shot = gun->FireAt({0, 1, 20}, 10);
    shot->SetBounce(6, 10);
    shot->SetExplosion(0.5f, 10);
    int contacts = 0;
    shot->onHit.Add([&](Vector3) { ++contacts; });
    ASSERT_TRUE(RunUntil([&] { return !shot->isFlying; }, 5.0f));
    EXPECT_EQ(contacts, 7);
    EXPECT_EQ(Hits(a) + Hits(b) + Hits(c), 7);
    EXPECT_EQ(shot->projectileInfo ? shot->projectileInfo->bounceCount : 0, 0);
}

TEST_F(ProjectileTest, AnExplosionHurtsAtMost32OfTheTargetsInItsRadius) {
    std::vector<Soldier*> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(Standing({(i % 8) * 0.5f - 2.0f, 0, 6.0f + (i / 8) * 0.5f}));
    Projectile3D* shot = gun->FireAt({0, 1, 20}, 10);
    shot->SetExplosion(6.0f, 10);
    ASSERT_TRUE(RunUntil([&] { return !shot->isFlying; }, 1.0f));
    int hurt = 0;
    for (Soldier* s : crowd)
        hurt += Hits(s);
    EXPECT_EQ(hurt, 32);
}

TEST_F(ProjectileTest, AbilitiesSetBeforeTheRecordDoNotLast) {
    Projectile3D* shot = FastPoolExtension::Spawn<Projectile3D>(Resources::Load(BULLET), {}, nullptr, 1);
    shot->SetExplosion(3.0f, 99);
    shot->SetPierce();
    shot->SetInfo(ProjectileInfo(ProjectileMoveType::Straight, gun, {0, 1, 0}, Vector3(0, 1, 10), BigInteger(5)));
    EXPECT_EQ(shot->projectileAbility, 0);
    EXPECT_EQ(shot->projectileInfo->damage, 5);
    EXPECT_EQ(shot->projectileInfo->explodeRadius, 0.0f);
    EXPECT_EQ(shot->projectileInfo->targetLayerMask, 1 << ENEMY_LAYER);
    EXPECT_EQ(shot->projectileInfo->targetTag, "Enemy");
    EXPECT_EQ(shot->projectileInfo->findTargetRange, 5.0f);
}

TEST_F(ProjectileTest, LiveTimeEndsAFlightUnlessItIsNegative) {
    Projectile3D* limited = gun->FireAt({0, 30, 0}, 1);
    limited->SetLiveTime(0.3f);
    Projectile3D* unlimited = gun->FireAt({0, 30, 0.1f}, 1);
    unlimited->SetLiveTime(-1.0f);
    Seconds(0.28f);
    EXPECT_TRUE(limited->isFlying);
    Seconds(0.04f);
    EXPECT_FALSE(limited->gameObject()->activeSelf());
    EXPECT_TRUE(limited->Pool()->IsCached(limited->gameObject()));
    Seconds(10.0f);
    EXPECT_TRUE(unlimited->isFlying);
}

TEST_F(ProjectileTest, BattleResetTakesBackEveryShotInFlightOrWaitingAtOnce) {
    Soldier* z = Standing({0, 0, 4});
    Projectile3D* waiting = gun->FireAt({0, 1, 20}, 1);
    waiting->waitDestroyTime = 5.0f;
    Projectile3D* flying = gun->FireAt({20, 1, 0}, 1);
    ASSERT_TRUE(RunUntil([&] { return Hits(z) == 1; }, 1.0f));
    EXPECT_TRUE(waiting->gameObject()->activeSelf());
    ResetBattleEvent reset;
    reset.Trigger();
    EXPECT_FALSE(waiting->gameObject()->activeSelf());
    EXPECT_FALSE(flying->gameObject()->activeSelf());
    EXPECT_FALSE(waiting->projectileInfo.has_value());
    // The end sequence was stopped: nothing returns the shot twice later.
    LogCapture log;
    Seconds(6.0f);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

// Every enabled shot hears the reset through one listener: shots fired after a reset hear the next one, and
// a shot destroyed outright (not returned to its pool) is no longer among them.
TEST_F(ProjectileTest, EachResetReachesTheShotsEnabledThenAndNoOthers) {
    ResetBattleEvent reset;
    reset.Trigger();
    EXPECT_TRUE(Projectile3D::Live().empty());
    Projectile3D* kept = gun->FireAt({0, 1, 20}, 1);
    Projectile3D* destroyed = gun->FireAt({5, 1, 20}, 1);
    EXPECT_EQ(Projectile3D::Live().size(), 2u);
    DestroyImmediate(destroyed->gameObject());
    ASSERT_EQ(Projectile3D::Live().size(), 1u);
    EXPECT_EQ(Projectile3D::Live()[0], kept);
    reset.Trigger();
    EXPECT_FALSE(kept->gameObject()->activeSelf());
    EXPECT_TRUE(Projectile3D::Live().empty());
    Projectile3D* later = gun->FireAt({0, 1, 20}, 1);
    reset.Trigger();
    EXPECT_FALSE(later->gameObject()->activeSelf());
}

// A gun taken away (a merged wagon) while its shot is in flight: the shot still hits, with no dealer.
TEST_F(ProjectileTest, AShotOutlivesTheGunThatFiredIt) {
    Soldier* z = Standing({0, 0, 8});
    IDamageDealer* reportedDealer = gun;
    z->damageable->onTakeDamage.Add([&](IDamageDealer* by, const BigInteger&) { reportedDealer = by; });
    Projectile3D* shot = gun->Fire(z->damageable, 7);
    Destroy(gunObject);
    Frame();
    ASSERT_TRUE(RunUntil([&] { return Hits(z) == 1; }, 1.0f));
    EXPECT_EQ(reportedDealer, nullptr);
    EXPECT_EQ(Lost(z), 7);
    EXPECT_EQ(shot->projectileInfo ? shot->projectileInfo->damageDealer.Get() : nullptr, nullptr);
}

TEST_F(ProjectileTest, RangedDealerShootsAtItsTargetOrAtAPointTenToNineteenUnitsAwayOnBothAxes) {
    Soldier* ranger = SpawnZombie("Zombie_City_Ranger1", EnemyType::ZombieRanger1, 5);
    auto* dealer = dynamic_cast<AgentRangerDamageDealer*>(ranger->damageDealer);
    ASSERT_NE(dealer, nullptr);
    ranger->info.Damage = 3;
    int reports = 0;
    dealer->onDealDamage.Add([&](IDamageable*, const BigInteger& d) { reports += d == 3 ? 1 : 0; });
    for (int i = 0; i < 30; ++i) {
        Projectile3D* shot = dealer->ShootProjectile(nullptr);
        ASSERT_NE(shot, nullptr);
        const Vector3 offset = shot->projectileInfo->targetPos - dealer->AttackPoint();
        EXPECT_NEAR(offset.y, 0.0f, 1e-4f);
        for (float axis : {offset.x, offset.z}) {
            EXPECT_GE(axis, 10.0f - 1e-3f);
            EXPECT_LE(axis, 19.0f + 1e-3f);
            EXPECT_NEAR(axis, std::round(axis), 1e-3f);  // whole units
        }
        EXPECT_EQ(shot->projectileInfo->targetLayerMask, 1 << ALLY_LAYER);
    }
    Soldier* ally = Standing({0, 0, 0});
    ranger->SetTargetEnemy(ally->damageable);
    dealer->DealDamage();
    EXPECT_EQ(reports, 1);
}

TEST_F(ProjectileTest, InstantShotAppearsAtItsTargetAndHitsWhereItStands) {
    Prefab instantPrefab("Instant", [](GameObject& go) {
        go.SetLayer(PROJECTILE_LAYER);
        go.AddComponent<Rigidbody>();
        auto* trigger = go.AddComponent<SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.3f;
        go.AddComponent<InstantProjectile3D>()->speed = 0.0f;
    });
    Soldier* z = Standing({3, 0, 9});
    auto* shot = FastPoolExtension::Spawn<Projectile3D>(&instantPrefab, gun->AttackPoint(), nullptr, 1);
    shot->SetInfo(ProjectileInfo(ProjectileMoveType::Straight, gun, gun->AttackPoint(), z->damageable, BigInteger(8)));
    EXPECT_EQ(shot->transform().position(), z->damageable->TargetPoint()->position());
    EXPECT_NEAR(shot->transform().up().y, 1.0f, 1e-5f);
    Frame();
    EXPECT_EQ(Lost(z), 8);

    auto* untargeted = FastPoolExtension::Spawn<Projectile3D>(&instantPrefab, gun->AttackPoint(), nullptr, 1);
    untargeted->SetInfo(
        ProjectileInfo(ProjectileMoveType::Straight, gun, Vector3(0, 1, 0), Vector3(0, 1, -20), BigInteger(8)));
    EXPECT_NEAR((untargeted->transform().position() - Vector3(0, 1, -5)).Magnitude(), 0.0f, 1e-4f);
    ResetBattleEvent reset;
    reset.Trigger();
}

}  // namespace
}  // namespace rh
