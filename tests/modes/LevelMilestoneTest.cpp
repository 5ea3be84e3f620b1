/*
 * Checks how milestone rows turn a level into a running total, first on plain row lists and then
 * through Boss Hunt data loaded from JSON. Each level from 1 up adds the increment of the row in
 * force at that level, and the data object puts its base stage or base reward under that sum. The
 * file tests write their JSON to a temporary file and load it back, which also covers sorting, bad
 * entries and a missing file.
 */
#include "modes/common/LevelMilestone.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "modes/BossHuntData.h"

namespace rh {
namespace {

TEST(LevelMilestoneTest, EachLevelAddsTheIncrementOfTheRowInForce) {
    struct Case {
        const char* what;
        std::vector<BossHuntLevelMilestone> rows;
        std::vector<int> stageTotals;  // levels 0, 1, 2, ...
    };
    // In the first case levels 1 to 4 add 1 each and levels 5 and 6 add 2 each, so level 6 totals
    // 4 + 2 + 2 = 8.
    const Case cases[] = {
        {"two rows", {{1, 1, 0}, {5, 2, 0}}, {0, 1, 2, 3, 4, 6, 8}},
        // The first row applies from level 1 whatever its own level.
        {"first row from level 1", {{3, 1, 0}, {4, 5, 0}}, {0, 1, 2, 3, 8, 13}},
        // Of rows sharing a level, the last is in force.
        {"equal levels", {{1, 1, 0}, {3, 2, 0}, {3, 10, 0}}, {0, 1, 2, 12, 22}},
        {"no rows", {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t level = 0; level < c.stageTotals.size(); ++level)
            EXPECT_EQ(level_milestones::StageIncrease(c.rows, static_cast<int>(level)), c.stageTotals[level]) << level;
        // A negative level totals 0, the same as level 0, even when there are rows.
        EXPECT_EQ(level_milestones::StageIncrease(c.rows, -3), 0);
    }
}

TEST(LevelMilestoneTest, AFractionalRewardIsTruncatedLevelByLevel) {
    // Each level's reward is cut toward zero before it is added. Cutting the sum instead would
    // give 1.5 + 1.5 = 3 at level 2 rather than 2, and rounding down would make -1.7 count as -2
    // rather than -1.
    const std::vector<RescueCitizenLevelMilestone> rows = {{1, 0, 1.5f}, {3, 0, 2.9f}, {5, 0, -1.7f}};
    // 1 + 1 + 2 + 2 - 1 - 1
    const int expected[] = {0, 1, 2, 4, 6, 5, 4};
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(level_milestones::RewardIncrease(rows, level), BigInteger(expected[level])) << level;
}

// The file name carries the test's name and the process id, so tests running in parallel do not
// overwrite each other's file.
class BossHuntDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    std::shared_ptr<BossHuntData> Load(const std::string& json) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the load reads it.
        std::ofstream(file) << json;
        return BossHuntData::LoadAuthored(file.string());
    }
    std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("rh_boss_hunt_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".json");
};

TEST_F(BossHuntDataTest, LevelsBecomeStagesAndRewardsOverTheBase) {
    // The row of level 5 is written first on purpose: levels 1 to 4 must still add 1 each. Level 6
    // is then 10 + 4 * 1 + 2 * 2 = 18.
    auto data = Load(R"({"baseBossStageData": 10, "baseReward": 100, "rewardType": "Diamond",
                         "milestones": [{"level": 5, "stageDataIncrease": 2, "rewardIncrease": 20},
                                        {"level": 1, "stageDataIncrease": 1, "rewardIncrease": 5}]})");
    const int stages[] = {10, 11, 12, 13, 14, 16, 18};
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(data->GetEquivalentStage(level), stages[level]) << level;
    EXPECT_EQ(data->GetLevelReward(0), (std::map<ItemType, BigInteger>{{ItemType::Diamond, 100}}));
    EXPECT_EQ(data->GetLevelReward(6), (std::map<ItemType, BigInteger>{{ItemType::Diamond, 100 + 4 * 5 + 2 * 20}}));
}

TEST_F(BossHuntDataTest, BadEntriesAreReportedAndFallBack) {
    LogCapture log;
    // One bad field drops its whole row, and so does an entry that is no object, which leaves one
    // of the three. Good values beside bad ones, such as levelTimeOut, are still read.
    auto data = Load(R"({"maxKey": "many", "levelTimeOut": 45, "rewardType": "Cookies",
                         "milestones": [{"level": 1, "stageDataIncrease": 1, "rewardIncrease": 2},
                                        {"level": 4, "stageDataIncrease": "x", "rewardIncrease": 2}, 7]})");
    EXPECT_EQ(data->maxKey, 5);
    EXPECT_EQ(data->levelTimeOut, 45);
    EXPECT_EQ(data->rewardType, ItemType::Gold);
    ASSERT_EQ(data->milestones.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown item type 'Cookies'"));

    // A missing file keeps every default.
    auto missing = BossHuntData::LoadAuthored((file.parent_path() / "no_such_boss_hunt.json").string());
    EXPECT_EQ(missing->maxKey, 5);
    EXPECT_TRUE(missing->milestones.empty());
    EXPECT_EQ(missing->GetEquivalentStage(7), missing->baseBossStageData);
}

}  // namespace
}  // namespace rh
