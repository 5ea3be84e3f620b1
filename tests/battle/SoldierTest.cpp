// Zombies and bosses: set-up by team, gold and experience of a kill, the battle's stop and reset, attack
// timing, the boss's bar and death, and the steps of their state graphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AnimatorParameters.h"
#include "battle/BattleFixture.h"
#include "battle/BoosterEvents.h"
#include "battle/FlyTextVfx.h"
#include "battle/ProgressBarSprite.h"
#include "battle/SoldierAction.h"
#include "battle/SoldierFsmSteps.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/world/Animator.h"
#include "engine/world/PathWalker.h"
#include "framework/fsm/FsmBehaviour.h"
#include "progression/UpgradeEvents.h"
#include "station/ZombieLabEvents.h"

namespace rh {
namespace {

using test::BattleFixture;
using test::EventRecorder;
using namespace battle_templates;

// Overwrites the stat's entry in the current calculator and raises no event, so a figure a soldier
// has already worked out from it stays old until a test triggers a change event.
void SetTotal(BonusStatsType stat, const BigInteger& value) {
    BonusStatCalculator::Current().bonusStatMultipliers[stat] = SerializedBigInteger(value);
}

class SoldierTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // A critical rate of -1 keeps critical hits out, so the hit points lost below equal the
        // damage dealt.
        SetTotal(BonusStatsType::CriticalRate, -1);
    }
    // Zombie and Boss share the counter, so successive spawns in one test get 6, 7, 8 and so on as
    // the third argument and never the same value twice.
    Soldier* Zombie(EnemyType type = EnemyType::ZombieNormal1, const char* name = "Zombie_City_Normal1") {
        return SpawnZombie(name, type, 6 + spawned++);
    }
    // The cast gives null when the spawned soldier is not a BossZombie, so the result needs a
    // check before it is used.
    BossZombie* Boss() {
        return dynamic_cast<BossZombie*>(SpawnZombie("Boss_City_1", EnemyType::Boss1, 6 + spawned++, 12.0f, true));
    }
    // One hit of ten times the current hit points, dealt through the damageable with the gun as
    // dealer, so the death takes the same way as in battle. At 0 hit points the hit would be 0 as
    // well.
    void Kill(Agent* a) { a->damageable->TakeDamage(a->info.Hp.Value * 10, gun); }
    int spawned = 0;
};

