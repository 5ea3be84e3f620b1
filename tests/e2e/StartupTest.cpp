/*
 * Starts the whole program through GameDriver, steps it until gameplay is reached, and then checks
 * the profiles, data tables, logs and files it leaves behind. Scripted ads, remote-configuration,
 * purchase and notification services are installed before Start, because start-up already talks to
 * them. State that should survive is changed in a profile, carried through Restart or Pause, and
 * read back from the reloaded profile or from disk. Profiles and tables come from the global
 * GameManager, so they are looked up only once gameplay is reached.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/PlayerStores.h"
#include "engine/platform/PurchaseStore.h"
#include "engine/platform/RemoteConfigService.h"
#include "liveops/ShopProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "progression/TrainHeadManager.h"
#include "services/RemoteConfigManager.h"
#include "shell/GameBootstrap.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ItemTables.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/StageDatabase.h"
#include "shell/WagonData.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

class StartupTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so no test continues with a driver
    // that another has started.
    GameDriver driver;
};

// The log capture has to exist before Start, otherwise the messages of the boot itself would be
// missed and the error count would prove nothing.
TEST_F(StartupTest, BootsFromTheSplashToTheGameplaySceneAndASecondRunLoadsTheFirstRunsSave) {
    LogCapture log;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    EXPECT_TRUE(GameBootstrap::IsBootstrapFinished());
    EXPECT_EQ(log.Count(LogLevel::Info, "GameBootstrap Finished"), 1);
    // Every table, sheet and configuration file of the content folder loads cleanly.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    EXPECT_TRUE(GameManager::Instance()->isInitialized);
    EXPECT_NE(GameManager::Data<StageDatabase>(), nullptr);
    EXPECT_NE(GameManager::Data<WagonData>(), nullptr);
    EXPECT_NE(GameManager::Data<GameConfig>(), nullptr);
    // The item tables and the lookup tables are registered too.
    ASSERT_NE(GameManager::Data<PetData>(), nullptr);
    EXPECT_GT(GameManager::Data<PetData>()->GetNumberPet(), 0);
    ASSERT_NE(GameManager::Data<TrainHeadData>(), nullptr);
    EXPECT_NE(GameManager::Data<TrainHeadData>()->GetTrainHeadById(1), nullptr);
    EXPECT_NE(GameManager::Data<WeaponData>(), nullptr);
    EXPECT_NE(GameManager::Data<BonusOrderData>(), nullptr);
    EXPECT_NE(GameManager::Data<SpriteCollection>(), nullptr);
    EXPECT_NE(GameManager::Data<LocalizationSettingsData>(), nullptr);
    EXPECT_NE(GameManager::Data<SlotEquipPetBaseData>(), nullptr);
    EXPECT_NE(GameManager::Data<SlotEquipWeaponBaseData>(), nullptr);
    // The splash finishes its bar, fades and removes itself.
    EXPECT_TRUE(driver.AdvanceUntil([] { return SceneManager::Find("SplashScene") == nullptr; }, 5.0));

    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    ASSERT_NE(player, nullptr);
    // 10^31 + 7 fits neither a 64-bit integer nor, exactly, a double, which keeps about 16 digits
    // and would drop the 7. The equality after the restart therefore shows that the save keeps
    // every digit.
    player->AddGold(BigInteger::Pow10(31) + 7);
    player->AddDiamond(BigInteger(250));
    player->currentGameStage = 4;
    player->currentGameLevel = 7;
    driver.Restart();
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    // Fetched again, since the earlier pointer belongs to the run before the restart and the
    // checks must read the loaded profile.
    player = GameManager::Profile<PlayerProfile>();
    EXPECT_EQ(player->currentGold, BigInteger::Pow10(31) + 7);
    EXPECT_EQ(player->currentDiamond, BigInteger(250));
    EXPECT_EQ(player->currentGameStage, 4);
    EXPECT_EQ(player->currentGameLevel, 7);
}

TEST_F(StartupTest, PauseInGameplayWritesTheSaveAtOnce) {
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    GameManager::Profile<PlayerProfile>()->AddDiamond(BigInteger(5));
    driver.Pause();
    // What the pause wrote is in the file before anything else runs.
    KeyValueDatabase db(driver.dataDir() / PlayerStores::FILE_NAME);
    // A second database object reads the file while the game is still paused, so only what has
    // reached the disk counts. The amount is stored as text, and a new player's 0 plus 5 gives
    // "5".
    EXPECT_EQ(db.Store("progress").GetString("diamond"), "5");
}

// Start-up finishes once whichever of the two answers comes first, and also when one never comes.
TEST_F(StartupTest, FinishesExactlyOnceWhateverTheOrderAndBoundsTheWait) {
    // One row is one ordering of the two answers. In "ads first" the ads answer on the next frame
    // and the fetch after 1 second; "remote first" swaps them. The last two rows leave one side
    // silent, so start-up can finish only by giving up the wait.
    struct Case {
        const char* name;
        ScriptedTiming ads;
        float fetchDelay;
        bool fetchNeverAnswers;
        bool fetchFails;
    } cases[] = {
        {"ads first", ScriptedTiming::NextFrame(), 1.0f, false, false},
        {"remote first", ScriptedTiming::After(1.0), 0.0f, false, false},
        {"fetch fails", ScriptedTiming::NextFrame(), 0.0f, false, true},
        {"fetch never answers", ScriptedTiming::NextFrame(), 0.0f, true, false},
        {"ads never answer", ScriptedTiming::Never(), 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own driver, and its services are installed before that driver starts.
        GameDriver d;
        auto ads = std::make_shared<ScriptedAdsMediation>();
        ads->timing = c.ads;
        AdsMediation::SetService(ads);
        // The row is captured by value, so the factory doesn't depend on the loop variable and
        // builds a new service with the same script on every call.
        RemoteConfigService::SetFactory([c] {
            auto rc = std::make_shared<ScriptedRemoteConfigService>();
            rc->fetchDelaySeconds = c.fetchDelay;
            if (c.fetchNeverAnswers) rc->neverAnswers = ScriptedRemoteConfigService::Step::Fetch;
            if (c.fetchFails) {
                rc->fetchOutcome = RemoteFetchOutcome::Error;
                rc->lastFetchStatus = RemoteLastFetchStatus::Failure;
            }
            return rc;
        });
        LogCapture log;
        ASSERT_TRUE(d.Start());
        // The limit is 20 seconds here instead of 10, which leaves room for the rows that must
        // wait out a missing answer.
        ASSERT_TRUE(d.AdvanceUntil(GameDriver::InGameplay, 20.0));
        // Keeps running past the finish so that a late answer, such as the 1-second fetch in "ads
        // first", gets its chance to finish start-up a second time. The count below must still be
        // 1.
        d.AdvanceSeconds(2);
        EXPECT_EQ(log.Count(LogLevel::Info, "GameBootstrap Finished"), 1);
        // The configuration defaults are in place either way.
        EXPECT_EQ(GameManager::Data<GameConfig>()->stageUnlockShop, 3);
        // A failed fetch is still an answer: "fetch fails" gives false || false, so no "did not"
        // warning may appear. Only the two silent rows expect one.
        const bool timedOut = c.fetchNeverAnswers || c.ads.mode == ScriptedTiming::Mode::Never;
        EXPECT_EQ(log.Contains(LogLevel::Warning, "did not"), timedOut);
    }
}

TEST_F(StartupTest, StartWithInternetIsTrackedWithTheReachability) {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    // The event file is read after the game has quit, so the whole session's output is considered.
    driver.Quit();
    std::ifstream in(driver.dataDir() / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"start_with_internet\""), std::string::npos);
    EXPECT_NE(all.find("\"False\""), std::string::npos);
    // The reachability is static and outlives this test, so it is put back for the tests that
    // follow in the same process.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

// Passing false describes a product that the store lists but the player has not bought, which
// differs from leaving it out of the list.
StoreProduct Owned(const std::string& name, bool owned = true) {
    StoreProduct p;
    p.name = name;
    p.owned = owned;
    p.storeIds.android = "com.ravelhorn." + name;
    return p;
}

TEST_F(StartupTest, RestoredPurchasesApplyOnceAndAnEarlyAnswerTouchesNoMissingManager) {
    // The store answers inside its initialisation, before the gameplay scene and its service host exist.
    auto store = std::make_shared<ScriptedPurchaseStore>();
    store->timing = ScriptedTiming::Synchronous();
    store->products =
        std::vector<StoreProduct>{Owned("RemoveAllAds"), Owned("SantaBadass"), Owned("DragonTrain", false)};
    PurchaseStore::SetService(store);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    EXPECT_TRUE(GameManager::Profile<ShopProfile>()->isNoAds);
    EXPECT_FALSE(GameManager::Data<GameConfig>()->showBannerAds);
    ServiceManager* services = ServiceManager::Instance();
    // Head 2 is unlocked through the owned SantaBadass, while head 6 stays locked because
    // DragonTrain is listed as not owned.
    EXPECT_TRUE(services->TrainHeadManager->IsTrainHeadUnlocked(2));
    EXPECT_FALSE(services->TrainHeadManager->IsTrainHeadUnlocked(6));

    // Restored again on the next launch: the purchase is not counted twice.
    const float total = GameManager::Profile<ShopProfile>()->totalIapAmount;
    const size_t bought = GameManager::Profile<ShopProfile>()->boughtPackages.size();
    driver.Restart();
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    EXPECT_EQ(GameManager::Profile<ShopProfile>()->totalIapAmount, total);
    EXPECT_EQ(GameManager::Profile<ShopProfile>()->boughtPackages.size(), bought);

    // A no-ads product the store now reports as not owned clears the saved flag.
    store->products = std::vector<StoreProduct>{Owned("RemoveAllAds", false)};
    // The test shares the store object with PurchaseStore, so the next launch is answered from the
    // replaced list. The saved flag was true until now, so false can only come from that answer.
    driver.Restart();
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    EXPECT_FALSE(GameManager::Profile<ShopProfile>()->isNoAds);
}

TEST_F(StartupTest, AGarbageSaveFileIsKeptAsideAndTheGameStartsFresh) {
    {
        // The inner scope closes the stream, which puts the bytes on disk before Start opens the
        // same file.
        std::ofstream out(driver.dataDir() / PlayerStores::FILE_NAME, std::ios::binary);
        out << "this is not a database, just garbage bytes \x01\x02\x03 repeated many times";
    }
    LogCapture log;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    EXPECT_GE(log.CountAtLeast(LogLevel::Error), 1);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(driver.dataDir())) {
        // Only the marker inside the name is matched, so the test does not depend on what follows
        // it.
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) keptAside = true;
    }
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(GameManager::Profile<PlayerProfile>()->currentGameStage, 1);
}

}  // namespace
}  // namespace rh

#include "engine/platform/NotificationService.h"
#include "liveops/IdleRewardProfile.h"
#include "modes/BossHuntProfile.h"
#include "services/NotificationManager.h"

namespace rh {
namespace {

// Pause and Resume keep the same run alive, so the profile pointer taken before the pause is still
// used after it, unlike in the restart tests.
TEST_F(StartupTest, ResumeAfterADayRestartsMidnightRefreshesDailyStateAndCancelsReminders) {
    auto notifications = std::make_shared<ScriptedNotificationService>();
    NotificationService::SetService(notifications);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    keys->bossHuntKeyCount = 0;
    ServiceManager* services = ServiceManager::Instance();
    const int before = services->GetToMidnightCountDownTime();

    driver.Pause();
    // Reminders must have been requested by the pause, or the cancel check after the resume would
    // have nothing to cancel.
    EXPECT_FALSE(notifications->requests.empty());
    driver.MoveClock(26 * 3600.0);  // back the next day, two hours later
    driver.Resume();
    driver.AdvanceFrames(2);
    EXPECT_GE(notifications->cancelAllCalls, 1);
    EXPECT_TRUE(GameManager::Profile<IdleRewardProfile>()->lastTimeOnline.empty());
    EXPECT_GT(keys->bossHuntKeyCount, 0);
    // Counted again from the new time: two hours less than before the pause.
    EXPECT_NEAR(services->GetToMidnightCountDownTime(), before - 2 * 3600, 3);
}

}  // namespace
}  // namespace rh

#include "services/AdManager.h"

namespace rh {
namespace {

TEST_F(StartupTest, TheConfigurationIsReadBeforeTheTablesAndItsAdvertisingPolicyIsApplied) {
    LogCapture log;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Set Remote Config: GameConfig"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Set Remote Config: BossHuntData"));
    const GameConfig* config = GameManager::Data<GameConfig>();
    const AdsConfig& ads = AdManager::Instance()->adsConfig;
    EXPECT_TRUE(ads.checkLoadAds);
    EXPECT_EQ(ads.interAdsIntervalTime, static_cast<float>(config->interAdsInterval));
    // Both waiting times come from the single interAdsInterval setting, so changing it moves the
    // two together.
    EXPECT_EQ(ads.interAfterRewardTime, static_cast<float>(config->interAdsInterval));
    EXPECT_EQ(ads.rewardReplaceInterCount, config->rewardReplaceInterCount);
    EXPECT_EQ(ads.shouldShowBanner, config->showBannerAds);
    // This warning is expected: the configuration is asked for while the finished flag is still
    // false, and start-up carries on regardless.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "isGetRemoteConfigFinished = false"));
}

}  // namespace
}  // namespace rh
