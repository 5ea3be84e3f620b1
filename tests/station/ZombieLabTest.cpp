// The zombie lab's research rules: node formulas, the saved state with its offline catch-up and daily skip
// quota, and the research countdown with finish-now and advertisement skips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/QX_DateTime.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ProfileWorld.h"
#include "station/ZombieLabManager.h"
#include "station/lab/ZombieLabData.h"
#include "station/lab/ZombieLabProfile.h"

namespace rh {
namespace {

using S = ZombieLabNodeSkillStatus;

// A maxLevel of -1 means no cap. Times are given in minutes while the countdown runs in seconds,
// so 2 and 1 make 120 s for the first research and 180 s for the second.
SingleZombieLabSkillNodeData Node(int id, int maxLevel, BonusStatsType stat, int base, int inc, int minutes,
                                  int minutesInc) {
    SingleZombieLabSkillNodeData n;
    n.nodeId = id;
    n.maxLevel = maxLevel;
    n.bonusType = stat;
    n.des = "node " + std::to_string(id);
    n.baseValue = base;
    n.valueIncreaseByLevel = inc;
    n.cost = 100;
    n.costIncreaseByLevel = 50;
    n.researchTime = minutes;
    n.researchTimeIncreaseByLevel = minutesInc;
    return n;
}

class RecordingScreen : public IZombieLabScreen {
public:
    void SetInfos() override { ++refreshes; }
    void ShowResearchComplete(int id) override { completed.push_back(id); }
    int refreshes = 0;
    std::vector<int> completed;
};

class ZombieLabTest : public ::testing::Test {
protected:
    // Order matters: the table, the quota and the profile factory are set before world.Start(),
    // and the manager is built and set up only on the started world.
    ZombieLabTest() {
        table = std::make_shared<ZombieLabData>();
        // Nodes 1 and 3 share the Attack stat, so an Attack total of 3 with node 1 at level 1 also
        // shows that node 3 adds nothing at level 0.
        table->zombieLabSkillNodeData = {
            Node(1, 2, BonusStatsType::Attack, 2, 1, 2, 1),       // 120 s, then 180 s
            Node(2, -1, BonusStatsType::GoldBonus, 5, 5, 30, 0),  // 1800 s, no cap
            Node(3, 3, BonusStatsType::Attack, 1, 2, 0, 0),       // researches in no time
        };
        world.config->labWatchAdsSkipTime = 3;
        world.extraDatas = {table};
        world.makeExtraProfiles = [] {
            return std::vector<std::shared_ptr<IProfile>>{std::make_shared<ZombieLabProfile>()};
        };
        world.Start();
        manager = std::make_unique<ZombieLabManager>();
        manager->screen = &screen;
        manager->InitInfosSkillNodes();
    }

    // Looks the profile up on every call, because Relaunch ends the old game and a kept reference
    // could outlive its profile. The world must be started.
    ZombieLabProfile& Lab() { return *GameManager::Profile<ZombieLabProfile>(); }
    const SkillNodeSingleInfos& NodeState(int id) { return *Lab().Find(id); }
    // One pass of the process manager per game second.
    void RunSeconds(int seconds) {
        // Only the processes move here, not world.clock, so passes add nothing to the time closed:
        // ten passes and then Relaunch(7200) still give a secondOffline of 7200.
        for (int i = 0; i < seconds; ++i)
            world.gm->processManager.UpdateProcesses(1.0f);
    }
    // Saves, moves the clock, and starts the game again on the same stores with a fresh manager.
    void Relaunch(double secondsLater) {
        // The manager goes before the game it works on. The clock moves only between Quit and
        // Start, so the whole step counts as time closed.
        manager.reset();
        world.Quit();
        world.clock->Advance(secondsLater);
        world.Start();
        manager = std::make_unique<ZombieLabManager>();
        manager->screen = &screen;
        manager->InitInfosSkillNodes();
    }

