/*
 * Drives QuestManager with a QuestProfile and hand-made sheets, following quests from a progress
 * report through completion, claim and reset. One report goes into three counters at once: the
 * accumulated one is kept, a claim restarts the resettable one and a new day restarts the daily
 * one. A claim also moves the chain index on, past rows the player's stage has not opened, and
 * back to a configured row at the end. The manager has to be built after the world has started,
 * because its constructor already works on the loaded profile. The closing test covers the
 * coloured goal text.
 */
#include "liveops/QuestManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "liveops/quests/QuestData.h"
#include "liveops/quests/QuestProfile.h"
#include "liveops/quests/QuestScreens.h"
#include "shell/ProfileWorld.h"
#include "shell/ServiceManager.h"
#include "shell/StageDatabase.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

// The quantity follows the id, so the granted amount tells which row paid: row 0 gives 10 and row
// 3 would give 13.
RawChainQuest Chain(int id, QuestType type, const std::string& value, bool accumulate = true) {
    RawChainQuest q;
    q.Id = id;
    q.QuestType = type;
    q.Value = value;
    q.CanAccumulate = accumulate;
    q.RewardType = ItemType::Diamond;
    q.Quantity = 10 + id;
    return q;
}

RawDailyQuest Daily(int id, QuestType type, const std::string& value) {
    RawDailyQuest q;
    q.Id = id;
    q.QuestType = type;
    q.Value = value;
    q.RewardType = ItemType::Gold;
    q.Quantity = 100;
    q.UnlockStage = 1;
    return q;
}

// Five stages of ten levels each.
std::shared_ptr<StageDatabase> TenLevelStages() {
    auto db = std::make_shared<StageDatabase>();
    for (int s = 1; s <= 5; ++s) {
        StageData stage;
        stage.stage = s;
        // The level count matters when the level before a stage's first one is needed: with ten
        // levels, the one before 2-1 is 1-10.
        stage.levels.resize(10);
        db->stages.push_back(stage);
    }
    return db;
}

// The sheets are shared with the world, so a test can fill in rows after construction and before
// Start. A test that must change profiles before the manager sees them starts the world itself and
// builds the manager afterwards.
class QuestTest : public ::testing::Test {
protected:
    QuestTest() {
        chain = std::make_shared<ChainQuestData>();
        daily = std::make_shared<DailyQuestData>();
        stages = TenLevelStages();
        world.extraDatas = {chain, daily, stages};
        // A factory instead of a ready profile, so a restart can build a new one that knows just
        // what was saved. It reassigns quest each time it runs, so a copy of the pointer taken
        // earlier would still show the old session.
        world.makeExtraProfiles = [this] {
            quest = std::make_shared<QuestProfile>();
            return std::vector<std::shared_ptr<IProfile>>{quest};
        };
    }
    void Start() {
        world.Start();
        manager = std::make_unique<QuestManager>();
    }
    void Restart() { RestartAt(world.clock->LocalNow()); }
    // Quits now and starts again at `when`.
    void RestartAt(DateTime when) {
        // The manager goes while its world is still running, and Quit then saves the profiles. The
        // clock moves between the two sessions, so the next start is the first to see the new
        // time.
        manager.reset();
        world.Quit();
        world.clock->Set(when);
        world.Start();
        manager = std::make_unique<QuestManager>();
    }

    ProfileWorld world;
    std::shared_ptr<ChainQuestData> chain;
    std::shared_ptr<DailyQuestData> daily;
    std::shared_ptr<StageDatabase> stages;
    std::shared_ptr<QuestProfile> quest;
    // Declared last so that it is destroyed first, before the profile and the world it works with.
    std::unique_ptr<QuestManager> manager;
};

