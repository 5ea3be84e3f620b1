// The offline reward table's stage lookup and rarity draw, and the offline minutes the profile counts when
// the clock moves forward, backward, or while the player plays with a reward unclaimed.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerStores.h"
#include "liveops/IdleRewardProfile.h"
#include "liveops/idle/IdleRewardData.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

IdleOffLineRewardSingleData Row(int stage, ItemTier rarity, int rate, int enemyPerMin = 1) {
    IdleOffLineRewardSingleData row;
    row.stage = stage;
    row.rarity = rarity;
    row.rate = rate;
    row.enemyPerMin = enemyPerMin;
    return row;
}

TEST(IdleRewardDataTest, AStageUsesItsOwnRowsOrTheNearestStageBelowAndTheLastAboveTheTable) {
    IdleRewardData table;
    table.offlineRewardList = {Row(1, ItemTier::Common, 1, 10), Row(5, ItemTier::Common, 1, 50),
                               Row(5, ItemTier::Rare, 1, 51), Row(10, ItemTier::Epic, 1, 100)};
    const struct {
        int stage;
        int enemyPerMin;  // identifies the row
    } cases[] = {{1, 10}, {4, 10}, {5, 51}, {7, 51}, {9, 51}, {10, 100}, {12, 100}, {1000, 100}};
    for (const auto& c : cases) {
        const IdleOffLineRewardSingleData* row = table.GetIdleRewardByStage(c.stage);
        ASSERT_NE(row, nullptr) << "stage " << c.stage;
        EXPECT_EQ(row->enemyPerMin, c.enemyPerMin) << "stage " << c.stage;
    }
    LogCapture log;
    EXPECT_EQ(table.GetIdleRewardByStage(0), nullptr);  // the table starts at stage 1
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no offline reward row covers stage 0"));
    EXPECT_EQ(IdleRewardData().GetIdleRewardByStage(3), nullptr);
}

TEST(IdleRewardDataTest, TheRarityDrawTakesTheWeightsOfTheStageOrOfTheNearestStageBelow) {
    IdleRewardData table;
    table.offlineRewardList = {Row(1, ItemTier::Common, 100), Row(5, ItemTier::Rare, 30), Row(5, ItemTier::Epic, 0),
                               Row(10, ItemTier::Legendary, 5), Row(10, ItemTier::Uncommon, 5)};
    Random::InitState(7);
    const auto draw = [&](int stage) {
        std::map<ItemTier, int> counts;
        for (ItemTier t : table.GetRandomlyRarityInStage(stage, 400))
            ++counts[t];
        return counts;
    };
    EXPECT_EQ(draw(1), (std::map<ItemTier, int>{{ItemTier::Common, 400}}));
    // Stage 7 has no rows: stage 5's rows, where the weight-0 rarity is never drawn.
    EXPECT_EQ(draw(7), (std::map<ItemTier, int>{{ItemTier::Rare, 400}}));
    const auto top = draw(40);  // above the table: the last stage, both rarities about equally
    EXPECT_EQ(top.size(), 2u);
    EXPECT_GT(top.at(ItemTier::Legendary), 150);
    EXPECT_GT(top.at(ItemTier::Uncommon), 150);
    EXPECT_TRUE(table.GetRandomlyRarityInStage(5, 0).empty());
}

// Offline minutes by how the clock moved between two starts.
TEST(IdleRewardProfileRulesTest, OfflineMinutesFollowTheClockAndNeverGoNegative) {
    const struct {
        const char* name;
        double awaySeconds;
        bool takenBefore;
        int minutes;
        bool takenAfter;
    } cases[] = {
        {"eleven minutes away", 11 * 60 + 30, false, 11, false},
        {"a claimed reward opens again after a minute away", 61, true, 1, false},
        {"under a minute keeps a claimed reward claimed", 59, true, 0, true},
        {"a clock set back counts nothing", -3 * 3600, false, 0, false},
        {"a clock set back leaves a claimed reward claimed", -3 * 3600, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileWorld world;
        world.Start();
        world.idle->alreadyTakeReward = c.takenBefore;
        world.Quit();
        world.clock->Advance(c.awaySeconds);
        world.Start();
        EXPECT_EQ(world.idle->minuteOffline, c.minutes);
        EXPECT_EQ(world.idle->alreadyTakeReward, c.takenAfter);
    }
}

TEST(IdleRewardProfileRulesTest, AnUnclaimedRewardAddsUpTimeAwayButNotTheTimePlayedInBetween) {
    ProfileWorld world;
    world.Start();
    world.Quit();
    world.clock->Advance(5 * 60);  // 5 minutes away: too little to offer, the reward waits
    world.Start();
    ASSERT_EQ(world.idle->minuteOffline, 5);
    world.clock->Advance(90 * 60);  // an hour and a half of play, with saves on the way
    world.gm->SaveProfileData();
    world.clock->Advance(30 * 60);
    world.Quit();
    world.clock->Advance(6 * 60);  // 6 more minutes away
    world.Start();
    EXPECT_EQ(world.idle->minuteOffline, 11);

    // A resume clears the last online time after the reward is worked out; the waiting minutes survive it.
    world.idle->lastTimeOnline.clear();
    world.clock->Advance(20 * 60);
    world.Quit();
    world.clock->Advance(2 * 60);
    world.Start();
    EXPECT_EQ(world.idle->minuteOffline, 13);
}

TEST(IdleRewardProfileRulesTest, ASavedTimeAheadOfTheClockIsLoggedAndCountingRestartsFromThePresent) {
    ProfileWorld world;
    world.Start();
    world.Quit();
    world.clock->Advance(-2 * 3600);
    LogCapture log;
    world.Start();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ahead of the clock"));
    EXPECT_EQ(world.idle->minuteOffline, 0);
    world.Quit();
    world.clock->Advance(15 * 60);
    world.Start();
    // Counted from the save, not from the time two hours ahead.
    EXPECT_EQ(world.idle->minuteOffline, 15);
}

}  // namespace
}  // namespace rh
