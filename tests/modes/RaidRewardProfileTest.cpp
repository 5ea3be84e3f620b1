/*
 * Checks what the raid profile keeps across a restart of the game. The statuses are saved as
 * comma-separated lists with one entry per level index, while the premium flag has its own path:
 * ChangePassStatus writes it at once and the ordinary save leaves it alone. The daily key flag
 * survives a restart on the same day and is cleared when a new day has begun.
 */
#include "modes/RaidRewardProfile.h"

#include <gtest/gtest.h>

#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

TEST(RaidRewardProfileTest, AFreshPassHasOneStatusPerRowAndTheStatusesRoundTrip) {
    ProfileWorld world;  // four pass rows
    world.Start();
    RaidRewardProfile* raid = world.raid.get();
    EXPECT_EQ(raid->stageShow, 3);
    EXPECT_EQ(raid->idCrDataPass, -1);
    EXPECT_EQ(raid->crLevelPass, 0);
    ASSERT_EQ(raid->ItemStatus.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(raid->ItemStatus[i].level, static_cast<int>(i));
        EXPECT_FALSE(raid->ItemStatus[i].claimAble);
    }

    raid->idCrDataPass = 0;
    raid->crLevelPass = 2;
    raid->crBossKillCount = 4;
    raid->timeEndCrPass = "3/22/2026 12:00:00 AM";
    raid->ItemStatus[0] = {0, true, true, false};
    raid->ItemStatus[1] = {1, true, false, true};
    raid->todayAddKeyAlready = true;
    world.Restart();
    // The profile is fetched again after the restart; the earlier pointer must not be used past
    // it.
    raid = world.raid.get();
    // The four entries are statuses 0 to 3 in order: the first two were claimable, and only status
    // 0 had its free reward taken.
    EXPECT_EQ(PlayerStores::Settings().GetString(RaidRewardProfile::RR_CLAIMABLE_LIST), "1,1,0,0");
    EXPECT_EQ(PlayerStores::Settings().GetString(RaidRewardProfile::RR_ALREADY_TAKE_FREE_LIST), "1,0,0,0");
    EXPECT_EQ(PlayerStores::Settings().GetInt(RaidRewardProfile::ADD_RECEIVED_TRAIN_TICKET), 1);
    EXPECT_EQ(raid->idCrDataPass, 0);
    EXPECT_EQ(raid->crLevelPass, 2);
    EXPECT_EQ(raid->crBossKillCount, 4);
    EXPECT_EQ(raid->timeEndCrPass, "3/22/2026 12:00:00 AM");
    EXPECT_TRUE(raid->ItemStatus[0].alreadyTakeFree);
    EXPECT_TRUE(raid->ItemStatus[1].alreadyTakeNotFree);
    EXPECT_FALSE(raid->ItemStatus[2].claimAble);
    EXPECT_TRUE(raid->todayAddKeyAlready);  // same day

    // The next day the New Year keys are due again.
    world.Quit();
    // The clock moves 86400 seconds, one day, while the game is closed, so the change of day must
    // be noticed at the next start.
    world.clock->Advance(86400);
    world.Start();
    EXPECT_FALSE(world.raid->todayAddKeyAlready);
}

TEST(RaidRewardProfileTest, ThePremiumFlagIsWrittenAtOnceAndNotBySave) {
    ProfileWorld world;
    world.Start();
    world.raid->ChangePassStatus(true);
    EXPECT_EQ(PlayerStores::Settings().GetInt(RaidRewardProfile::RR_IS_PREMIUM_PASS), 1);
    world.raid->isPremiumPassAble = false;  // a change without ChangePassStatus is not saved
    world.Restart();
    // The restart saves the profile while the field is false, yet true comes back: the setting
    // written by ChangePassStatus wins.
    EXPECT_TRUE(world.raid->IsPremiumPassAble());
    world.raid->ChangePassStatus(false);
    world.Restart();
    EXPECT_FALSE(world.raid->IsPremiumPassAble());
}

}  // namespace
}  // namespace rh