// KillZombies adds, so 1 and 1 make 2 and a further -3 gives -1. ClearStage and ClearBossHunt keep
// the highest level, so 2-5 after 3-1 changes nothing.
TEST_F(QuestTest, AddTypesSumAndSetTypesKeepTheHighestLevelInAllThreeCounters) {
    Start();
    // Created after Start, so that the event count below covers just the reports made by the loop.
    EventRecorder<QuestEvent> events;
    struct Report {
        QuestType type;
        std::string value;
        std::string expected;
    };
    // As text "12" sorts before "7", so the last row also shows that levels are compared as
    // numbers.
    const std::vector<Report> reports = {
        {QuestType::KillZombies, "1", "1"},
        {QuestType::KillZombies, "1", "2"},
        {QuestType::KillZombies, "-3", "-1"},  // nothing is clamped
        {QuestType::ClearStage, "3-1", "3-1"},
        // Replaying an earlier level does not take progress back.
        {QuestType::ClearStage, "2-5", "3-1"},
        {QuestType::ClearStage, "3-10", "3-10"},
        {QuestType::ClearBossHunt, "7", "7"},
        {QuestType::ClearBossHunt, "4", "7"},
        {QuestType::ClearBossHunt, "12", "12"},
    };
    for (const Report& r : reports) {
        manager->AddOrSetQuestProgress(r.type, r.value);
        EXPECT_EQ(quest->GetAccumulatedQuestProgress(r.type), r.expected) << r.value;
        EXPECT_EQ(quest->GetResettableQuestProgress(r.type), r.expected) << r.value;
        EXPECT_EQ(quest->GetDailyQuestProgress(r.type), r.expected) << r.value;
        ASSERT_FALSE(events.events.empty());
        EXPECT_EQ(events.events.back().questType, r.type);
        EXPECT_EQ(events.events.back().accumulatedProgress, r.expected);
        EXPECT_EQ(events.events.back().dailyProgress, r.expected);
    }
    // A report that leaves the figure as it was, such as 2-5 after 3-1, still sends its event.
    EXPECT_EQ(events.Count(), reports.size());
    // A type that was never reported reads as "0", so callers get a number even without a saved
    // entry.
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::SummonBot), "0");
}

// Each value has the wrong form for its type: a word where a number is added, a lone number where
// a stage and level are needed, and a stage and level where a plain level is needed. The refusal
// comes before the counters and the event.
TEST_F(QuestTest, UnreadableReportsAreLoggedAndChangeNothing) {
    Start();
    EventRecorder<QuestEvent> events;
    LogCapture log;
    manager->AddOrSetQuestProgress(QuestType::KillZombies, "three");
    manager->AddOrSetQuestProgress(QuestType::ClearStage, "7");
    manager->AddOrSetQuestProgress(QuestType::ClearRescue, "2-1");
    EXPECT_EQ(events.Count(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a whole number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is no level"));
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::KillZombies), "0");
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::ClearRescue), "0");
}

// Seeding takes the level before the current one, as that is the last one won: 2-1 gives 1-10,
// boss hunt 4 gives 3, rescue 1 gives 0 and zombie capture 3 gives 2.
TEST_F(QuestTest, ProgressIsSavedUnderItsKeysAndTheFirstStartSeedsTheLevelsWonBefore) {
    world.Start();
    world.player->currentGameStage = 2;
    world.player->currentGameLevel = 1;
    world.bossHunt->bossHuntLevel = 4;
    world.bossHunt->rescueCitizenLevel = 1;
    world.zombieCapture->currentLevel = 3;
    // Built after the levels above are set, because the constructor seeds from them.
    manager = std::make_unique<QuestManager>();
    // The flag still reads false in the session that did the seeding, and reads true after the
    // restart below.
    EXPECT_FALSE(quest->HasInitializedFirstTime);
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::ClearStage), "1-10");
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::ClearBossHunt), "3");
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::ClearRescue), "0");
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::ClearZombieCapture), "2");
    manager->AddOrSetQuestProgress(QuestType::KillZombies, "5");
    quest->completedChainQuestCount = 3;
    quest->currentChainQuestIndex = 2;
    quest->chainQuestWrapAroundTimes = 1;
    quest->claimedDailyQuest = 5;

    world.player->currentGameStage = 4;  // a later start seeds nothing
    Restart();
    const KeyValueStore& store = PlayerStores::Progress();
    // The whole text is compared, so the type names used as keys, their order and the quotes
    // around the figures are all part of the saved form.
    EXPECT_EQ(
        store.GetString("QUEST_ACCUMULATION_PROGRESS"),
        R"({"ClearBossHunt":"3","ClearRescue":"0","ClearStage":"1-10","ClearZombieCapture":"2","KillZombies":"5"})");
    EXPECT_TRUE(store.HasKey("QUEST_RESETTABLE_PROGRESS"));
    EXPECT_TRUE(store.HasKey("QUEST_DAILY_PROGRESS"));
    EXPECT_EQ(store.GetInt("QUEST_COMPLETED_CHAIN_QUEST_COUNT"), 3);
    EXPECT_EQ(store.GetInt("QUEST_CURRENT_CHAIN_QUEST_INDEX"), 2);
    EXPECT_EQ(store.GetInt("QUEST_CLAIMED_DAILY_QUEST"), 5);
    EXPECT_EQ(store.GetInt("QUEST_CHAIN_QUEST_WRAP_AROUND_TIMES"), 1);
    EXPECT_TRUE(quest->HasInitializedFirstTime);
    // Seeding again from 4-1 would have made this 3-10.
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::ClearStage), "1-10");
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::KillZombies), "5");
    EXPECT_EQ(quest->chainQuestWrapAroundTimes, 1);
}

