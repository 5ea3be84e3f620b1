// Rescue Citizen's rules apart from the scene: the table, where the groups stand, how the zombies fan out,
// which enemies a level draws and which group the train waits for.
#include "modes/rescue/RescueCitizenRules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "modes/BossHuntData.h"

namespace rh {
namespace {

TEST(RescueCitizenRulesTest, GroupsStandEveryFifteenUnitsWithTheirStopTwoUnitsPast) {
    // With a 15 unit step on a 100 unit track, the third group (i = 2) stands at 0.45 and its
    // trigger lies at 0.47. Both values are fractions of the track length, so multiplying by 100
    // reads them back as units.
    const auto spots = rescue_rules::PlaceGroups(5, 15.0f, 100.0f);
    ASSERT_EQ(spots.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The tolerance of 1e-9 only holds if the fraction is computed in double: 0.15 kept as a
        // float is off by about 6e-9, and the factor of 100 would push that well past the limit.
        EXPECT_NEAR(spots[i].samplePercent * 100.0, 15.0 * (i + 1), 1e-9) << i;
        EXPECT_NEAR(spots[i].triggerPercent * 100.0, 15.0 * (i + 1) + 2.0, 1e-9) << i;
    }
    // A track of no length places nothing (instead of dividing by zero).
    EXPECT_TRUE(rescue_rules::PlaceGroups(5, 15.0f, 0.0f).empty());
    // Asking for no groups is valid input and gives an empty list too.
    EXPECT_TRUE(rescue_rules::PlaceGroups(0, 15.0f, 100.0f).empty());
}

TEST(RescueCitizenRulesTest, AGroupStandsToTheLeftOfTheTrackOnTheGround) {
    SplineSample sample;
    sample.position = {3.0f, 2.0f, 15.0f};
    sample.forward = {0, 0, 1};
    sample.right = {1, 0, 0};
    // The group is moved 5 units against the sample's right vector, so x goes from 3 to -2. The
    // track's height of 2 is dropped to 0, and z stays at 15 because right has no z part.
    const Vector3 p = rescue_rules::GroupPosition(sample, 5.0f);
    EXPECT_FLOAT_EQ(p.x, -2.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 15.0f);
}

TEST(RescueCitizenRulesTest, ZombiesFanOverNinetyDegreesTowardsTheTrack) {
    struct Case {
        int count;
        std::vector<float> angles;
    };
    // The angle is -45 + k * 90 / count. Ten zombies step by 9 degrees and end at 36, four step by
    // 22.5 and end at 22.5: the fan starts on its edge and never reaches +45, and a single zombie
    // gets the edge angle of -45, not the middle.
    const Case cases[] = {
        {10, {-45, -36, -27, -18, -9, 0, 9, 18, 27, 36}},
        // A count that does not divide 90 still spreads evenly.
        {4, {-45, -22.5f, 0, 22.5f}},
        {7, {-45, -32.142857f, -19.285714f, -6.428571f, 6.428571f, 19.285714f, 32.142857f}},
        {1, {-45}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < c.count; ++k)
            EXPECT_NEAR(rescue_rules::FanAngle(k, c.count), c.angles[static_cast<size_t>(k)], 1e-4)
                << c.count << "/" << k;
    }
    // The middle zombie looks straight at the track; the first is turned 45 degrees from it; a group standing
    // on the track has no direction.
    const Vector3 group{0, 0, 0};
    const Vector3 track{10, 0, 0};
    // Zombie 5 of 10 has the angle -45 + 5 * 9 = 0, which leaves the unit vector from the group to
    // the track unturned.
    const Vector3 middle = rescue_rules::FanDirection(group, track, 5, 10);
    EXPECT_NEAR(middle.x, 1.0f, 1e-5);
    EXPECT_NEAR(middle.z, 0.0f, 1e-5);
    const Vector3 first = rescue_rules::FanDirection(group, track, 0, 10);
    EXPECT_NEAR(first.Magnitude(), 1.0f, 1e-5);
    EXPECT_NEAR(first.x, std::sqrt(0.5f), 1e-5);
    // Only the size of z is checked, so the test leaves open to which side a negative angle turns.
    EXPECT_NEAR(std::fabs(first.z), std::sqrt(0.5f), 1e-5);
    EXPECT_FLOAT_EQ(rescue_rules::FanDirection(group, group, 3, 10).SqrMagnitude(), 0.0f);
}

TEST(RescueCitizenRulesTest, EnemyWeightsAreTheWholeRatesOfTheStagesLastLevel) {
    StageData stage;
    stage.levels.resize(2);
    // The first level's ZombieSmall1 must not show up in the result, which proves that the levels
    // are not merged.
    stage.levels[0].enemySpawnRate = {{EnemyType::ZombieSmall1, 50}};
    stage.levels[1].enemySpawnRate = {{EnemyType::ZombieNormal1, 7.9f}, {EnemyType::ZombieFast1, 2.2f}};
    WeightedRandomizer<EnemyType> randomizer(10, 0);
    randomizer.AddOrUpdateValue(EnemyType::ZombieBig1, 100);  // left over from an earlier level
    rescue_rules::FillEnemyWeights(randomizer, stage);
    const auto& list = randomizer.ElementList();
    // Rates are cut to whole weights, not rounded: 7.9 becomes 7 and 2.2 becomes 2. The leftover
    // ZombieBig1 is gone as well, so filling replaces the list instead of updating it.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Value, EnemyType::ZombieNormal1);
    EXPECT_EQ(list[0].Weight, 7);
    EXPECT_EQ(list[1].Value, EnemyType::ZombieFast1);
    EXPECT_EQ(list[1].Weight, 2);
    // A default stage still clears the list, so the weights of the level before cannot leak into
    // the next draw.
    rescue_rules::FillEnemyWeights(randomizer, StageData{});
    EXPECT_TRUE(randomizer.ElementList().empty());
}

TEST(RescueCitizenRulesTest, TheTrainWaitsForTheFirstGroupNotClear) {
    struct Case {
        std::vector<bool> clear;
        int index;
        int expected;
    };
    // The index moves on while its own group is clear and stops at the first that is not. When all
    // three are clear it ends at 3, one past the last group, so a caller must compare it with the
    // count before using it as an index. With no groups it stays at 0.
    const Case cases[] = {
        {{false, false, false}, 0, 0},
        {{true, false, false}, 0, 1},
        // Groups cleared ahead of the train are passed in the same step.
        {{true, true, false}, 0, 2},
        {{true, true, true}, 0, 3},
        // A later group cleared first does not move the index while the current one holds.
        {{false, true, false}, 0, 0},
        {{true, false, true}, 1, 1},
        {{}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rescue_rules::NextUnclearedGroup(c.clear, c.index), c.expected) << c.index;
}

// Each test writes its own JSON to a temporary file and loads it through the same entry point as
// authored data.
class RescueCitizenDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw when there is no file to delete.
        std::filesystem::remove(file, ec);
    }
    std::shared_ptr<RescueCitizenData> Load(const std::string& json) {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before the loader opens it.
        std::ofstream(file) << json;
        return RescueCitizenData::LoadAuthored(file.string());
    }
    // The test name and the process id keep tests that run at the same time in separate processes
    // from overwriting each other's file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("rh_rescue_citizen_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(::getpid()) + ".json");
};

TEST_F(RescueCitizenDataTest, LevelsBecomeStagesAndFractionalRewardsTruncatedLevelByLevel) {
    // The milestones are listed out of order on purpose: the one for level 1 must still serve
    // levels 1 to 3 and the one for level 4 the levels from there on.
    auto data = Load(R"({"baseEnemyStageData": 3, "baseReward": 100, "rewardType": "Diamond", "levelTimeOut": 80,
                         "citizenGroupPerLevel": 4, "citizenPerGroup": 3, "zombiePerGroup": 6,
                         "milestones": [{"level": 4, "stageDataIncrease": 2, "rewardIncrease": 10.9},
                                        {"level": 1, "stageDataIncrease": 1, "rewardIncrease": 2.5}]})");
    EXPECT_EQ(data->levelTimeOut, 80);
    EXPECT_EQ(data->citizenGroupPerLevel, 4);
    EXPECT_EQ(data->citizenPerGroup, 3);
    EXPECT_EQ(data->zombiePerGroup, 6);
    // From the base of 3, levels 1 to 3 add 1 each and levels 4 and 5 add 2 each. Level 0 is the
    // base itself.
    const int stages[] = {3, 4, 5, 6, 8, 10};
    for (int level = 0; level <= 5; ++level)
        EXPECT_EQ(data->GetEquivalentStage(level), stages[level]) << level;
    // 100 + 2 + 2 + 2 + 10 + 10
    EXPECT_EQ(data->GetLevelReward(5), (std::map<ItemType, BigInteger>{{ItemType::Diamond, 126}}));
    LogCapture log;
    data->TestGetLevelReward(5);
    data->TestGetEquivalentStage(5);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Rescue Mode level 5 : reward Diamond - 126"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "boss Hunt level 5 ~ stage 10"));
}

