/*
 * Plays the real game up to the Gameplay scene, swaps in a small class table and checks how
 * UserClassifyManager moves the player between classes. Spending comes from the shop profile and
 * watched videos from ad close events; UpdateUserClass turns them into a class index, stores it in
 * the profile and reports a change as the "user_class" property. While the policy is active, the
 * class also sets the banner and interstitial settings, and a timer on game time starts the
 * evaluations. A purchase event starts one in any case.
 */
#include "services/UserClassifyManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/PlayerStores.h"
#include "liveops/ShopProfile.h"
#include "services/AdManager.h"
#include "services/UserClassifyProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// The game in play with three classes: 0 for spenders, 1 for players who watch two videos per interval,
// 2 for everyone; the policy on and the player at stage 5.
class UserClassifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the game starts, so that the game runs on the scripted backend from its
        // first frame.
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        AnalyticsBackend::SetService(analytics);
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(
            [] {
                GameManager* gm = GameManager::Instance();
                return SceneManager::ActiveScene().name() == "Gameplay" && gm && gm->isInGameplay;
            },
            10.0));
        table = GameManager::Data<UserClassifyData>();
        ASSERT_NE(table, nullptr);
        // Each row starts with the evaluation interval in seconds, then the spending and the
        // number of videos that qualify for the class. The ad settings follow, among them the
        // interstitial gap of 120, 90 or 30 s.
        table->userClassData = {{10.0f, 20.0f, 0, false, 120.0f, false},
                                {10.0f, 0.0f, 2, true, 90.0f, false},
                                {10.0f, 0.0f, 0, true, 30.0f, true}};
        config = GameManager::Data<GameConfig>();
        config->isUserClassified = true;
        GameManager::Profile<PlayerProfile>()->currentGameStage = 5;
        profile = GameManager::Profile<UserClassifyProfile>();
        shop = GameManager::Profile<ShopProfile>();
        manager = ServiceManager::Instance()->UserClassifyManager.get();
        ads = AdManager::Instance();
        // Drops what the start of the game reported, so the tests count only their own changes.
        analytics->userProperties.clear();
    }
    // Counts only "user_class", since other properties may share the list; each match adds 1.
    int PropertiesSent() const {
        int n = 0;
        for (const auto& p : analytics->userProperties)
            n += p.name == "user_class";
        return n;
    }
    void Rewarded(bool paid) {
        AdsCloseEvent e;
        e.adsType = AdsType::Rewarded;
        e.isRewarded = paid;
        e.Trigger();
    }

    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
    GameDriver driver;
    UserClassifyData* table = nullptr;
    GameConfig* config = nullptr;
    UserClassifyProfile* profile = nullptr;
    ShopProfile* shop = nullptr;
    UserClassifyManager* manager = nullptr;
    AdManager* ads = nullptr;
};

// Down means towards 0. From class 2, spending 25 meets the 20 of class 0 and jumps there
// directly. Without spending, class 0 rises only to 1, and class 1 rises to 2 when fewer than two
// videos were watched. The saved class 5 is brought back to 2, the last row, and that counts as a
// change to report.
TEST_F(UserClassifyTest, AnEvaluationMovesDownAnyNumberOfClassesButUpOnlyOne) {
    struct Case {
        const char* name;
        int from;
        float totalIap;
        int watched;
        int to;
        bool reported;
    };
    for (const Case& c : {
             Case{"a spender drops straight to 0", 2, 25.0f, 0, 0, true},
             Case{"a watcher drops to 1", 2, 0.0f, 3, 1, true},
             Case{"class 0 without the spending rises one", 0, 0.0f, 5, 1, true},
             Case{"class 1 without the videos rises one", 1, 0.0f, 1, 2, true},
             Case{"class 1 with the videos stays", 1, 0.0f, 2, 1, false},
             Case{"the last class is never exceeded", 2, 0.0f, 0, 2, false},
             Case{"a saved class past the table moves into it", 5, 0.0f, 0, 2, true},
         }) {
        SCOPED_TRACE(c.name);
        profile->classIndex = c.from;
        shop->totalIapAmount = c.totalIap;
        manager->watchedAdsCount = c.watched;
        analytics->userProperties.clear();
        manager->UpdateUserClass();
        EXPECT_EQ(profile->classIndex, c.to);
        EXPECT_EQ(manager->watchedAdsCount, 0) << "the count is per evaluation period";
        EXPECT_EQ(PropertiesSent(), c.reported ? 1 : 0);
        if (c.reported) EXPECT_EQ(analytics->userProperties.back().value, std::to_string(c.to));
    }
}