// Before the first win the stage figure is "0-0", which does not complete even a goal of 1-1. The
// other types start from a plain "0".
TEST_F(QuestTest, AFirstStartAtTheFirstLevelSeedsNoLevel) {
    Start();
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::ClearStage), "0-0");
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::ClearBossHunt), "0");
}

TEST_F(QuestTest, DamagedSavedMapsStartEmptyAndAbsentIndexFollowsTheCompletedCount) {
    // No manager is built here, so nothing seeds or resets the maps between the Load below and the
    // checks.
    world.Start();
    PlayerStores::Progress().SetString("QUEST_ACCUMULATION_PROGRESS", "{not json");
    // Text that is not JSON costs the whole map, but here the map survives and just the bad
    // entries are dropped: the unknown type name and the figure stored as a number instead of a
    // string.
    PlayerStores::Progress().SetString("QUEST_DAILY_PROGRESS", R"({"KillZombies":"4","Nonsense":"1","BuyWagon":3})");
    PlayerStores::Progress().SetInt("QUEST_COMPLETED_CHAIN_QUEST_COUNT", 6);
    LogCapture log;
    quest->Load();
    EXPECT_TRUE(quest->accumulationProgress.empty());
    EXPECT_EQ(quest->dailyProgress, (QuestProfile::ProgressMap{{QuestType::KillZombies, "4"}}));
    // With no saved index, six completed quests put the player on row 6, counted from zero.
    EXPECT_EQ(quest->currentChainQuestIndex, 6);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
}

TEST_F(QuestTest, DailyProgressAndClaimsResetOnANewDayAndAtMidnight) {
    daily->rawDailyQuests = {Daily(0, QuestType::KillZombies, "2"), Daily(33, QuestType::BuyWagon, "1")};
    Start();
    manager->AddOrSetQuestProgress(QuestType::KillZombies, "2");
    const RawDailyQuest kills = daily->rawDailyQuests[0];
    ASSERT_TRUE(manager->IsDailyQuestCompleted(kills));
    const auto gold = world.player->currentGold;
    ASSERT_TRUE(manager->ClaimDailyQuest(kills, false));
    EXPECT_EQ(world.player->currentGold, gold + 100);
    EXPECT_FALSE(manager->ClaimDailyQuest(kills, false));  // once a day
    EXPECT_EQ(world.player->currentGold, gold + 100);
    // Ids equal modulo 32 share one claimed mark.
    EXPECT_TRUE(manager->IsDailyQuestClaimed(Daily(32, QuestType::BuyWagon, "1")));
    // 33 modulo 32 is 1, so this row does not share the mark of row 0, whereas id 32 above does.
    EXPECT_FALSE(manager->IsDailyQuestClaimed(daily->rawDailyQuests[1]));

    // Midnight while the game is running reaches the manager through this event alone. It clears
    // the daily figures and claims, and the accumulated figure keeps its 2.
    TodayMidnightEvent midnight;
    midnight.Trigger();
    EXPECT_FALSE(manager->IsDailyQuestClaimed(kills));
    EXPECT_EQ(manager->GetDailyQuestProgress(QuestType::KillZombies), "0");
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::KillZombies), "2");

    // A start later the same day keeps today's figures; a start on a later day clears them.
    manager->AddOrSetQuestProgress(QuestType::KillZombies, "2");
    manager->ClaimDailyQuest(kills, false);
    // An hour later is still the same date, so the mark and the figure must come back from the
    // save.
    RestartAt(ProfileWorld::START.AddSeconds(3600));
    EXPECT_TRUE(manager->IsDailyQuestClaimed(kills));
    EXPECT_EQ(manager->GetDailyQuestProgress(QuestType::KillZombies), "2");
    RestartAt(ProfileWorld::START.AddDays(1));
    EXPECT_FALSE(manager->IsDailyQuestClaimed(kills));
    EXPECT_EQ(manager->GetDailyQuestProgress(QuestType::KillZombies), "0");
    // The two kills before midnight and the two after it add up to 4, as no daily reset touches
    // this counter.
    EXPECT_EQ(quest->GetAccumulatedQuestProgress(QuestType::KillZombies), "4");
}

