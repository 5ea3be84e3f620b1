#include "modes/BossHuntProfile.h"

#include <gtest/gtest.h>

#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::ProfileWorld;

TEST(BossHuntProfileTest, KeysStartFullAndRefillOnlyOnANewDayWithoutTakingAnyAway) {
    ProfileWorld world;  // maxKey 3
    world.Start();
    BossHuntProfile* bh = world.bossHunt.get();
    EXPECT_EQ(bh->bossHuntKeyCount, 3);
    EXPECT_EQ(bh->rescueCitizenKeyCount, 3);
    EXPECT_EQ(bh->raidKeyCount, 3);
    EXPECT_EQ(bh->expeditionKeyCount, 3);
    EXPECT_EQ(bh->bossHuntLevel, 1);
    EXPECT_EQ(bh->lastPlayTime, ProfileWorld::START);  // nothing saved: now

    bh->bossHuntKeyCount = 0;
    EXPECT_TRUE(bh->AddRescueCitizenKey(7));  // 10, above the refill level
    EXPECT_TRUE(bh->AddExpeditionKey(-2));    // 1
    EXPECT_TRUE(bh->AddBossHuntKey(1));       // 1
    bh->raidKeyCount = 3;
    bh->bossHuntAdsWatched = 2;
    bh->expeditionAdsWatched = 1;
    bh->raidPlaySessionCount = 4;
    bh->bossHuntLevel = 6;
    world.gm->SaveProfileData();  // pause at 10:00

    // Resumed the same day: nothing changes.
    world.clock->Advance(13 * 3600);
    bh->ProcessApplicationPause(false);
    EXPECT_EQ(bh->bossHuntKeyCount, 1);
    EXPECT_EQ(bh->bossHuntAdsWatched, 2);

    // Quit at 23:00 and started again after midnight: counts below 3 rise to 3, 10 stays, the ad counters
    // are cleared.
    world.Quit();
    world.clock->Advance(2 * 3600);
    world.Start();
    bh = world.bossHunt.get();
    EXPECT_EQ(bh->bossHuntKeyCount, 3);
    EXPECT_EQ(bh->rescueCitizenKeyCount, 10);
    EXPECT_EQ(bh->raidKeyCount, 3);
    EXPECT_EQ(bh->expeditionKeyCount, 3);
    EXPECT_EQ(bh->bossHuntAdsWatched, 0);
    EXPECT_EQ(bh->expeditionAdsWatched, 0);
    EXPECT_EQ(bh->raidPlaySessionCount, 4);
    EXPECT_EQ(bh->bossHuntLevel, 6);
    EXPECT_EQ(PlayerStores::Progress().GetInt("rc_key"), 10);
}

}  // namespace
}  // namespace rh
