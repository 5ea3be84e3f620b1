// End to end in the headless engine: zombies spawned in the spawn band walk to the barrier, attack it on
// their timer, are shot down by a gun's projectiles, die, go back to their pool and pay their reward; a boss
// walks towards the train, stops at the barrier, shakes it with its blows and lingers after its death.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/ProgressBarSprite.h"
#include "battle/ZombieAnimationEvent.h"
#include "engine/core/Log.h"
#include "engine/world/Animator.h"
#include "framework/fsm/FsmBehaviour.h"

namespace rh {
namespace {

using test::BattleFixture;
using test::EventRecorder;
using namespace battle_templates;

// The east side of Map_1's track runs south along x = 12 from track point 4; its barrier stands at x = 15.5.
constexpr size_t EAST_SIDE = 4;
constexpr float EAST_BARRIER_X = 15.5f;

class BattleFlowTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        BonusStatCalculator::Current().bonusStatMultipliers[BonusStatsType::CriticalRate] =
            SerializedBigInteger(BigInteger(-1));
        gunObject->transform().SetPosition({12.0f, 1.0f, 0.0f});
    }
    void CountBlows(Soldier* s) {
        s->gameObject()->GetComponentInChildren<ZombieAnimationEvent>()->onDealDamage.Add([this, s] { ++blows[s]; });
    }
    bool Attacking(Soldier* s) const {
        const auto& state = s->fsmBehaviour->CurrentState();
        return state && state->name == "Attack";
    }
    // Fires a bullet at every living soldier each `interval` seconds until all are dead or time is up.
    bool ShootDown(const std::vector<Soldier*>& soldiers, const BigInteger& damage, float maxSeconds) {
        float sinceVolley = 1e9f;
        return RunUntil(
            [&] {
                bool allDead = true;
                for (Soldier* s : soldiers)
                    allDead = allDead && s->damageable->IsDead();
                if (!allDead && (sinceVolley += FRAME) >= 0.25f) {
                    sinceVolley = 0.0f;
                    for (Soldier* s : soldiers) {
                        if (!s->damageable->IsDead()) gun->Fire(s->damageable, damage);
                    }
                }
                return allDead;
            },
            maxSeconds);
    }
    std::map<Soldier*, int> blows;
};

TEST_F(BattleFlowTest, ZombiesWalkToTheBarrierAttackOnTheirTimerAndAreShotDownForTheirReward) {
    struct Spawn {
        const char* name;
        EnemyType type;
        float along;
    };
    const Spawn spawns[] = {
        {"Zombie_City_Small1", EnemyType::ZombieSmall1, 3.0f}, {"Zombie_City_Normal2", EnemyType::ZombieNormal2, 8.0f},
        {"Zombie_City_Fast1", EnemyType::ZombieFast1, 13.0f},  {"Zombie_City_Ranger1", EnemyType::ZombieRanger1, 18.0f},
        {"Zombie_City_Big1", EnemyType::ZombieBig1, 23.0f},
    };
    std::vector<Soldier*> zombies;
    BigInteger expectedGold;
    int expectedExp = 0;
    for (const Spawn& s : spawns) {
        Soldier* z = SpawnZombie(s.name, s.type, EAST_SIDE, 10.0f, false, s.along);
        ASSERT_NE(z, nullptr) << s.name;
        CountBlows(z);
        zombies.push_back(z);
        const RawEnemy& row = *tables.enemyData->GetEnemyData(s.type);
        expectedGold += row.BaseGold;
        expectedExp += row.Exp;
    }
    // The graph starts at the end of the spawn frame: nothing walks before the next one.
    const Vector3 spawnedAt = zombies[0]->transform().position();
    Frame();
    EXPECT_EQ(zombies[0]->fsmBehaviour->Status(), FsmStatus::Playing);

    ASSERT_TRUE(RunUntil(
        [&] {
            for (Soldier* z : zombies) {
                if (!Attacking(z)) return false;
            }
            return true;
        },
        12.0f));
    EXPECT_LT(zombies[0]->transform().position().x, spawnedAt.x - 3.0f);
    for (Soldier* z : zombies) {
        SCOPED_TRACE(z->gameObject()->name());
        const float x = z->transform().position().x;
        EXPECT_GT(x, EAST_BARRIER_X);                               // never through the barrier
        EXPECT_LE(x - EAST_BARRIER_X, z->info.AttackRange + 0.2f);  // stopped within reach of it
        EXPECT_TRUE(z->soldierAction->animator->GetBool("Attack"));
    }

    // Blows on the attack timer: one per 1 / AttackSpeed seconds.
    blows.clear();
    Seconds(6.0f);
    for (Soldier* z : zombies) {
        SCOPED_TRACE(z->gameObject()->name());
        EXPECT_NEAR(blows[z], z->info.AttackSpeed * 6.0f, 1.01f);
        EXPECT_GT(z->transform().position().x, EAST_BARRIER_X);
    }

    // The gun's bullets cross the barrier and bring every zombie down.
    EventRecorder<AgentDeadEvent> deaths;
    ASSERT_TRUE(ShootDown(zombies, 10, 20.0f));
    ASSERT_EQ(deaths.Count(), zombies.size());
    std::set<Agent*> dead;
    for (const AgentDeadEvent& e : deaths.events)
        dead.insert(e.deadAgent);
    for (Soldier* z : zombies) {
        SCOPED_TRACE(z->gameObject()->name());
        EXPECT_TRUE(dead.count(z));
        EXPECT_FALSE(z->gameObject()->activeSelf());
        EXPECT_TRUE(z->Pool()->IsCached(z->gameObject()));
        EXPECT_EQ(z->damageable->GetHp(), 0);
    }
    EXPECT_EQ(world.player->currentGold, expectedGold);
    EXPECT_EQ(world.player->currentExp, expectedExp);

    // A pooled zombie comes back fresh.
    Soldier* again = SpawnZombie("Zombie_City_Small1", EnemyType::ZombieSmall1, EAST_SIDE, 10.0f, false, 3.0f);
    EXPECT_EQ(again, zombies[0]);
    EXPECT_EQ(again->damageable->GetHp(), tables.enemyData->GetEnemyData(EnemyType::ZombieSmall1)->BaseHp);
    EXPECT_TRUE(again->damageable->col->enabled());
    Seconds(1.0f);
    EXPECT_FALSE(Attacking(again));
    EXPECT_LT(again->transform().position().x, spawnedAt.x - 0.5f);
}

