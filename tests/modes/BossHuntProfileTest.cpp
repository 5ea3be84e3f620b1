/*
 * Follows the key counts and ad counters of the four modes through play, pause, resume and restart
 * in a world whose clock the tests move by hand. A save marks the moment that a later resume or
 * start compares with the current day. If midnight has passed since then, low key counts rise to
 * the daily amount and the ad counters go back to 0. Spending is checked separately: it takes the
 * full number of keys or none.
 */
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

    // The helpers add to the current count with no upper limit at 3, and a negative amount
    // subtracts: 3 + 7 = 10 and 3 - 2 = 1.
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
    // The pointer is read again because the restarted world may hold a different profile object.
    bh = world.bossHunt.get();
    EXPECT_EQ(bh->bossHuntKeyCount, 3);
    EXPECT_EQ(bh->rescueCitizenKeyCount, 10);
    EXPECT_EQ(bh->raidKeyCount, 3);
    EXPECT_EQ(bh->expeditionKeyCount, 3);
    EXPECT_EQ(bh->bossHuntAdsWatched, 0);
    EXPECT_EQ(bh->expeditionAdsWatched, 0);
    // Sessions played and the level reached are not daily values, so the new day leaves them
    // alone.
    EXPECT_EQ(bh->raidPlaySessionCount, 4);
    EXPECT_EQ(bh->bossHuntLevel, 6);
    EXPECT_EQ(PlayerStores::Progress().GetInt("rc_key"), 10);
}

TEST(BossHuntProfileTest, AResumeRefillsOnlyWhenTheLastSaveLiesBeforeTodaysMidnight) {
    struct Case {
        int saveAfterStart;   // seconds after 10:00 on the first day
        int resumeAfterSave;  // seconds after that save
        bool refills;
    };
    // The clock starts at 10:00, so midnight is 14 * 3600 = 50400 seconds away. The pairs sit one
    // second either side of it, and a save at exactly midnight belongs to the new day.
    const Case cases[] = {
        {0, 14 * 3600 - 1, false},      // 23:59:59 the same day
        {0, 14 * 3600, true},           // 00:00:00 the next day
        {14 * 3600 - 1, 2, true},       // saved 23:59:59, resumed 00:00:01
        {14 * 3600, 23 * 3600, false},  // saved at midnight itself, resumed that evening
        {0, 3 * 86400, true},           // days later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.saveAfterStart << " + " << c.resumeAfterSave);
        // A new world for each case keeps the clock and the saved time of one case out of the
        // next.
        ProfileWorld world;  // maxKey 3
        world.Start();
        BossHuntProfile* bh = world.bossHunt.get();
        world.clock->Advance(c.saveAfterStart);
        bh->bossHuntKeyCount = 1;
        bh->raidAdsWatched = 2;
        world.gm->SaveProfileData();
        world.clock->Advance(c.resumeAfterSave);
        bh->ProcessApplicationPause(false);
        EXPECT_EQ(bh->bossHuntKeyCount, c.refills ? 3 : 1);
        EXPECT_EQ(bh->raidAdsWatched, c.refills ? 0 : 2);
    }
}

TEST(BossHuntProfileTest, SpendingTakesKeysOnlyWhenEnoughAreHeld) {
    ProfileWorld world;
    world.Start();
    BossHuntProfile* bh = world.bossHunt.get();
    bh->bossHuntKeyCount = 1;
    // With one key held, asking for two fails and leaves that one in place; there is no partial
    // payment.
    EXPECT_FALSE(bh->UseBossHuntKey(2));
    EXPECT_EQ(bh->bossHuntKeyCount, 1);
    EXPECT_TRUE(bh->UseBossHuntKey(1));
    EXPECT_FALSE(bh->HasBossHuntKey());
    EXPECT_FALSE(bh->UseBossHuntKey(1));
    EXPECT_EQ(bh->bossHuntKeyCount, 0);
    bh->raidKeyCount = 0;
    EXPECT_FALSE(bh->UseRaidKey(1));
    // Watching an ad only raises the counter. The key itself has to be added by a separate call.
    bh->WatchRaidAds();
    EXPECT_EQ(bh->raidKeyCount, 0);
    EXPECT_EQ(bh->raidAdsWatched, 1);
    // Spending exactly what is held is allowed: 3 - 3 = 0.
    EXPECT_TRUE(bh->UseExpeditionKey(3));
    EXPECT_TRUE(bh->UseRescueCitizenKey(2));
    EXPECT_EQ(bh->expeditionKeyCount, 0);
    EXPECT_EQ(bh->rescueCitizenKeyCount, 1);
}

}  // namespace
}  // namespace rh