TEST_F(UserClassifyTest, AClassBringsItsAdvertisingSettingsOnlyWhileThePolicyIsActive) {
    // Creates the banner first, so there is a view for the class change to hide and show.
    ads->InitBanner();
    profile->classIndex = 2;
    shop->totalIapAmount = 25.0f;
    manager->UpdateUserClass();  // down to class 0: no banner, no interstitials, a 120 s gap
    EXPECT_FALSE(config->showBannerAds);
    EXPECT_FALSE(config->showInter);
    EXPECT_FALSE(ads->adsConfig.shouldShowInter);
    EXPECT_FALSE(AdsMediation::Service().IsViewShown(AdFormat::Banner));
    EXPECT_EQ(ads->adsConfig.interAdsIntervalTime, 120.0f);
    // The single gap in the table feeds both the time between interstitials and the wait after a
    // rewarded video.
    EXPECT_EQ(ads->adsConfig.interAfterRewardTime, 120.0f);

    shop->totalIapAmount = 0.0f;
    manager->UpdateUserClass();  // up to class 1
    // Two calls because each rises one class at most; with no videos counted, class 1 does not
    // hold.
    manager->UpdateUserClass();  // up to class 2: banner and interstitials every 30 s
    EXPECT_EQ(profile->classIndex, 2);
    EXPECT_TRUE(AdsMediation::Service().IsViewShown(AdFormat::Banner));
    EXPECT_TRUE(ads->adsConfig.shouldShowInter);
    EXPECT_EQ(ads->adsConfig.interAdsIntervalTime, 30.0f);

    // Not active: below the start stage, switched off, or no-ads owned. The class still changes on a
    // purchase, but nothing is applied.
    struct Case {
        const char* name;
        int stage;
        bool classified;
        bool noAds;
    };
    for (const Case& c : {Case{"below the start stage", 3, true, false}, Case{"switched off", 5, false, false},
                          Case{"no-ads owned", 5, true, true}}) {
        SCOPED_TRACE(c.name);
        GameManager::Profile<PlayerProfile>()->currentGameStage = c.stage;
        config->isUserClassified = c.classified;
        shop->isNoAds = c.noAds;
        profile->classIndex = 2;
        shop->totalIapAmount = 25.0f;
        IAPEvent purchase;
        purchase.purchaseStatus = IAPOperationStatus::Fail;  // any attempt re-evaluates
        purchase.Trigger();
        EXPECT_EQ(profile->classIndex, 0);
        EXPECT_TRUE(config->showBannerAds || c.noAds) << "the banner setting stays as it was";
        // Still the gap of class 2 applied above; applying class 0 would have made it 120.
        EXPECT_EQ(ads->adsConfig.interAdsIntervalTime, 30.0f);
        manager->timer = 0.0f;
        // Twice the 10 s interval, so a running timer would have shown itself.
        driver.AdvanceSeconds(20.0);
        EXPECT_EQ(manager->timer, 0.0f) << "the timer stands still";
        shop->isNoAds = false;
    }
}

TEST_F(UserClassifyTest, TheClassIsEvaluatedOnGameTimeAndOnlyPaidVideosCountAsWatched) {
    profile->classIndex = 2;
    manager->timer = 0.0f;
    manager->watchedAdsCount = 0;
    Rewarded(true);
    Rewarded(false);  // skipped or failed: not watched
    Rewarded(true);
    EXPECT_EQ(manager->watchedAdsCount, 2);
    // Just short of the 10 s interval; the next 0.6 s take the timer past it.
    driver.AdvanceSeconds(9.5);
    EXPECT_EQ(profile->classIndex, 2);
    driver.AdvanceSeconds(0.6);
    EXPECT_EQ(profile->classIndex, 1) << "two paid videos in the interval hold class 1";
    EXPECT_EQ(manager->watchedAdsCount, 0);

    // One paid and one skipped video in the next interval are not enough: back up to class 2.
    Rewarded(true);
    Rewarded(false);
    driver.AdvanceSeconds(10.1);
    EXPECT_EQ(profile->classIndex, 2);
}

TEST_F(UserClassifyTest, TheClassIsSavedUnderUserClassAndANewPlayerStartsInTheDefaultClass) {
    // The 3 was set from the game's own table before SetUp put in its three rows, whose last index
    // is 2.
    EXPECT_EQ(profile->classIndex, 3) << "the table's default class";
    profile->classIndex = 1;
    ASSERT_TRUE(driver.Restart());
    // The restart builds a new profile, so it is waited for and fetched again instead of using the
    // pointer from SetUp.
    ASSERT_TRUE(driver.AdvanceUntil([] { return GameManager::Profile<UserClassifyProfile>() != nullptr; }, 10.0));
    driver.AdvanceFrames(1);
    EXPECT_EQ(GameManager::Profile<UserClassifyProfile>()->classIndex, 1);
    // Reads the store directly, which pins the key as well as the value.
    EXPECT_EQ(PlayerStores::Settings().GetInt(UserClassifyProfile::USER_CLASS), 1);
}

}  // namespace
}  // namespace rh