    // Members are destroyed in reverse order: the manager first, then the screen it points to, and
    // the world last.
    test::ProfileWorld world;
    std::shared_ptr<ZombieLabData> table;
    RecordingScreen screen;
    std::unique_ptr<ZombieLabManager> manager;
};

// The value is 0 at level 0 and otherwise base plus increase times level, while cost and minutes
// start from their base. Node 7 at level 2 gives 2 + 1 * 2 = 4, 100 + 50 * 2 = 200 and 90 + 30 * 2
// = 150.
TEST(ZombieLabDataTest, NodeFormulas) {
    ZombieLabData data;
    data.zombieLabSkillNodeData = {Node(7, 3, BonusStatsType::Attack, 2, 1, 90, 30),
                                   Node(8, -1, BonusStatsType::Attack, 0, 4, 1, 1)};
    struct Case {
        int id, level, value, cost, minutes;
        bool atMax;
    };
    const Case cases[] = {
        {7, 0, 0, 100, 90, false}, {7, 1, 3, 150, 120, false}, {7, 2, 4, 200, 150, false},
        {7, 3, 5, 250, 180, true}, {8, 0, 0, 100, 1, false},   {8, 1000, 4000, 50100, 1001, false},
        {99, 1, 0, 0, 0, false},  // not in the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("node " + std::to_string(c.id) + " level " + std::to_string(c.level));
        EXPECT_EQ(data.GetFinalValueByLevel(c.id, c.level), c.value);
        EXPECT_EQ(data.GetFinalCostByLevel(c.id, c.level), c.cost);
        EXPECT_EQ(data.GetFinalResearchTimeByLevel(c.id, c.level), c.minutes);
        EXPECT_EQ(data.CheckMaxLevel(c.id, c.level), c.atMax);
    }
}

// With nothing saved, the first node defaults to Unlocked and the others to Lock. A
// remainUpgradeTime of -1 marks a node that is not in research.
TEST_F(ZombieLabTest, AFirstStartOpensOnlyTheFirstNodeWithAFullSkipQuota) {
    EXPECT_EQ(NodeState(1).unlockStatus, S::Unlocked);
    EXPECT_EQ(NodeState(2).unlockStatus, S::Lock);
    EXPECT_EQ(NodeState(3).unlockStatus, S::Lock);
    for (int id : {1, 2, 3}) {
        EXPECT_EQ(NodeState(id).crLeve, 0);
        EXPECT_EQ(NodeState(id).remainUpgradeTime, -1);
    }
    EXPECT_EQ(Lab().watchAdsSkipTimeToday, 3);
    EXPECT_EQ(Lab().secondOffline, 0);
    EXPECT_EQ(manager->GetIdSkillNodeUpgradeRunning(), -1);
    EXPECT_EQ(manager->GetSkillNodeBonusFinalValue(BonusStatsType::Attack), 0);
    EXPECT_EQ(manager->GetSkillNodeBonusFinalValue(BonusStatsType::PetDmg), 0);
}

TEST_F(ZombieLabTest, AResearchCountsDownThenRaisesTheLevelAndTellsTheStat) {
    // Both recorders exist before the start, because the first tick, with the full 120, is sent
    // inside ActiveUpgradeProcess before a pass has run.
    test::EventRecorder<UpdateCountDownSkinNodeUpgradeProcess> ticks;
    test::EventRecorder<OnSkillNodeChange> changes;
    ASSERT_TRUE(manager->ActiveUpgradeProcess(1));
    EXPECT_EQ(NodeState(1).unlockStatus, S::InUpgradeProcess);
    EXPECT_EQ(NodeState(1).remainUpgradeTime, 120);
    ASSERT_FALSE(ticks.events.empty());
    EXPECT_EQ(ticks.events.front().cdValue, 120);
    EXPECT_EQ(manager->GetIdSkillNodeUpgradeRunning(), 1);

    RunSeconds(60);
    EXPECT_EQ(ticks.events.back().cdValue, NodeState(1).remainUpgradeTime);
    // The first pass only begins the countdown, so 60 passes count 59 seconds; the range allows
    // one second on either side of 60.
    EXPECT_LE(NodeState(1).remainUpgradeTime, 61);
    EXPECT_GE(NodeState(1).remainUpgradeTime, 59);
    EXPECT_TRUE(changes.events.empty());

    RunSeconds(65);
    ASSERT_EQ(changes.Count(), 1u);
    EXPECT_EQ(changes.events[0].bonusStatsType, BonusStatsType::Attack);
    EXPECT_EQ(NodeState(1).crLeve, 1);
    EXPECT_EQ(NodeState(1).unlockStatus, S::Unlocked);
    EXPECT_EQ(NodeState(1).remainUpgradeTime, -1);
    EXPECT_EQ(screen.completed, std::vector<int>{1});
    EXPECT_EQ(manager->GetSkillNodeBonusFinalValue(BonusStatsType::Attack), 3);
    EXPECT_FALSE(manager->IsSkillNodeUpgradeRunning());
    // The countdown's leftover passes write nothing into the finished node.
    RunSeconds(3);
    EXPECT_EQ(NodeState(1).remainUpgradeTime, -1);
}

TEST_F(ZombieLabTest, ACappedNodeEndsAtMaxLevelAndAnUncappedOneStaysOpen) {
    manager->CompleteNowUpgradeProcess(1);  // nothing runs: nothing happens
    EXPECT_EQ(NodeState(1).crLeve, 0);
    // Finishing raises the level by one and leaves the node Unlocked, so it can start again until
    // level 2, its cap, turns it to MaxLevel. Attack is then 2 + 1 * 2 = 4.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(manager->ActiveUpgradeProcess(1));
        manager->CompleteNowUpgradeProcess(1);
    }
    EXPECT_EQ(NodeState(1).crLeve, 2);
    EXPECT_EQ(NodeState(1).unlockStatus, S::MaxLevel);
    EXPECT_EQ(manager->GetSkillNodeBonusFinalValue(BonusStatsType::Attack), 4);

