/*
 * Checks how a StageDatabase looks up stages, generates the ones past the authored list, numbers
 * levels, grows rewards and is built from sheet rows. The tests fill a database with small helpers
 * or through BuildStageDatabase, then compare multipliers and rewards as whole-number text.
 * Generated stages and reward levels are kept in the database once asked for, so the order of
 * requests matters and several tests vary it. The import tests feed raw rows and check both the
 * result and the messages logged for rows that cannot be used.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "shell/BattleTables.h"
#include "shell/StageDatabase.h"

namespace rh {
namespace {

// The kill target follows the level number, so a copied level can be told from its neighbour:
// level 2 asks for 12 kills. The percents default to 0, which carries a multiplier on unchanged
// from level to level.
LevelData Level(int number, float hpPercent = 0, float goldPercent = 0, int mapId = 1) {
    LevelData l;
    l.level = number;
    l.mapId = mapId;
    l.initEnemy = 3;
    l.maxEnemy = 6;
    l.targetEnemyKill = 10 + number;
    l.timeOut = 60;
    l.enemyBonusHp = hpPercent;
    l.bonusGold = goldPercent;
    l.enemySpawnRate = {{EnemyType::ZombieSmall1, 3}, {EnemyType::ZombieNormal1, 1}};
    return l;
}

// `counts[i]` levels in stage i + 1, with no growth.
StageDatabase Database(const std::vector<int>& counts) {
    StageDatabase db;
    for (size_t s = 0; s < counts.size(); ++s) {
        StageData stage;
        stage.stage = static_cast<int>(s) + 1;
        for (int l = 1; l <= counts[s]; ++l)
            stage.levels.push_back(Level(l));
        db.stages.push_back(stage);
    }
    return db;
}

// Hit points come first and gold second. Both are text, so a failed check prints the exact digits.
std::pair<std::string, std::string> Multipliers(const LevelData& l) {
    return {l.hpBonusMultiplier.Value.ToString(), l.goldBonusMultiplier.Value.ToString()};
}
using M = std::pair<std::string, std::string>;

// 30 authored stages; the last one has two levels growing hit points by 10 and 20 percent and gold by 50 and
// 0 percent, and ends on multipliers (1000, 200).
StageDatabase ThirtyStages() {
    // Stages 1 to 29 have 10 levels each and stage 30 has 2, so a copy of stage 30 shows by its
    // level count.
    StageDatabase db = Database(std::vector<int>(29, 10));
    StageData last;
    last.stage = 30;
    last.levels = {Level(1, 10, 50, 2), Level(2, 20, 0, 3)};
    // Only the last level gets these values, because growth past stage 30 starts from the last
    // level and not from level 1.
    last.levels[1].hpBonusMultiplier.Value = 1000;
    last.levels[1].goldBonusMultiplier.Value = 200;
    db.stages.push_back(last);
    return db;
}

TEST(StageDatabaseTest, StagePastTheAuthoredOnesCopiesTheLastAndCompoundsItsPercents) {
    StageDatabase db = ThirtyStages();
    const StageData* s31 = db.GetStageData(31);
    ASSERT_NE(s31, nullptr);
    EXPECT_EQ(s31->stage, 31);  // its own number, not the number of the stage it was copied from
    ASSERT_EQ(s31->levels.size(), 2u);
    // Each generated level multiplies the running value of the level before it by its own percent.
    // Hit points run 1000, 1100, 1320 and gold 200, 300, 300, since level 2 adds no gold.
    EXPECT_EQ(Multipliers(s31->levels[0]), (M{"1100", "300"}));  // 1000 x 110 / 100, 200 x 150 / 100
    EXPECT_EQ(Multipliers(s31->levels[1]), (M{"1320", "300"}));
    // Everything else is the copied stage's.
    EXPECT_EQ(s31->levels[0].mapId, 2);
    EXPECT_EQ(s31->levels[1].mapId, 3);
    EXPECT_EQ(s31->levels[1].targetEnemyKill, 12);
    EXPECT_EQ(s31->levels[1].enemySpawnRate.size(), 2u);
    // The authored stage is untouched and the generated one is kept.
    EXPECT_EQ(Multipliers(db.stages[29].levels[1]), (M{"1000", "200"}));
    // The same pointer comes back, so the second request is answered from the stored stage and not
    // with a new copy.
    EXPECT_EQ(db.GetStageData(31), s31);
    // The key is the zero-based index: stage 31 is stored under 30.
    EXPECT_EQ(db.generatedStages.count(30), 1u);

    // 32 continues from 31's last level.
    const StageData* s32 = db.GetStageData(32);
    ASSERT_NE(s32, nullptr);
    EXPECT_EQ(s32->stage, 32);
    // Stage 31 ended on (1320, 300), so this is 1320 x 110 / 100 = 1452 and 300 x 150 / 100 = 450.
    EXPECT_EQ(Multipliers(s32->levels[0]), (M{"1452", "450"}));
    EXPECT_EQ(Multipliers(s32->levels[1]), (M{"1742", "450"}));  // 1452 x 120 / 100 = 1742.4
}

TEST(StageDatabaseTest, StageAskedFirstCompoundsTheSkippedStagesAndDividesOnce) {
    StageDatabase db = ThirtyStages();
    // 33 first: stage 30's percents twice over (1000 x (110 x 120)^2 / 100^4 = 1742.4), then the level pass.
    const StageData* s33 = db.GetStageData(33);
    ASSERT_NE(s33, nullptr);
    EXPECT_EQ(s33->stage, 33);
    // The skipped stages leave 1742 hit points and 200 x (150 x 100)^2 / 100^4 = 450 gold. Level 1
    // gives 1742 x 110 / 100 = 1916.2, cut to 1916, and 450 x 150 / 100 = 675. Level 2 gives 1916
    // x 120 / 100 = 2299.2, cut to 2299.
    EXPECT_EQ(Multipliers(s33->levels[0]), (M{"1916", "675"}));
    EXPECT_EQ(Multipliers(s33->levels[1]), (M{"2299", "675"}));
    // Stages 31 and 32 were covered by the formula and are not stored.
    EXPECT_EQ(db.generatedStages.size(), 1u);

    // The direct path rounds once for the skipped stages, the stage-by-stage path after every level.
    StageDatabase a = ThirtyStages(), b = ThirtyStages();
    for (StageDatabase* d : {&a, &b}) {
        for (LevelData& l : d->stages[29].levels)
            l.enemyBonusHp = 1;
        d->stages[29].levels[1].hpBonusMultiplier.Value = 999;
    }
    // Asking for 31 first forces the stage-by-stage path: 999 becomes 1008 and 1018 in stage 31,
    // then 1028 and 1038 in stage 32, losing a fraction each time.
    a.GetStageData(31);
    EXPECT_EQ(a.GetStageData(32)->levels[1].hpBonusMultiplier.Value.ToString(), "1038");
    // The direct path gives 999 x 101^2 / 100^2 = 1019.08, cut to 1019, then 1029 and 1039. A
    // stage's value can therefore depend on which stages were asked for before it.
    EXPECT_EQ(b.GetStageData(32)->levels[1].hpBonusMultiplier.Value.ToString(), "1039");

    // Far past the authored stages the multipliers are computed directly, and keep growing.
    StageDatabase far = ThirtyStages();
    const StageData* s3000 = far.GetStageData(3000);
    ASSERT_NE(s3000, nullptr);
    // Hit points grow by a factor of 1.32 per stage, which over 2970 stages is about 10^358. That
    // is past the range of a double, so the multiplier's type has to carry it.
    EXPECT_GT(s3000->levels[1].hpBonusMultiplier.Value, s33->levels[1].hpBonusMultiplier.Value);
}

TEST(StageDatabaseTest, InvalidStageAndLevelNumbersAreLoggedAndGiveNull) {
    StageDatabase db = Database({10, 10});
    struct Case {
        int stage, level;
        const char* message;
    };
    // Stage 5 lies past the two authored ones and copies stage 2's 10 levels, so level 11 is out
    // of range there as well.
    const Case cases[] = {{0, 1, "Invalid stage number"},
                          {-3, 1, "Invalid stage number"},
                          {1, 0, "Invalid level number"},
                          {1, 11, "Invalid level number"},
                          {5, 11, "Invalid level number"}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(db.GetLevelData(c.stage, c.level), nullptr) << c.stage << "-" << c.level;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.stage << "-" << c.level;
    }
    LogCapture log;
    ASSERT_NE(db.GetLevelData(2, 10), nullptr);
    EXPECT_EQ(db.GetLevelData(2, 10)->level, 10);
    EXPECT_NE(db.GetLevelData(5, 1), nullptr);  // generated
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    // The stage's own lookup is silent.
    EXPECT_EQ(db.stages[0].GetLevelData(0), nullptr);
    EXPECT_EQ(db.stages[0].GetLevelData(11), nullptr);
    EXPECT_TRUE(db.stages[0].IsLastLevel(10));
    EXPECT_FALSE(db.stages[0].IsLastLevel(9));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);

    // With no authored stage there is nothing to copy, so even stage 1 gives null.
    StageDatabase empty;
    EXPECT_EQ(empty.GetStageData(1), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stage 1 cannot be generated"));
}

TEST(StageDatabaseTest, OverallLevelNumbersAndTheirInverse) {
    StageDatabase db = Database({10, 10, 10});
    struct Case {
        int stage, level, count;
    };
    // Stages past the authored ones count the last authored stage's 10 levels.
    const Case cases[] = {{1, 1, 1}, {1, 10, 10}, {2, 10, 20}, {3, 4, 24}, {4, 1, 31}, {5, 2, 42}, {40, 10, 400}};
    for (const Case& c : cases) {
        // Both directions are checked on the same pairs: 5-2 is four full stages of 10 plus 2, and
        // 42 leads back to 5-2. Counts such as 10 and 400 fall on the last level of a stage, where
        // an inverse that is off by one would slip into the next stage.
        EXPECT_EQ(db.GetLevelCount(c.stage, c.level), c.count) << c.stage << "-" << c.level;
        EXPECT_EQ(db.GetStageAndLevelByLevelCount(c.count), std::make_pair(c.stage, c.level)) << c.count;
    }

    // With unequal stages, 15 is the last level of stage 2 (10 + 5), and stages 4 and 5 count 8
    // levels each, like stage 3.
    StageDatabase mixed = Database({10, 5, 8});
    EXPECT_EQ(mixed.GetLevelCount(3, 1), 16);
    EXPECT_EQ(mixed.GetLevelCount(5, 3), 10 + 5 + 8 + 8 + 3);
    EXPECT_EQ(mixed.GetStageAndLevelByLevelCount(15), std::make_pair(2, 5));
    EXPECT_EQ(mixed.GetStageAndLevelByLevelCount(34), std::make_pair(5, 3));
    EXPECT_EQ(mixed.GetLevelCountAtStage(2), 5);
    EXPECT_EQ(mixed.GetLevelCountAtStage(99), 8);

    for (int bad : {0, -1}) {
        LogCapture log;
        // The pair (0, 0) cannot be mistaken for a result, as stage and level numbers start at 1.
        EXPECT_EQ(db.GetStageAndLevelByLevelCount(bad), std::make_pair(0, 0));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, StageDatabase::INVALID_LEVEL_COUNT_WARNING));
    }
    LogCapture log;
    EXPECT_EQ(db.GetLevelCountAtStage(0), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid stage number"));

    // A stage without levels cannot use up a count: an error, not an endless loop.
    StageDatabase holed = Database({10, 0, 10});
    // Stage 1 takes 10 of the 15, which leaves 5 to be placed when the empty stage 2 is reached.
    EXPECT_EQ(holed.GetStageAndLevelByLevelCount(15), std::make_pair(0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Stage 2 has no levels"));
    EXPECT_EQ(StageDatabase().GetStageAndLevelByLevelCount(3), std::make_pair(0, 0));
}

TEST(StageDatabaseTest, LevelRewardGrowsByItsMilestoneFactorRoundedDownEveryLevel) {
    StageDatabase db = Database({10, 10, 10});
    // A reward has a type, a base and milestones of level and factor. The first milestone at or
    // above the overall level gives the factor, so gold uses 1.1 up to level 10 and 1.05 from
    // level 11.
    db.LevelItemRewards = {
        {ItemType::Gold, 100, {{10, 1.1f}, {20, 1.05f}}},
        {ItemType::Diamond, 10, {{100, 1.05f}}},
    };
    struct Case {
        int stage, level;
        const char* gold;
    };
    // 110 percent for overall levels 1 to 10, then 104 percent (1.05 in single precision), also past 20.
    const Case cases[] = {{1, 1, "110"},  {1, 2, "121"}, {1, 10, "256"}, {2, 1, "266"},
                          {2, 10, "373"}, {3, 1, "387"}, {3, 10, "547"}};
    // Asked out of order and again, so that cached levels are continued from, jumped back over and reused.
    for (int i : {3, 6, 0, 5, 1, 4, 2, 0, 1, 2, 3, 4, 5, 6}) {
        const Case& c = cases[i];
        ItemAmounts reward = db.GetLevelReward(c.stage, c.level);
        ASSERT_EQ(reward.size(), 2u);
        EXPECT_EQ(reward[0].first, ItemType::Gold);
        // Gold starts at 100 x 110 / 100 = 110, then 121, then 133.1 cut to 133, and reaches 256
        // at overall level 10. Level 11 is 256 x 104 / 100 = 266.24, cut to 266.
        EXPECT_EQ(reward[0].second.ToString(), c.gold) << c.stage << "-" << c.level;
        // 10 x 104 / 100 rounds back down to 10: a small base with a small factor stays flat.
        EXPECT_EQ(reward[1].first, ItemType::Diamond);
        EXPECT_EQ(reward[1].second.ToString(), "10");
    }
    StageDatabase fresh = Database({10, 10, 10});
    fresh.LevelItemRewards = db.LevelItemRewards;
    // The first request here is overall level 21, with no cached level to continue from, and it
    // must still reach the same 387.
    EXPECT_EQ(fresh.GetLevelReward(3, 1)[0].second.ToString(), "387");

    LogCapture log;
    fresh.TestLogLevelReward(1, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Gold : 110"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Diamond : 10"));
}

TEST(StageDatabaseTest, RewardWithoutMilestonesStaysAtItsBase) {
    StageDatabase db = Database({10});
    db.LevelItemRewards = {{ItemType::Gold, 50, {}}};
    LogCapture log;
    EXPECT_EQ(db.GetLevelReward(1, 5)[0].second.ToString(), "50");
    EXPECT_EQ(db.GetLevelReward(1, 6)[0].second.ToString(), "50");
    // Two lookups give one message, not one for each level asked for.
    EXPECT_EQ(log.Count(LogLevel::Error, "Level reward Gold has no milestones"), 1);
}

// One row is one enemy of a level. Rows with the same Stage and Level become a single LevelData
// with one spawn entry per row.
RawStage StageRow(int stage, int level, EnemyType enemy, int weight, int hp = 0, int gold = 0, int mapId = 1) {
    RawStage r;
    r.Stage = stage;
    r.MapId = mapId;
    r.Level = level;
    r.InitEnemy = 2;
    r.MaxEnemy = 5;
    r.TargetEnemyKill = 10;
    r.TimeOut = 45;
    r.EnemyBonusHp = hp;
    r.BonusGold = gold;
    r.Enemy = enemy;
    r.EnemySpawnRate = weight;
    return r;
}

TEST(StageImportTest, LevelsFromRowsWithMultipliersCompoundingFromTheFirstLevel) {
    RawStageData sheet;
    sheet.rawStages = {
        StageRow(1, 1, EnemyType::ZombieSmall1, 5),
        StageRow(1, 1, EnemyType::ZombieSmall2, 1),
        StageRow(1, 2, EnemyType::ZombieSmall1, 4, 10, 5),
        StageRow(2, 1, EnemyType::ZombieNormal1, 1, 10, 5, 2),  // listed before stage 1 level 3: order is free
        StageRow(1, 3, EnemyType::ZombieSmall2, 2, 10, 5),
    };
    RawLevelRewardData rewards;
    rewards.rawLevelRewards = {
        {ItemType::Gold, 40, 10, 1.1f}, {ItemType::Diamond, 2, 100, 1.0f}, {ItemType::Gold, 40, 100, 1.05f}};
    LogCapture log;
    auto db = BuildStageDatabase(sheet, rewards);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    ASSERT_EQ(db->stages.size(), 2u);
    ASSERT_EQ(db->stages[0].levels.size(), 3u);
    const LevelData& first = db->stages[0].levels[0];
    EXPECT_EQ(first.level, 1);
    EXPECT_FLOAT_EQ(first.timeOut, 45.0f);
    ASSERT_EQ(first.enemySpawnRate.size(), 2u);
    EXPECT_EQ(first.enemySpawnRate[1].enemy, EnemyType::ZombieSmall2);
    EXPECT_FLOAT_EQ(first.enemySpawnRate[1].rate, 1.0f);
    EXPECT_EQ(Multipliers(first), (M{"100", "100"}));
    EXPECT_EQ(Multipliers(db->stages[0].levels[1]), (M{"110", "105"}));
    EXPECT_EQ(Multipliers(db->stages[0].levels[2]), (M{"121", "110"}));  // gold 105 x 105 / 100 = 110.25
    // Compounding runs on across the stage border instead of starting again from 100: 121 x 110 /
    // 100 = 133.1 and 110 x 105 / 100 = 115.5, both cut.
    EXPECT_EQ(Multipliers(db->stages[1].levels[0]), (M{"133", "115"}));
    EXPECT_EQ(db->stages[1].levels[0].mapId, 2);
    EXPECT_EQ(db->stages[0].levels[0].hpBonusMultiplier._textValue, "100");

    ASSERT_EQ(db->LevelItemRewards.size(), 2u);
    EXPECT_EQ(db->LevelItemRewards[0].rewardType, ItemType::Gold);
    EXPECT_EQ(db->LevelItemRewards[0].baseQuantity, 40);
    // The two Gold rows form one reward although a Diamond row stands between them.
    ASSERT_EQ(db->LevelItemRewards[0].levelMilestones.size(), 2u);
    EXPECT_EQ(db->LevelItemRewards[0].levelMilestones[1].level, 100);
    EXPECT_EQ(db->LevelItemRewards[1].rewardType, ItemType::Diamond);
}

TEST(StageImportTest, GapsEndTheStagesOrTheLevelsAndBadNumbersAreSkipped) {
    RawStageData sheet;
    sheet.rawStages = {
        StageRow(1, 1, EnemyType::ZombieSmall1, 1), StageRow(1, 2, EnemyType::ZombieSmall1, 1),
        StageRow(1, 4, EnemyType::ZombieSmall1, 1),  // level 3 is missing
        StageRow(2, 1, EnemyType::ZombieSmall1, 1), StageRow(0, 1, EnemyType::ZombieSmall1, 1),
        StageRow(4, 1, EnemyType::ZombieSmall1, 1),  // stage 3 is missing
    };
    LogCapture log;
    auto db = BuildStageDatabase(sheet, {}, "RawStageData.csv");
    // Nothing after a gap is kept: level 4 goes because level 3 is missing, and stage 4 because
    // stage 3 is. The row for stage 0 is skipped by itself.
    ASSERT_EQ(db->stages.size(), 2u);
    EXPECT_EQ(db->stages[0].levels.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RawStageData.csv: stage 0 level 1: stage and level numbers start at 1"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "RawStageData.csv: stage 1 level 3 has no rows; the stage ends at level 2"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "RawStageData.csv: stage 3 has no rows; the authored stages end at stage 2"));

    // A level whose later row disagrees keeps its first row's values.
    RawStageData clash;
    clash.rawStages = {StageRow(1, 1, EnemyType::ZombieSmall1, 1), StageRow(1, 1, EnemyType::ZombieSmall2, 1, 0, 0, 7)};
    auto c = BuildStageDatabase(clash, {});
    // The level's own values come from its first row, map 1 and not 7, while the later row still
    // adds its enemy to the spawn list.
    EXPECT_EQ(c->stages[0].levels[0].mapId, 1);
    EXPECT_EQ(c->stages[0].levels[0].enemySpawnRate.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "stage 1 level 1: a later row differs"));
}

}  // namespace
}  // namespace rh