TEST_F(QuestTest, TheChainWrapsAroundWithRaisedStageGoalsAndEndsWhenTheWrapRowIsPastTheEnd) {
    for (int i = 0; i < 10; ++i)
        chain->rawChainQuests.push_back(Chain(i, QuestType::KillZombies, "1"));
    chain->rawChainQuests[7] = Chain(7, QuestType::ClearStage, "5-1");
    world.config->chainQuestWrapAroundAtQuestIndex = 4;
    Start();
    // Starts on the last of ten rows, so a single step passes the end. NextChainQuest moves on
    // without a claim and still counts one quest as completed.
    quest->currentChainQuestIndex = 9;
    manager->NextChainQuest();
    EXPECT_EQ(quest->currentChainQuestIndex, 4);
    EXPECT_EQ(quest->chainQuestWrapAroundTimes, 1);
    EXPECT_EQ(quest->completedChainQuestCount, 1);
    quest->currentChainQuestIndex = 7;
    // Each wrap raises the stage by one, so 5-1 becomes 6-1 after one wrap and 8-1 after three.
    // The sum is made from the sheet's own 5-1 at each read, so raises do not pile up, and the
    // goal is not held to the five stages of the test database.
    EXPECT_EQ(manager->GetCurrentChainQuest().Value, "6-1");
    quest->chainQuestWrapAroundTimes = 3;
    EXPECT_EQ(manager->GetCurrentChainQuest().Value, "8-1");

    // Row 40 does not exist in a sheet of ten, so passing the end now finishes the chain. The
    // current quest is then a NullQuest row, which is not completed and cannot be claimed.
    world.config->chainQuestWrapAroundAtQuestIndex = 40;
    quest->currentChainQuestIndex = 9;
    manager->NextChainQuest();
    EXPECT_FALSE(manager->IsThereAnyChainQuestLeft());
    EXPECT_EQ(manager->GetCurrentChainQuest().QuestType, QuestType::NullQuest);
    EXPECT_FALSE(manager->IsCurrentChainQuestCompleted());
    EXPECT_FALSE(manager->ClaimChainQuest(false));
}