    manager->UnlockSkillNode(2);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(manager->ActiveUpgradeProcess(2));
        manager->CompleteNowUpgradeProcess(2);
    }
    EXPECT_EQ(NodeState(2).crLeve, 4);
    EXPECT_EQ(NodeState(2).unlockStatus, S::Unlocked);
    EXPECT_EQ(manager->GetSkillNodeBonusFinalValue(BonusStatsType::GoldBonus), 25);
}

TEST_F(ZombieLabTest, FinishNowCancelsTheCountdownWithoutStrayTicks) {
    ASSERT_TRUE(manager->ActiveUpgradeProcess(1));
    RunSeconds(5);
    manager->CompleteNowUpgradeProcess(1);
    EXPECT_EQ(NodeState(1).crLeve, 1);
    // These passes would expose a countdown that outlived the finish, since a late tick would
    // write a remaining time over the -1.
    RunSeconds(5);
    EXPECT_EQ(NodeState(1).remainUpgradeTime, -1) << "a cancelled countdown must not keep the node in research";
    EXPECT_FALSE(manager->IsSkillNodeUpgradeRunning());
    EXPECT_TRUE(manager->ActiveUpgradeProcess(1)) << "the next level can start";
}

TEST_F(ZombieLabTest, OnlyOneResearchRunsAtATime) {
    // Node 2 is opened first so that the refusal comes from the research running on node 1, not
    // from a lock.
    manager->UnlockSkillNode(2);
    ASSERT_TRUE(manager->ActiveUpgradeProcess(1));
    LogCapture log;
    EXPECT_FALSE(manager->ActiveUpgradeProcess(2));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot start"));
    EXPECT_EQ(NodeState(2).unlockStatus, S::Unlocked);
    EXPECT_EQ(manager->GetIdSkillNodeUpgradeRunning(), 1);
}

TEST_F(ZombieLabTest, AResearchOfNoTimeCompletesAtOnce) {
    manager->UnlockSkillNode(3);
    test::EventRecorder<OnSkillNodeChange> changes;
    // Node 3 takes 0 minutes, so level, status and event all change inside this call; no pass is
    // run before the checks.
    ASSERT_TRUE(manager->ActiveUpgradeProcess(3));
    EXPECT_EQ(NodeState(3).crLeve, 1);
    EXPECT_EQ(NodeState(3).unlockStatus, S::Unlocked);
    EXPECT_EQ(changes.Count(), 1u);
    EXPECT_FALSE(manager->IsSkillNodeUpgradeRunning());
}

