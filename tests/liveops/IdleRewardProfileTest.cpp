#include "liveops/IdleRewardProfile.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

TEST(IdleRewardProfileTest, OfflineMinutesCountFromTheLastOnlineTimeUntilTheRewardIsTaken) {
    ProfileWorld world;
    world.Start();
    IdleRewardProfile* idle = world.idle.get();
    EXPECT_EQ(idle->minuteOffline, 0);
    EXPECT_FALSE(idle->alreadyTakeReward);
    EXPECT_TRUE(idle->lastTimeOnline.empty());

    // The first save stamps the time; 11 minutes and 59 seconds later count as 11.
    world.Quit();
    world.clock->Advance(11 * 60 + 59);
    world.Start();
    idle = world.idle.get();
    EXPECT_EQ(idle->lastTimeOnline, "3/2/2026 10:00:00 AM");
    EXPECT_EQ(idle->minuteOffline, 11);

    // Unclaimed, the stamp stays and the minutes keep growing.
    world.Quit();
    world.clock->Advance(60);
    world.Start();
    EXPECT_EQ(world.idle->minuteOffline, 12);

    // Claimed: every save moves the stamp to the time of the save; under a minute away changes nothing.
    world.idle->alreadyTakeReward = true;
    world.Quit();
    world.clock->Advance(30);
    world.Start();
    EXPECT_EQ(world.idle->minuteOffline, 0);
    EXPECT_TRUE(world.idle->alreadyTakeReward);
    EXPECT_EQ(world.idle->lastTimeOnline, ProfileDataUtils::FormatDateText(world.clock->LocalNow().AddSeconds(-30)));

    world.idle->ChangeBaseBonusReward(25);
    world.idle->ChangeBaseBonusReward(0);
    world.idle->ChangeBaseBonusReward(-5);
    world.Restart();
    EXPECT_EQ(world.idle->GetBaseBonusReward(), 25);
}

TEST(IdleRewardProfileTest, AnUnreadableLastOnlineTimeCountsNoOfflineTimeAndIsStampedAfresh) {
    ProfileWorld world;
    world.Start();
    PlayerStores::Settings().SetString(IdleRewardProfile::LAST_TIME_ONLINE, "yesterday-ish");
    PlayerStores::Settings().SetInt(IdleRewardProfile::ALREADY_TAKE_REWARD, 1);
    LogCapture log;
    world.idle->Load();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"last_time_online\""));
    EXPECT_EQ(world.idle->minuteOffline, 0);
    EXPECT_FALSE(world.idle->alreadyTakeReward);
    world.idle->Save();
    EXPECT_EQ(PlayerStores::Settings().GetString(IdleRewardProfile::LAST_TIME_ONLINE),
              ProfileDataUtils::FormatDateText(world.clock->LocalNow()));
}

}  // namespace
}  // namespace rh