TEST_F(SoldierTest, SetInfoGivesTheTagLayerAndTargetsOfTheTeam) {
    struct Case {
        TeamType team;
        const char* tag;
        int layer;
        const char* hurtsTag;
        int hurtsMask;
    };
    // Each mask is the bit of the opposing layer: allies on layer 6 hurt 1 << 7 = 128, enemies on
    // layer 7 hurt 1 << 6 = 64. Neutral gets the same set-up as Enemy.
    const Case cases[] = {
        {TeamType::Ally, "Ally", 6, "Enemy", 128},
        {TeamType::Enemy, "Enemy", 7, "Ally", 64},
        {TeamType::Neutral, "Enemy", 7, "Ally", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Soldier* s = Zombie();
        // The spawner has already set this soldier up as an enemy, so the Ally row also shows that
        // a second SetInfo replaces the tag, layer and targets of the first.
        s->SetInfo(c.team, AgentInfo(*tables.enemyData->GetEnemyData(EnemyType::ZombieNormal1)));
        EXPECT_EQ(s->gameObject()->tag(), c.tag);
        EXPECT_EQ(s->gameObject()->layer(), c.layer);
        EXPECT_EQ(s->targetTag, c.hurtsTag);
        EXPECT_EQ(s->targetLayerMask, c.hurtsMask);
        // The dealer keeps a mask of its own, which has to agree with the soldier's or its hits
        // would look for the wrong side.
        EXPECT_EQ(s->damageDealer->TargetLayerMask(), c.hurtsMask);
        EXPECT_EQ(s->maxHp, s->info.Hp.Value);
    }
}

TEST_F(SoldierTest, BossMarkLastsOnlyOnEnemiesAfterSetInfoAndABossAlwaysCarriesIt) {
    const AgentInfo row(*tables.enemyData->GetEnemyData(EnemyType::ZombieNormal1));
    Soldier* s = Zombie();
    s->SetBoss(true);  // after SetInfo (by the spawner of this fixture): lasts
    EXPECT_EQ(s->gameObject()->tag(), "BossEnemy");
    s->SetInfo(TeamType::Enemy, row);  // SetInfo writes the team's tag again
    EXPECT_EQ(s->gameObject()->tag(), "Enemy");
    // On an ally SetBoss(true) leaves the team's tag alone.
    s->SetInfo(TeamType::Ally, row);
    s->SetBoss(true);
    EXPECT_EQ(s->gameObject()->tag(), "Ally");

    BossZombie* boss = Boss();
    ASSERT_NE(boss, nullptr);
    // The same call that gave the plain soldier the tag "Ally" leaves a BossZombie marked as a
    // boss.
    boss->SetInfo(TeamType::Ally, AgentInfo(*tables.enemyData->GetEnemyData(EnemyType::Boss1)));
    EXPECT_EQ(boss->gameObject()->tag(), "BossEnemy");
}

TEST_F(SoldierTest, KillGoldFollowsTheGoldBonusAndItsChangeEvents) {
    Soldier* s = Zombie(EnemyType::ZombieBig1, "Zombie_City_Big1");  // 15 base gold
    EXPECT_EQ(s->realBonusGold, 15);
    // The total counts in percent and the result is cut to a whole number: 15 * 150 / 100 = 22.5
    // gives 22. Nothing is recomputed yet, because SetTotal raises no event.
    SetTotal(BonusStatsType::GoldBonus, 150);
    struct Step {
        const char* what;
        std::function<void()> raise;
        int expected;
    };
    // The lambdas below capture these events by reference, so they must outlive the steps.
    BoosterStatusChange booster;
    OnSkillNodeChange node;
    GoldBonusUpdateEvent gold;
    // The steps run in order on one soldier with the total already at 150. The two attack events
    // must leave the old 15, which shows that they are filtered by type; the gold booster then
    // brings the 22.
    const std::vector<Step> steps = {
        {"attack booster",
         [&] {
             booster.BoosterType = BoosterType::BonusAttack;
             booster.Trigger();
         },
         15},
        {"attack research",
         [&] {
             node.bonusStatsType = BonusStatsType::Attack;
             node.Trigger();
         },
         15},
        {"gold booster",
         [&] {
             booster.BoosterType = BoosterType::BonusGold;
             booster.Trigger();
         },
         22},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.raise();
        EXPECT_EQ(s->realBonusGold, step.expected);
    }
    SetTotal(BonusStatsType::GoldBonus, 200);
    node.bonusStatsType = BonusStatsType::GoldBonus;
    node.Trigger();
    EXPECT_EQ(s->realBonusGold, 30);
    SetTotal(BonusStatsType::GoldBonus, 300);
    // This event is triggered without naming a stat and still brings the new figure, 15 * 300 /
    // 100 = 45.
    gold.Trigger();
    EXPECT_EQ(s->realBonusGold, 45);
}

TEST_F(SoldierTest, AKillPaysGoldAndWholeExperienceOnlyWhileTheBattleRuns) {
    PlayerProfile& player = *world.player;
    Soldier* first = Zombie(EnemyType::ZombieSmall1, "Zombie_City_Small1");  // 4 gold, 1 exp
    // Experience is paid in whole points, rounded down: 1.9 pays 1.
    first->info.exp = 1.9f;
    Kill(first);
    EXPECT_EQ(player.currentGold, 4);
    EXPECT_EQ(player.currentExp, 1);
    EXPECT_EQ(SceneManager::FindObjectsOfType<FlyTextVfx>().size(), 1u);

    // 0.9 experience passes the test and adds nothing.
    Soldier* fraction = Zombie(EnemyType::ZombieSmall1, "Zombie_City_Small1");
    fraction->info.exp = 0.9f;
    Kill(fraction);
    EXPECT_EQ(player.currentGold, 8);
    EXPECT_EQ(player.currentExp, 1);

    // The kill that ends the level: its listeners leave the Battle state before the reward is read.
    EventManager::Instance().AddListener<AgentDeadEvent>(this,
                                                         [&](AgentDeadEvent&) { context.state = GameState::GameOver; });
    Kill(Zombie(EnemyType::ZombieSmall1, "Zombie_City_Small1"));
    // Still the 8 of the first two kills, 4 each: the third died after its own death event had
    // changed the state.
    EXPECT_EQ(player.currentGold, 8);
    EXPECT_EQ(player.currentExp, 1);
    EventManager::Instance().RemoveAllListeners(this);

    // Outside a battle (no controller at all) nothing is paid either.
    BattleContext::Clear(&context);
    Kill(Zombie(EnemyType::ZombieSmall1, "Zombie_City_Small1"));
    EXPECT_EQ(player.currentGold, 8);
}

TEST_F(SoldierTest, StopBattleCheersAndStandsWithAPausedGraphAndResetRemovesWithoutDeathOrReward) {
    Soldier* a = Zombie();
    Soldier* b = Zombie();
    // Gives the graph time to start and set the zombie walking; otherwise the checks after the
    // stop would pass on a zombie that never moved.
    Seconds(0.5f);
    ASSERT_EQ(a->fsmBehaviour->Status(), FsmStatus::Playing);
    Animator* animator = a->soldierAction->animator;
    ASSERT_TRUE(animator->GetBool(AnimatorParameters::MOVE));
    StopBattleEvent stop;
    stop.Trigger();
    EXPECT_EQ(a->fsmBehaviour->Status(), FsmStatus::Pause);
    EXPECT_FALSE(animator->GetBool(AnimatorParameters::MOVE));
    EXPECT_FALSE(animator->GetBool(AnimatorParameters::ATTACK));
    EXPECT_FALSE(a->soldierAction->pathFinder->canMove);
    const Vector3 standing = a->transform().position();
    Seconds(0.3f);
    EXPECT_TRUE(animator->IsInState("Win"));
    EXPECT_EQ(a->transform().position(), standing);
    // The cheer ends by itself: 2.3 seconds after the stop the animator is back in Idle, with the
    // graph still paused.
    Seconds(2.0f);
    EXPECT_TRUE(animator->IsInState("Idle"));

    // The recorder starts just before the reset, so it counts deaths the reset itself would
    // announce.
    EventRecorder<AgentDeadEvent> deaths;
    ResetBattleEvent reset;
    reset.Trigger();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(a->Pool()->IsCached(a->gameObject()));
    EXPECT_EQ(deaths.Count(), 0u);
    EXPECT_EQ(world.player->currentGold, 0);
    // The reset takes the graph from Pause to Stop, so the pooled soldier does not keep a half-run
    // graph.
    EXPECT_EQ(a->fsmBehaviour->Status(), FsmStatus::Stop);
}

TEST_F(SoldierTest, OneAttackAnimationLastsOneAttackInterval) {
    Soldier* fast = Zombie(EnemyType::ZombieFast3, "Zombie_City_Fast3");  // attack speed 1.5
    SoldierAction* action = fast->soldierAction;
    // The interval is 1 / 1.5, about 0.667 seconds. The 0.7 second clip has to play at 0.7 * 1.5 =
    // 1.05 times its speed to fit into it.
    EXPECT_FLOAT_EQ(action->attackIntervalTime, 1.0f / 1.5f);
    EXPECT_FLOAT_EQ(action->attackAnimLength, 0.7f);
    EXPECT_FLOAT_EQ(action->animator->GetFloat(AnimatorParameters::ATTACK_SPEED), 0.7f * 1.5f);

    // A model without an attack clip takes one second.
    auto plain = std::make_shared<AnimatorController>("Plain");
    plain->AddFloat("AttackSpeed", 1.0f);
    plain->AddState("Idle", AnimationClip("idle", 2.0f, true));
    // The clip's name decides, not the state's: the state is called "Hit", yet its 0.4 second clip
    // counts as the attack.
    plain->AddState("Hit", AnimationClip("Zombie_ATK_1", 0.4f, false));
    action->animator->SetController(plain);
    // SetInfo runs again after the swap so that the attack length is taken from the new
    // controller.
    action->SetInfo(fast);
    EXPECT_FLOAT_EQ(action->attackAnimLength, 0.4f);  // "ATK" counts, in any case
    auto none = std::make_shared<AnimatorController>("None");
    none->AddFloat("AttackSpeed", 1.0f);
    none->AddState("Idle", AnimationClip("idle", 2.0f, true));
    action->animator->SetController(none);
    action->SetInfo(fast);
    EXPECT_FLOAT_EQ(action->attackAnimLength, 1.0f);
    // With the fallback length the speed is 1.0 * 1.5.
    EXPECT_FLOAT_EQ(action->animator->GetFloat(AnimatorParameters::ATTACK_SPEED), 1.5f);
}

TEST_F(SoldierTest, BossBarMovesInWholePercentsAndTheBossLingersThreeSecondsAfterItsDeath) {
    BossZombie* boss = Boss();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->hpBar, nullptr);
    // Without the tween the bar jumps to its new value, so it can be read right after the hit.
    boss->hpBar->useTween = false;
    EXPECT_TRUE(boss->hpBar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(boss->hpBar->value, 1.0f);
    // With 3 as the maximum, a hit of 2 leaves 1 of 3, and 33.3 percent is cut to 0.33.
    boss->maxHp = 3;
    boss->info.Hp.Value = 3;
    boss->damageable->TakeDamage(2, gun);
    EXPECT_FLOAT_EQ(boss->hpBar->value, 0.33f);
    // The filler's width runs linearly from fillerRange.x at 0 to fillerRange.y at 1.
    EXPECT_FLOAT_EQ(boss->hpBar->filler.size.x,
                    boss->hpBar->fillerRange.x + (boss->hpBar->fillerRange.y - boss->hpBar->fillerRange.x) * 0.33f);

    std::vector<bool> activeWhenAnnounced;
    // Records whether the boss is still active at the moment its death is announced. The single
    // true expected below also proves that the death is announced once.
    EventManager::Instance().AddListener<AgentDeadEvent>(
        this, [&](AgentDeadEvent& e) { activeWhenAnnounced.push_back(e.deadAgent->gameObject()->activeSelf()); });
    const BigInteger goldBefore = world.player->currentGold;
    boss->damageable->TakeDamage(5, gun);
    EventManager::Instance().RemoveAllListeners(this);
    EXPECT_EQ(activeWhenAnnounced, std::vector<bool>{true});
    EXPECT_FALSE(boss->hpBar->gameObject()->activeSelf());
    EXPECT_FALSE(boss->shadow->activeSelf());
    EXPECT_EQ(world.player->currentGold, goldBefore);  // a boss pays nothing of its own
    Seconds(0.5f);
    EXPECT_TRUE(boss->soldierAction->animator->IsInState("Die"));
    // 0.5 + 2.3 = 2.8 seconds after the death it is still there; the next 0.4 seconds pass the
    // three-second mark and it is gone.
    Seconds(2.3f);
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(boss->gameObject()->activeSelf());

    // A battle reset during the three seconds takes it away at once.
    BossZombie* second = Boss();
    Kill(second);
    Seconds(1.0f);
    ResetBattleEvent reset;
    reset.Trigger();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    LogCapture log;
    // Longer than the two seconds left of the boss's wait, so a second return to the pool would
    // show up as an error in the log.
    Seconds(3.0f);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

// The boss whose death ends the battle: the reset raised by a death listener takes it away at once, and its
// 3-second wait never starts.
TEST_F(SoldierTest, ABossWhoseDeathResetsTheBattleLeavesAtOnce) {
    BossZombie* boss = Boss();
    // The reset runs inside the death announcement, while Kill is still in TakeDamage, so the boss
    // is put back in its pool in the middle of its own death handling.
    EventManager::Instance().AddListener<AgentDeadEvent>(this, [](AgentDeadEvent&) {
        ResetBattleEvent reset;
        reset.Trigger();
    });
    LogCapture log;
    Kill(boss);
    EventManager::Instance().RemoveAllListeners(this);
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    EXPECT_TRUE(boss->Pool()->IsCached(boss->gameObject()));
    // Four seconds outlast the three-second wait, had it been started; even a warning fails the
    // check.
    Seconds(4.0f);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

TEST_F(SoldierTest, BarrierConditionRaysAlongTheForwardAxisForTheAttackRangeAndStopsTheWalk) {
    // Beside the straight east side of the map, the barrier runs north-south at x = 15.5.
    Soldier* s = Zombie();
    // With the graph stopped, nothing but this test moves the zombie or runs its conditions.
    s->fsmBehaviour->StopFsm();
    DetectBarrierCondition detect;
    const float range = s->info.AttackRange;
    // Half a unit more than the attack range from the barrier, so a ray of that length falls
    // short.
    s->transform().SetPosition({15.5f + range + 0.5f, 0, 0});
    s->transform().SetForward(Vector3::left());
    // Moved objects reach the physics world here, before the first ray is cast.
    Physics::SyncTransforms();
    // Walking is switched on first, so that canMove turning false later can be put down to the
    // condition; while it fails it must leave the walk alone.
    s->soldierAction->SetMove(true);
    EXPECT_FALSE(detect.Verify(*s->fsmBehaviour));
    EXPECT_TRUE(s->soldierAction->pathFinder->canMove);
    s->transform().SetPosition({15.5f + range - 0.3f, 0, 0});
    s->transform().SetForward(Vector3::right());  // facing away: no barrier ahead
    EXPECT_FALSE(detect.Verify(*s->fsmBehaviour));
    s->transform().SetForward(Vector3::left());
    EXPECT_TRUE(detect.Verify(*s->fsmBehaviour));
    EXPECT_FALSE(s->soldierAction->pathFinder->canMove);
    EXPECT_FALSE(s->soldierAction->animator->GetBool(AnimatorParameters::MOVE));
    // Stopping also sets the destination to the zombie's own position, so no old goal is left to
    // walk to.
    EXPECT_EQ(s->soldierAction->pathFinder->destination(), s->transform().position());
}

TEST_F(SoldierTest, BossAimsAtTheTrainStopsAtTheBarrierOnTheWayOrWalksOnWhenThereIsNone) {
    BossZombie* boss = Boss();
    boss->fsmBehaviour->StopFsm();
    BossStartMoveAction start;
    BossDetectBarrierCondition reached;
    boss->transform().SetPosition({30, 0, 2});
    // From x = 30 to the train at x = 12 the way crosses the barrier at 15.5. The train's height
    // of 3 must not get into the destination.
    context.trainPosition = {12, 3, 2};
    start.Execute(*boss->fsmBehaviour, 0.0f);
    EXPECT_NEAR(boss->destination.x, 15.5f, 0.2f);  // the barrier's face on the way to the train
    EXPECT_EQ(boss->destination.y, 0.0f);           // at the boss's own height
    EXPECT_NEAR(boss->destination.z, 2.0f, 1e-4f);
    EXPECT_EQ(boss->soldierAction->pathFinder->destination(), boss->destination);
    EXPECT_TRUE(boss->soldierAction->pathFinder->canMove);
    EXPECT_FALSE(reached.Verify(*boss->fsmBehaviour));
    // The boss now stands 0.1 inside its attack range of the destination; from x = 30 it was about
    // 14.5 away.
    boss->transform().SetPosition(boss->destination + Vector3(boss->info.AttackRange - 0.1f, 0, 0));
    EXPECT_TRUE(reached.Verify(*boss->fsmBehaviour));
    EXPECT_FALSE(boss->soldierAction->pathFinder->canMove);

    // In the Raid the boss aims at its preset destination; without a barrier on the way it walks there.
    LogCapture log;
    // The mode changes which goal the start action reads: the boss's own destination instead of
    // the train's position, so the destination is set before Execute.
    context.mode = GameMode::Raid;
    boss->transform().SetPosition({30, 0, 2});
    // This way runs along x = 30 and never comes near the barrier at 15.5.
    boss->destination = {30, 0, 60};
    start.Execute(*boss->fsmBehaviour, 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Boss Start Move Action: cannot find barrier"));
    // Finding no barrier logs an error but does not stop the boss: the preset destination is kept
    // and handed to the walker.
    EXPECT_EQ(boss->destination, Vector3(30, 0, 60));
    EXPECT_EQ(boss->soldierAction->pathFinder->destination(), Vector3(30, 0, 60));
}

TEST_F(SoldierTest, ChaseActionsFollowTheChasedTarget) {
    Soldier* s = Zombie();
    s->fsmBehaviour->StopFsm();
    GameObject* prey = GameObject::Create("Prey");
    prey->transform().SetPosition({3, 0, 3});
    s->chasingTarget = &prey->transform();
    ChaseStartAction chase;
    ChaseUpdateAction follow;
    // The start action sets the walker up: destination, turning speed and leave to move.
    chase.Execute(*s->fsmBehaviour, 0.0f);
    PathWalker* walker = s->soldierAction->pathFinder;
    EXPECT_EQ(walker->destination(), Vector3(3, 0, 3));
    EXPECT_EQ(walker->rotationSpeed, 90.0f);
    EXPECT_TRUE(walker->canMove);
    // The prey's transform is held by pointer, so its move is seen the next time the update action
    // runs, which writes the new position as the destination.
    prey->transform().SetPosition({-4, 0, 1});
    follow.Execute(*s->fsmBehaviour, 0.0f);
    EXPECT_EQ(walker->destination(), Vector3(-4, 0, 1));
}

}  // namespace
}  // namespace rh