TEST_F(ZombieLabTest, AnAdvertisementSkipCompletesAtOnceOnlyWhenItOvershoots) {
    manager->UnlockSkillNode(2);
    struct Case {
        int secondsLeft;
        bool completesAtOnce;
    };
    // Subtracting 1800 from 1799 goes below zero and completes inside the call, while 1800 lands
    // exactly on zero and leaves the end to the following passes. Either way the node gains one
    // level per round.
    for (const Case c : {Case{1799, true}, Case{1800, false}}) {
        SCOPED_TRACE(c.secondsLeft);
        ASSERT_TRUE(manager->ActiveUpgradeProcess(2));
        RunSeconds(1 + 1800 - c.secondsLeft);  // the begin pass, then the seconds already counted
        const int before = NodeState(2).crLeve;
        ASSERT_EQ(manager->CountDown()->Current(), c.secondsLeft);
        manager->UpgradeProcessSubtractValue(2, 1800);
        EXPECT_EQ(NodeState(2).crLeve, before + (c.completesAtOnce ? 1 : 0));
        RunSeconds(3);
        EXPECT_EQ(NodeState(2).crLeve, before + 1);
        EXPECT_FALSE(manager->IsSkillNodeUpgradeRunning());
    }
    const int level = NodeState(2).crLeve;
    manager->UpgradeProcessSubtractValue(2, 1800);  // nothing runs: nothing happens
    EXPECT_EQ(NodeState(2).crLeve, level);
}

TEST_F(ZombieLabTest, AResearchLeftRunningCatchesUpTheTimeTheGameWasClosed) {
    test::EventRecorder<OnSkillNodeChange> changes;
    ASSERT_TRUE(manager->ActiveUpgradeProcess(1));
    RunSeconds(10);
    // About 110 seconds were left and 7200 pass, yet the remainder is held at 1, so the node
    // completes through the normal countdown and sends its event.
    Relaunch(2 * 3600.0);
    EXPECT_EQ(Lab().secondOffline, 7200);
    EXPECT_EQ(NodeState(1).remainUpgradeTime, 1) << "a research whose time ran out finishes in the running game";
    EXPECT_EQ(NodeState(1).unlockStatus, S::InUpgradeProcess);
    RunSeconds(3);
    EXPECT_EQ(NodeState(1).crLeve, 1);
    EXPECT_EQ(changes.Count(), 1u);

    // One pass only begins the countdown, so all 180 s are still left at the save and 100 s closed
    // leave 80.
    ASSERT_TRUE(manager->ActiveUpgradeProcess(1));  // 180 s
    RunSeconds(1);
    Relaunch(100.0);
    EXPECT_EQ(NodeState(1).remainUpgradeTime, 80);
}

TEST_F(ZombieLabTest, SavedTimesAreCheckedAgainstTheStatus) {
    KeyValueStore& settings = PlayerStores::Settings();
    struct Case {
        const char* status;
        int savedSeconds;
        double closedSeconds;
        int expected;
    };
    // In research the result is the saved seconds minus the time closed, but at least 1: 600 - 60
    // = 540, while 600 - 7200 gives 1. A negative time closed counts as 0, so a clock set back
    // keeps the 600. The Unlocked node drops its saved time for -1.
    const Case cases[] = {
        {"InUpgradeProcess", 600, 7200, 1}, {"InUpgradeProcess", 600, 60, 540},
        {"InUpgradeProcess", 0, 60, 1},     {"InUpgradeProcess", 0, 0, 1},  // saved between its last second and its end
        {"Unlocked", 300, 60, -1},          {"InUpgradeProcess", 600, -3600, 600},  // clock set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + std::to_string(c.savedSeconds) + " after " +
                     std::to_string(c.closedSeconds));
        settings.SetString("2unlockStatus", c.status);
        settings.SetInt("2remainUpgradeTime", c.savedSeconds);
        // The save time is written relative to now instead of moving the clock; a closedSeconds of
        // -3600 puts it an hour ahead.
        settings.SetString(ZombieLabProfile::LAST_TIME_ONLINE,
                           ProfileDataUtils::FormatDateText(QX_DateTime::Now().AddSeconds(-c.closedSeconds)));
        Lab().Load();
        EXPECT_EQ(NodeState(2).remainUpgradeTime, c.expected);
        EXPECT_GE(Lab().secondOffline, 0);
    }
}

