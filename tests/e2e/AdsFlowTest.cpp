/*
 * Boots the game through GameDriver, then checks that advertisements load by themselves, that a
 * rewarded video pays its callback once and that a completed reward is tracked. Each test waits
 * for the gameplay scene before it uses a manager or profile. The results are read back from the
 * analytics events kept under the driver's data directory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "liveops/ShopProfile.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "support/AnalyticsParam.h"
#include "support/GameDriver.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

TEST(AdsFlowTest, TheGameLoadsAdvertisementsInTheBackgroundAndARewardedVideoPaysOnce) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return ads->IsRewardAdsLoaded() && ads->IsInterstitalAdsLoaded(); }, 15.0))
        << "the local service loads the units of the repository's settings";

    int paid = 0, skipped = 0;
    EXPECT_TRUE(ads->ShowRewardedVideo([&] { ++paid; }, [&] { ++skipped; }, "test"));
    // The counters are read ten frames later, so a second callback arriving in those frames would
    // also fail the check.
    driver.AdvanceFrames(10);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(skipped, 0);
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    EXPECT_EQ(player->rewardAdsCount, 1);
    EXPECT_EQ(test::AnalyticsEvents(driver.dataDir(), "reward_watched").size(), 1u);
    // The banner the configuration asks for pays as it appears, the video as it plays.
    EXPECT_TRUE(AdsMediation::Service().IsViewShown(AdFormat::Banner));
    const auto impressions = test::AnalyticsEvents(driver.dataDir(), "ad_impression");
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0]["params"]["ad_format"], "BANNER");
    EXPECT_EQ(impressions[1]["params"]["ad_format"], "REWARDED");
    EXPECT_EQ(impressions[1]["params"]["ad_unit_name"], "ravelhorn-android-rewarded");
    EXPECT_EQ(impressions[1]["params"]["currency"], "USD");
}

TEST(AdsFlowTest, ACompletedRewardIsTrackedWithItsPositionAndStageUnlessNoAdsIsOwned) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    GameManager::Profile<PlayerProfile>()->currentGameStage = 7;
    GameManager::Profile<PlayerProfile>()->currentGameLevel = 3;
    TrackingExtension::TrackRewardComplete("shop_free_gem");
    // Ownership changes between the two calls, so one session covers both cases: the gem reward is
    // sent and the gold one is not.
    GameManager::Profile<ShopProfile>()->isNoAds = true;
    TrackingExtension::TrackRewardComplete("shop_free_gold");
    const auto sent = test::AnalyticsEvents(driver.dataDir(), "reward_completed");
    ASSERT_EQ(sent.size(), 1u);
    // The event's level parameter is the stage as text: stage 7, level 3 gives "7". The whole
    // object is compared, so an extra parameter fails too.
    EXPECT_EQ(sent[0]["params"], nlohmann::json::parse(R"({"ad_position": "shop_free_gem", "level": "7"})"));
}

}  // namespace
}  // namespace rh
