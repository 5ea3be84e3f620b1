// The 2D projectile: what sets it apart from the 3D one (the plane it flies on, no ground rule, no
// re-targeting, a wider bounce search, no battle reset) and its explosion's tag test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleEvents.h"
#include "battle/IDamageDealer.h"
#include "battle/IDamageable.h"
#include "battle/Projectile2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/world/Collider2D.h"
#include "framework/tick/TickManager.h"

namespace rh {
namespace {

constexpr int ENEMY = 6;
constexpr int GROUND = 8;
constexpr int SHOTS = 9;
constexpr float FRAME = 0.02f;

class Target2D : public Component, public IDamageable {
public:
    void TakeDamage(const BigInteger& damage, IDamageDealer*) override {
        ++hits;
        taken += damage;
    }
    rh::Transform* TargetPoint() override { return &transform(); }
    bool IsDead() const override { return dead; }
    BigInteger GetHp() const override { return BigInteger(100) - taken; }
    rh::Transform& Transform() override { return transform(); }

    int hits = 0;
    BigInteger taken;
    bool dead = false;
};

class Dealer2D : public Component, public IDamageDealer {
public:
    Vector3 AttackPoint() override { return transform().position(); }
    const std::string& TargetTag() const override { return tag; }
    int TargetLayerMask() const override { return LayerMask::Bit(ENEMY); }
    rh::Transform& Transform() override { return transform(); }
    std::string tag = "Enemy";
};

class Projectile2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
        Physics2D::ResetSettings();
        GameObject::Create("TickManager")->AddComponent<TickManager>();
        dealer = GameObject::Create("Gun")->AddComponent<Dealer2D>();
    }
    void TearDown() override {
        engine.reset();
        Physics2D::ResetSettings();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(FRAME);
    }

    Target2D* Target(Vector3 at, const std::string& tag = "Enemy", int layer = ENEMY) {
        GameObject* go = GameObject::Create("Target");
        go->SetLayer(layer);
        go->SetTag(tag);
        go->transform().SetPosition(at);
        go->AddComponent<CircleCollider2D>()->radius = 0.4f;
        return go->AddComponent<Target2D>();
    }
    Projectile2D* Shot(Vector3 from, ProjectileMoveType type, IDamageable* target, Vector3 aim = {}) {
        GameObject* go = GameObject::Create("Shot2D");
        go->SetLayer(SHOTS);
        go->AddComponent<Rigidbody2D>();
        auto* trigger = go->AddComponent<CircleCollider2D>();
        trigger->radius = 0.1f;
        trigger->isTrigger = true;
        auto* shot = go->AddComponent<Projectile2D>();
        shot->speed = 10.0f;
        shot->liveTimeMax = 5.0f;
        shot->waitDestroyTime = 5.0f;  // it stays (not flying) for every test to look at it
        Frames(1);  // started and ticking, as a pooled shot is when it is handed out
        if (target) {
            shot->SetInfo(ProjectileInfo(type, dealer, from, target, BigInteger(7)));
        } else {
            shot->SetInfo(ProjectileInfo(type, dealer, from, aim, BigInteger(7)));
        }
        return shot;
    }

    std::unique_ptr<Engine> engine;
    Dealer2D* dealer = nullptr;
};

TEST_F(Projectile2DTest, FliesOnThePlaneThroughGroundAndBattleResetsAndHitsItsTarget) {
    Target2D* target = Target({0, 6, 0});
    // Scenery on the ground layer across its way: the 2D shot has no ground rule and flies through.
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(GROUND);
    ground->transform().SetPosition({0, 3, 0});
    ground->AddComponent<BoxCollider2D>()->size = {4, 0.5f};
    Projectile2D* shot = Shot({0, 0, 0}, ProjectileMoveType::Straight, target);
    // Its heading is its right axis, up the screen.
    EXPECT_NEAR(Vector3::Dot(shot->transform().right(), Vector3::up()), 1.0f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(shot->transform().position().y, 10.0f * FRAME, 1e-4f);
    EXPECT_EQ(shot->GetId(), TickGroupKey<Projectile2D>());

    Frames(20);  // past the ground at y = 3
    EXPECT_TRUE(shot->isFlying);
    ResetBattleEvent reset;
    reset.Trigger();  // a 2D shot does not listen
    EXPECT_TRUE(shot->isFlying);
    Frames(15);
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(target->taken, BigInteger(7));
    EXPECT_FALSE(shot->isFlying);
}

TEST_F(Projectile2DTest, AHomingShotThatLosesItsTargetFliesOnStraightWithoutLookingOrLogging) {
    Target2D* target = Target({8, 0, 0});
    Target2D* other = Target({2, 1, 0});  // near its way: a 3D missile set to re-target would pick it
    Projectile2D* shot = Shot({0, 0, 0}, ProjectileMoveType::Traceable, target);
    shot->projectileInfo->autoFindTarget = true;
    shot->projectileInfo->findTargetRange = 5.0f;
    Frames(2);
    target->dead = true;
    const Vector3 heading = shot->moveControl.moveDirection;
    LogCapture log;
    Frames(3);
    EXPECT_EQ(shot->projectileInfo->target.Get(), nullptr);
    EXPECT_EQ(shot->moveControl.moveDirection, heading);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Traceable cannot find target"));
    EXPECT_EQ(other->hits, 0);
}

TEST_F(Projectile2DTest, ABounceReachesATargetTwentyUnitsAway) {
    // 20 units is beyond the 3D bounce search (10) and within the 2D one (25).
    Target2D* first = Target({0, 4, 0});
    Target2D* second = Target({0, 24, 0});
    Projectile2D* shot = Shot({0, 0, 0}, ProjectileMoveType::Straight, first);
    shot->liveTimeMax = -1.0f;
    shot->SetBounce(1, BigInteger(3));
    shot->SetExplosion(0.5f, BigInteger(3));  // the bounce itself deals nothing; the blasts show each contact
    Frames(30);
    EXPECT_EQ(first->hits, 1);
    EXPECT_EQ(shot->projectileInfo->bounceCount, 0);
    EXPECT_EQ(shot->projectileInfo->target.Get(), second);
    Frames(120);
    EXPECT_EQ(second->hits, 1);
    EXPECT_FALSE(shot->isFlying);
}

TEST_F(Projectile2DTest, AnExplosionHurtsTheTargetLayerObjectsThatBearTheTargetTag) {
    struct Case {
        const char* what;
        std::string recordTag;
        std::string targetTag;
        int layer;
        bool hurt;
    };
    const Case cases[] = {
        {"tagged, on a target layer", "Enemy", "Enemy", ENEMY, true},
        {"another tag, on a target layer", "Enemy", "Untagged", ENEMY, false},
        {"tagged, on another layer", "Enemy", "Enemy", 2, false},
        {"a record without a tag: the layer decides", "", "Untagged", ENEMY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dealer->tag = c.recordTag;
        Target2D* touched = Target({0, 3, 0});
        Target2D* bystander = Target({1.0f, 3.2f, 0}, c.targetTag, c.layer);
        Projectile2D* shot = Shot({0, 0, 0}, ProjectileMoveType::Straight, touched);
        shot->SetExplosion(2.0f, BigInteger(5));
        Frames(20);
        EXPECT_EQ(bystander->hits, c.hurt ? 1 : 0);
        Destroy(touched->gameObject());
        Destroy(bystander->gameObject());
        Destroy(shot->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace rh
