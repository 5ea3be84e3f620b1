// The train's weapons one by one: how a gun picks its target, what its shots carry, the laser's burn on
// both sides, the flame's burst cycle and the dragon head's orbs.
#include <gtest/gtest.h>

#include "battle/AgentDamageable.h"
#include "battle/train/DragonBall.h"
#include "battle/train/DragonHeadSkill.h"
#include "battle/train/FlameGun.h"
#include "battle/train/LaserBeam.h"
#include "battle/train/LaserGun.h"
#include "battle/train/TrainFixture.h"

namespace rh {
namespace {

using test::TrainFixture;
using namespace battle_templates;

class TrainWeaponTest : public TrainFixture {
protected:
    // A gun of `templateName` with wagon row `level`, standing at `at` and facing +z (left is -x).
    template <class G = Gun>
    G* MakeGun(const char* templateName, int level, bool attackLeft, Vector3 at = {0.0f, 1.0f, 0.0f}) {
        // The side test stands on the wagon, which faces along the track while the gun turns.
        GameObject* car = GameObject::Create("Wagon");
        car->transform().SetPosition(at);
        Wagon* wagon = car->AddComponent<Wagon>();
        G* g = FastPoolExtension::Spawn<G>(Resources::Load(templateName), at, nullptr, 1);
        g->transform().SetForward(Vector3::forward());
        g->SetInfo(wagon, level, *wagonTable->CloneWagonData(level), false, true, attackLeft);
        return g;
    }
    // A standing zombie (no graph) at `at`.
    Soldier* ZombieAt(Vector3 at, bool boss = false) {
        Soldier* z = FastPoolExtension::Spawn<Soldier>(Resources::Load(boss ? "Boss_City_1" : "Zombie_City_Normal1"),
                                                       at, nullptr, 1);
        z->SetInfo(TeamType::Enemy, AgentInfo(*tables.enemyData->GetEnemyData(EnemyType::ZombieNormal1)));
        z->info.Hp.Value = BigInteger(1000000);
        if (boss) z->gameObject()->SetTag(AgentDamageable::BOSS_TAG);
        Physics::SyncTransforms();
        return z;
    }
    std::vector<ITickable*> Projectiles() const {
        const auto& groups = TickManager::Current()->TickableDict();
        auto it = groups.find(TickGroupKey<Projectile3D>());
        return it == groups.end() ? std::vector<ITickable*>{}
                                  : std::vector<ITickable*>(it->second.begin(), it->second.end());
    }
};

// Far from the map's track and barrier, so that only the zombies placed here are in range.
const Vector3 FIELD{-60.0f, 0.0f, -60.0f};

TEST_F(TrainWeaponTest, GunTakesABossAnywhereElseTheFirstZombieOnItsSide) {
    Gun* leftGun = MakeGun("Gun_MachineGun", 1, true, FIELD);
    Gun* rightGun = MakeGun("Gun_MachineGun", 1, false, FIELD);
    Soldier* left = ZombieAt(FIELD + Vector3(-4, 0, 1));
    Soldier* right = ZombieAt(FIELD + Vector3(3, 0, 1));
    leftGun->FindTarget();
    rightGun->FindTarget();
    EXPECT_EQ(leftGun->target(), left->damageable);
    EXPECT_EQ(rightGun->target(), right->damageable);

    // Only the wrong side in range: the target is dropped.
    left->gameObject()->transform().SetPosition(FIELD + Vector3(-40, 0, 0));
    Physics::SyncTransforms();
    leftGun->FindTarget();
    EXPECT_EQ(leftGun->target(), nullptr);
    // A boss on the far side wins over a zombie on the gun's side.
    left->gameObject()->transform().SetPosition(FIELD + Vector3(-2, 0, 0));
    Soldier* boss = ZombieAt(FIELD + Vector3(5, 0, 0), true);
    leftGun->FindTarget();
    EXPECT_EQ(leftGun->target(), boss->damageable);
    // Nothing in range at all: the old target stays.
    for (Soldier* s : {left, right, boss})
        s->gameObject()->transform().SetPosition(FIELD + Vector3(0, 0, 60));
    Physics::SyncTransforms();
    leftGun->FindTarget();
    EXPECT_EQ(leftGun->target(), boss->damageable);
}

TEST_F(TrainWeaponTest, ShotsCarryTheRowsAbilitiesAsWholeValues) {
    Soldier* z = ZombieAt(FIELD + Vector3(-4, 0, 1));
    struct Case {
        ProjectileAbilityType ability;
        DamageType damage;
        int expected;
    };
    const int explode = static_cast<int>(ProjectileAbilityType::Exploding);
    const std::vector<Case> cases = {
        {ProjectileAbilityType::Normal, DamageType::Single, 0},
        {ProjectileAbilityType::Exploding, DamageType::Single, explode},
        {ProjectileAbilityType::Piercing, DamageType::Single, static_cast<int>(ProjectileAbilityType::Piercing)},
        {ProjectileAbilityType::Bouncing, DamageType::Aoe, static_cast<int>(ProjectileAbilityType::Bouncing) | explode},
        {static_cast<ProjectileAbilityType>(3), DamageType::Single, 0},
    };
    for (GameMode mode : {GameMode::Normal, GameMode::BossHunt}) {
        context.mode = mode;
        for (const Case& c : cases) {
            Gun* g = MakeGun("Gun_MachineGun", 1, true, FIELD);
            g->info.SpecialAbility = c.ability;
            g->info.DamageType = c.damage;
            g->FindTarget();
            g->DealDamage();
            auto* shot = dynamic_cast<Projectile3D*>(Projectiles().back());
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->projectileAbility, c.expected) << static_cast<int>(c.ability);
            EXPECT_EQ(shot->projectileInfo->moveType,
                      mode == GameMode::BossHunt ? ProjectileMoveType::Traceable : g->info.ProjectileMove);
            EXPECT_EQ(shot->projectileInfo->target.Get(), z->damageable);
            EXPECT_EQ(shot->projectileInfo->damage, g->realDamage);
        }
    }
}

TEST_F(TrainWeaponTest, PlainGunFiresAtOnceAtItsFirstTargetAfterWaiting) {
    Gun* g = MakeGun("Gun_MachineGun", 1, true, FIELD);
    Frames(100);  // two seconds with nothing in range: the timer keeps growing
    EXPECT_TRUE(Projectiles().empty());
    ZombieAt(FIELD + Vector3(-4, 0, 1));
    Frame();
    EXPECT_EQ(Projectiles().size(), 1u);
    EXPECT_EQ(g->shootTimer, 0.0f);
}

TEST_F(TrainWeaponTest, LaserBurnsBothSidesButAimsAtItsSide) {
    auto* laser = MakeGun<LaserGun>(LASER_GUN, 1, true, FIELD);
    laser->info.ProjectilePrefab = LASER_BEAM;
    laser->SetInfo(laser->wagon, 1, laser->info, false, true, true);
    ASSERT_NE(laser->laserBeam, nullptr);
    Soldier* left = ZombieAt(FIELD + Vector3(-4, 0, 1));
    Soldier* right = ZombieAt(FIELD + Vector3(3, 0, 1));
    const BigInteger full = left->damageable->GetHp();
    Seconds(1.5f);
    EXPECT_EQ(laser->target(), left->damageable);
    EXPECT_EQ(laser->laserBeam->endPoint(), left->damageable->TargetPoint());
    EXPECT_TRUE(laser->laserBeam->beam.visible);
    EXPECT_LT(left->damageable->GetHp(), full);
    EXPECT_LT(right->damageable->GetHp(), full);
    // Held fire: the beam goes out and the timer starts over.
    laser->SetFire(false);
    Frames(2);
    EXPECT_EQ(laser->laserBeam->endPoint(), nullptr);
    EXPECT_FALSE(laser->laserBeam->beam.visible);
    EXPECT_EQ(laser->shootTimer, 0.0f);
}

// Shared by the laser gun and the laser robot.
TEST_F(TrainWeaponTest, ABeamShotIsDueOnceItsIntervalHasPassedOnATargetAndItsTimerStartsOverWithout) {
    IDamageable* target = ZombieAt(FIELD)->damageable;
    float timer = 0.0f;
    EXPECT_FALSE(LaserBeam::Track(nullptr, target, timer, 0.5f, 0.25f));
    EXPECT_FALSE(LaserBeam::Track(nullptr, target, timer, 0.5f, 0.25f)) << "due only past the interval";
    EXPECT_TRUE(LaserBeam::Track(nullptr, target, timer, 0.5f, 0.25f));
    EXPECT_EQ(timer, 0.0f);
    EXPECT_FALSE(LaserBeam::Track(nullptr, target, timer, 0.5f, 0.4f));
    EXPECT_FALSE(LaserBeam::Track(nullptr, nullptr, timer, 0.5f, 0.4f));
    EXPECT_EQ(timer, 0.0f);
}

TEST_F(TrainWeaponTest, FlameGunBurnsInBurstsWithNothingInRange) {
    auto* flame = MakeGun<FlameGun>(FLAME_GUN, 1, true, FIELD);
    flame->info.MuzzlePrefab = FLAME_BURST;
    flame->SetInfo(flame->wagon, 1, flame->info, false, true, true);
    EXPECT_TRUE(flame->isCooldown);
    EXPECT_FALSE(flame->FireBoxOn());
    // After one interval (1 s) a flame is thrown; the box comes on 0.1 s later and burns for the duration.
    Seconds(1.06f);
    EXPECT_FALSE(flame->isCooldown);
    EXPECT_NE(flame->flameParticle, nullptr);
    EXPECT_FALSE(flame->FireBoxOn());
    Seconds(0.12f);
    EXPECT_TRUE(flame->FireBoxOn());
    // It faces its side while it has nothing to aim at.
    EXPECT_NEAR(Vector3::Dot(flame->transform().forward(), Vector3::left()), 1.0f, 1e-3f);
    Seconds(flame->flameDuration);
    EXPECT_TRUE(flame->isCooldown);
    EXPECT_FALSE(flame->FireBoxOn());
    // A zombie walking into the burning box is hurt once per entry.
    Soldier* z = ZombieAt(FIELD + Vector3(-30, 0, 0));
    const BigInteger full = z->damageable->GetHp();
    ASSERT_TRUE(RunUntil([&] { return flame->FireBoxOn(); }, 2.0f));
    z->gameObject()->transform().SetPosition(
        flame->flameCollider->transform().TransformPoint(flame->flameCollider->center));
    Frames(3);
    const BigInteger afterEntry = z->damageable->GetHp();
    EXPECT_EQ(afterEntry, full - flame->realDamage);
    Frames(10);
    EXPECT_EQ(z->damageable->GetHp(), afterEntry);
}

TEST_F(TrainWeaponTest, DragonThrowsEveryOrbAtABossAndOneAtEachZombie) {
    heads->TrainHeads[1].skillData.ProjectileCount = 4;
    heads->TrainHeads[1].skillData.AttackRange = 6.0f;
    MakeTrain();
    train->SetPathPercent(0.0);
    train->SetTrainHead(2, true);
    auto* dragon = dynamic_cast<DragonHeadSkill*>(train->CurTrainHead->Skill);
    ASSERT_NE(dragon, nullptr);
    train->SetFire(true);
    ASSERT_TRUE(RunUntil([&] { return dragon->ParkedCount() == 4; }, 5.0f));
    // The ring: one at the centre, three round it.
    const Vector3 centre = dragon->ballParent->position();
    EXPECT_NEAR((dragon->ballPoints[0]->position() - centre).Magnitude(), 0.0f, 1e-3f);
    for (int k = 1; k < 4; ++k)
        EXPECT_NEAR((dragon->ballPoints[static_cast<size_t>(k)]->position() - centre).Magnitude(), dragon->ballDistance,
                    1e-3f);
    // Parked orbs outlive a battle reset.
    ResetBattleEvent().Trigger();
    EXPECT_EQ(dragon->ParkedCount(), 4);

    // Two zombies in range: one orb each. A boss: every parked orb.
    const Vector3 head = dragon->transform().position();
    Soldier* a = ZombieAt(head + Vector3(2, -head.y, 0));
    Soldier* b = ZombieAt(head + Vector3(-2, -head.y, 0));
    const int found = dragon->FindInRange();
    ASSERT_EQ(found, 2);
    dragon->CheckShootBall(found);
    EXPECT_EQ(dragon->ParkedCount(), 2);
    a->gameObject()->transform().SetPosition(FIELD);
    b->gameObject()->transform().SetPosition(FIELD + Vector3(0, 0, 5));
    ZombieAt(head + Vector3(2, -head.y, 0), true);
    dragon->CheckShootBall(dragon->FindInRange());
    EXPECT_EQ(dragon->ParkedCount(), 0);
}

}  // namespace
}  // namespace rh