TEST_F(RescueCitizenDataTest, BadOrMissingEntriesAreReportedAndFallBack) {
    LogCapture log;
    // Two kinds of bad milestone are given, an object with a text where a number belongs and a
    // bare number. Both are dropped whole, so the valid stageDataIncrease of the first does not
    // count either.
    auto data = Load(R"({"zombiePerGroup": 0, "citizenPerGroup": "many", "rewardType": "Cookies",
                         "milestones": [{"level": 1, "stageDataIncrease": 1, "rewardIncrease": "x"}, 4]})");
    // Zero is raised to the lowest usable value of 1, not replaced by the default of 10, whereas a
    // value of the wrong type falls back to its default.
    EXPECT_EQ(data->zombiePerGroup, 1) << "a group without zombies could never be cleared";
    EXPECT_EQ(data->citizenPerGroup, 5);
    EXPECT_EQ(data->rewardType, ItemType::Gold);
    EXPECT_TRUE(data->milestones.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "zombiePerGroup"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown item type 'Cookies'"));

    // A file that does not exist still yields a usable object with the defaults. Without
    // milestones, level 9 plays the base stage.
    auto missing = RescueCitizenData::LoadAuthored((file.parent_path() / "no_such_rescue.json").string());
    EXPECT_EQ(missing->citizenGroupPerLevel, 5);
    EXPECT_EQ(missing->citizenPerGroup, 5);
    EXPECT_EQ(missing->zombiePerGroup, 10);
    EXPECT_EQ(missing->GetEquivalentStage(9), missing->baseEnemyStageData);
}

}  // namespace
}  // namespace rh