TEST_F(QuestTest, CompletionComparesStageGoalsAsLevelNumbersAndCountsAsWholeNumbers) {
    Start();
    struct Case {
        QuestType type;
        std::string required, saved;
        bool completed;
    };
    // The stage weighs more than the level, so 3-1 completes 2-5 although 1 is less than 5. A
    // NullQuest stays open even when both figures are equal.
    const std::vector<Case> cases = {
        {QuestType::ClearStage, "2-5", "2-5", true},  {QuestType::ClearStage, "2-5", "3-1", true},
        {QuestType::ClearStage, "2-5", "2-4", false}, {QuestType::ClearStage, "1-1", "0-0", false},
        {QuestType::KillZombies, "30", "30", true},   {QuestType::KillZombies, "30", "29", false},
        {QuestType::KillZombies, "30", "-2", false},  {QuestType::NullQuest, "0", "0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->IsQuestCompleted(c.type, c.required, c.saved), c.completed) << c.required << " " << c.saved;
}

// The player is at stage 1, so claiming row 0 passes over rows 1 and 2 and lands on row 3. The
// completed count becomes 3, although row 0 is the only one that pays.
TEST_F(QuestTest, AClaimGrantsOnceAndSkipsRowsTheStageHasNotOpenedCountingThemCompleted) {
    chain->rawChainQuests = {
        Chain(0, QuestType::ClearLevelQuantity, "1"),
        Chain(1, QuestType::SummonBot, "5"),     // pets open at stage 6
        Chain(2, QuestType::UpgradeTrain, "1"),  // train heads at stage 8
        Chain(3, QuestType::KillZombies, "3", false),
    };
    Start();
    EXPECT_FALSE(manager->ClaimChainQuest(false));  // not completed yet
    manager->AddOrSetQuestProgress(QuestType::ClearLevelQuantity, "1");
    // Reported while row 0 is still current, so that the claim has an earlier figure to leave
    // behind when it reaches row 3.
    manager->AddOrSetQuestProgress(QuestType::KillZombies, "40");
    const auto diamonds = world.player->currentDiamond;
    const auto items = manager->ClaimChainQuest(false);
    ASSERT_TRUE(items);
    // One item for three rows counted as completed: the skipped rows grant nothing.
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ((*items)[0].value, BigInteger(10));
    EXPECT_EQ(world.player->currentDiamond, diamonds + 10);
    EXPECT_EQ(quest->currentChainQuestIndex, 3);
    EXPECT_EQ(manager->GetCompletedChainQuestCount(), 3);
    // A quest that does not accumulate counts from the moment it is reached.
    EXPECT_EQ(manager->GetChainQuestProgress(QuestType::KillZombies, false), "0");
    EXPECT_EQ(manager->GetChainQuestProgress(QuestType::KillZombies, true), "40");
    // Row 3 asks for 3 kills. The accumulated 40 would be enough, but this row reads the
    // resettable figure, which is 0.
    EXPECT_FALSE(manager->IsCurrentChainQuestCompleted());
    // The index has moved to a row that is not completed, and that is what stops a second call
    // from paying again.
    EXPECT_FALSE(manager->ClaimChainQuest(false));
    EXPECT_EQ(world.player->currentDiamond, diamonds + 10);
}

// After row 0 the chain can only go round between rows 1 and 2, both closed at stage 1, so a
// search without a limit would not end. The claim gives up with a warning, still pays, and leaves
// a real quest as the current one.
TEST_F(QuestTest, RowsThatAreAllClosedAfterTheWrapDoNotStallTheClaim) {
    chain->rawChainQuests = {Chain(0, QuestType::ClearLevelQuantity, "1"), Chain(1, QuestType::SummonBot, "1"),
                             Chain(2, QuestType::UpgradeTrain, "1")};
    world.config->chainQuestWrapAroundAtQuestIndex = 1;
    Start();
    manager->AddOrSetQuestProgress(QuestType::ClearLevelQuantity, "1");
    LogCapture log;
    ASSERT_TRUE(manager->ClaimChainQuest(false));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no chain quest is open at stage 1"));
    EXPECT_NE(manager->GetCurrentChainQuest().QuestType, QuestType::NullQuest);
}

TEST_F(QuestTest, AStageQuestReachedAfterAClaimWaitsForTheNextWin) {
    chain->rawChainQuests = {Chain(0, QuestType::ClearLevelQuantity, "1"),
                             Chain(1, QuestType::ClearStage, "1-3", false)};
    Start();
    manager->AddOrSetQuestProgress(QuestType::ClearLevelQuantity, "1");
    // 1-4 is already beyond the goal of 1-3, but it is reported before the claim reaches that row.
    manager->AddOrSetQuestProgress(QuestType::ClearStage, "1-4");
    ASSERT_TRUE(manager->ClaimChainQuest(false));
    // The claim puts the resettable stage figure at 1-1, below the goal of 1-3. The next report,
    // 1-5, replaces it and completes the quest.
    EXPECT_EQ(manager->GetChainQuestProgress(QuestType::ClearStage, false), "1-1");
    EXPECT_FALSE(manager->IsCurrentChainQuestCompleted());
    manager->AddOrSetQuestProgress(QuestType::ClearStage, "1-5");
    EXPECT_TRUE(manager->IsCurrentChainQuestCompleted());
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// A finished count shows the goal on both sides, so 73 of 50 reads 50/50, and a negative count
// reads 0. An unfinished count colours just the left number. A stage goal shows the goal alone,
// and its colour is the only sign of progress.
TEST(QuestGoalTextTest, CountsAreHeldToTheGoalAndStageGoalsColourByCompletion) {
    struct Case {
        QuestType type;
        std::string goal, progress;
        bool completed;
        std::string text;
    };
    const std::vector<Case> cases = {
        {QuestType::KillZombies, "50", "73", true, "(<color=green>50/50</color>)"},
        {QuestType::KillZombies, "50", "-2", false, "(<color=red>0</color>/50)"},
        {QuestType::KillZombies, "50", "12", false, "(<color=red>12</color>/50)"},
        {QuestType::ClearStage, "2-5", "3-1", true, "<color=green>2-5</color>"},
        {QuestType::ClearStage, "2-5", "1-9", false, "<color=red>2-5</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestGoalText(c.type, c.goal, c.progress, c.completed), c.text) << c.progress;
}

}  // namespace
}  // namespace rh