TEST_F(BattleFlowTest, BossWalksTowardsTheTrainStopsAtTheBarrierShakesItAndLingersAfterItsDeath) {
    context.trainPosition = {12.0f, 0.0f, 2.0f};
    // Spawned due east of the train (track point 4 is at z = 14; 12 units on along the track is z = 2).
    auto* boss = dynamic_cast<BossZombie*>(SpawnZombie("Boss_City_1", EnemyType::Boss1, EAST_SIDE, 12.0f, true, 12.0f));
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->gameObject()->tag(), "BossEnemy");
    ASSERT_TRUE(RunUntil([&] { return Attacking(boss); }, 20.0f));
    // It walked to the barrier on its way to the train, not to the spawner's destination.
    EXPECT_NEAR(boss->destination.x, EAST_BARRIER_X, 0.3f);
    EXPECT_NEAR(boss->destination.z, 2.0f, 0.01f);
    EXPECT_LE(Vector3::Distance(boss->transform().position(), boss->destination), boss->info.AttackRange);
    EXPECT_GT(boss->transform().position().x, EAST_BARRIER_X);

    context.barrierImpacts = 0;
    Seconds(5.0f);
    EXPECT_NEAR(context.barrierImpacts, boss->info.AttackSpeed * 5.0f, 1.01f);

    // Shot down: the bar follows, the death is announced while the boss is still there, then it goes.
    boss->hpBar->useTween = false;
    std::vector<bool> presentAtDeath;
    EventManager::Instance().AddListener<AgentDeadEvent>(
        this, [&](AgentDeadEvent& e) { presentAtDeath.push_back(e.deadAgent->gameObject()->activeSelf()); });
    const BigInteger goldBefore = world.player->currentGold;
    for (int i = 0; i < 3; ++i)
        gun->Fire(boss->damageable, 100);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(boss->hpBar->value, 0.57f);  // 400 of 700
    ASSERT_TRUE(ShootDown({boss}, 100, 10.0f));
    EventManager::Instance().RemoveAllListeners(this);
    EXPECT_EQ(presentAtDeath, std::vector<bool>{true});
    EXPECT_EQ(world.player->currentGold, goldBefore);
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    Seconds(3.1f);
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    EXPECT_TRUE(boss->Pool()->IsCached(boss->gameObject()));
}

TEST_F(BattleFlowTest, ABattleResetClearsZombiesAndShotsWithoutDeathsOrRewards) {
    std::vector<Soldier*> zombies;
    for (float along : {4.0f, 12.0f, 20.0f})
        zombies.push_back(SpawnZombie("Zombie_City_Normal1", EnemyType::ZombieNormal1, EAST_SIDE, 12.0f, false, along));
    Seconds(2.0f);
    std::vector<Projectile3D*> shots;
    for (Soldier* z : zombies)
        shots.push_back(gun->Fire(z->damageable, 1));
    Frame();
    EventRecorder<AgentDeadEvent> deaths;
    ResetBattleEvent reset;
    reset.Trigger();
    for (Soldier* z : zombies)
        EXPECT_FALSE(z->gameObject()->activeSelf());
    for (Projectile3D* p : shots)
        EXPECT_FALSE(p->gameObject()->activeSelf());
    Seconds(2.0f);
    EXPECT_EQ(deaths.Count(), 0u);
    EXPECT_EQ(world.player->currentGold, 0);
}

}  // namespace
}  // namespace rh