TEST_F(ZombieLabTest, TwoResearchesInADamagedSaveBothFinish) {
    KeyValueStore& settings = PlayerStores::Settings();
    for (const char* id : {"1", "2"}) {
        settings.SetString(std::string(id) + "unlockStatus", "InUpgradeProcess");
        settings.SetInt(std::string(id) + "remainUpgradeTime", 5);
    }
    Lab().Load();
    // A new manager picks up both researches from the reloaded profile. Twenty passes cover two
    // countdowns of 5 s even if one follows the other.
    manager = std::make_unique<ZombieLabManager>();
    manager->InitInfosSkillNodes();
    RunSeconds(20);
    EXPECT_EQ(NodeState(1).crLeve, 1);
    EXPECT_EQ(NodeState(2).crLeve, 1);
    EXPECT_FALSE(manager->IsSkillNodeUpgradeRunning());
}

TEST_F(ZombieLabTest, DamagedSavedValuesFallBackWithALogAndTheRestLoads) {
    KeyValueStore& settings = PlayerStores::Settings();
    // Each bad value falls back by itself: -4 becomes level 0, and "None" is refused for node 2,
    // which returns to Lock. Node 3 holds good values and must load despite the damage before it.
    settings.SetString("1unlockStatus", "Researching");
    settings.SetInt("1crLeve", -4);
    settings.SetString("2unlockStatus", "None");
    settings.SetInt("3crLeve", 2);
    settings.SetString("3unlockStatus", "Unlocked");
    settings.SetString(ZombieLabProfile::LAST_TIME_ONLINE, "yesterday-ish");
    settings.SetInt(ZombieLabProfile::WATCH_AD_SKIP_TIME_TODAY, 1);
    LogCapture log;
    Lab().Load();
    EXPECT_EQ(NodeState(1).unlockStatus, S::Unlocked) << "the first node's default";
    EXPECT_EQ(NodeState(1).crLeve, 0);
    EXPECT_EQ(NodeState(2).unlockStatus, S::Lock);
    EXPECT_EQ(NodeState(3).crLeve, 2);
    EXPECT_EQ(NodeState(3).unlockStatus, S::Unlocked);
    EXPECT_EQ(Lab().secondOffline, 0);
    EXPECT_EQ(Lab().watchAdsSkipTimeToday, 3) << "an unreadable save time counts as a new day";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"1unlockStatus\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"1crLeve\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"2unlockStatus\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, ZombieLabProfile::LAST_TIME_ONLINE));
}

TEST_F(ZombieLabTest, TheSkipQuotaIsRenewedOnlyAtTheFirstStartOfANewDay) {
    // One of three skips is used. The separate count is set to 1 to show that it survives both
    // restarts, even the one that renews the quota.
    Lab().UseWatchAdsSkipTime();
    Lab().watchAdSkipTimeCount = 1;
    Relaunch(3600.0);  // 11:00 the same day
    EXPECT_EQ(Lab().watchAdsSkipTimeToday, 2);
    EXPECT_EQ(Lab().watchAdSkipTimeCount, 1);
    Relaunch(24 * 3600.0);
    EXPECT_EQ(Lab().watchAdsSkipTimeToday, 3);
    EXPECT_EQ(Lab().watchAdSkipTimeCount, 1);
}

TEST_F(ZombieLabTest, UnlockOpensOnlyALockedNode) {
    ASSERT_TRUE(manager->ActiveUpgradeProcess(1));
    // A node in research must be left alone here, since going back to Unlocked would drop the
    // research.
    manager->UnlockSkillNode(1);
    EXPECT_EQ(NodeState(1).unlockStatus, S::InUpgradeProcess);
    manager->UnlockSkillNode(2);
    EXPECT_EQ(NodeState(2).unlockStatus, S::Unlocked);
    manager->UnlockSkillNode(42);  // no such node: nothing
}

}  // namespace
}  // namespace rh
