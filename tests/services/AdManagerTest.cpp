#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "services/ServiceTemplates.h"
#include "support/GameDriver.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

constexpr const char* ADS_KEY = "mediation-account-key-77";

class AdManagerTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        mediation = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(mediation);
        ServiceSettings settings;
        settings.adsAccountKey = Secret(ADS_KEY);
        RegisterServiceTemplates(settings);
    }
    void TearDown() override {
        EventManager::Instance().RemoveAllListeners(this);
        PlatformFixture::TearDown();
    }
    // The manager with a counting handler on its ready signal, as start-up sets it up.
    AdManager* Manager() {
        AdManager* ads = AdManager::Instance();
        if (ads && ads->OnInitialized.Empty()) ads->OnInitialized.Add([this] { ++heard; });
        return ads;
    }
    std::shared_ptr<ScriptedAdsMediation> mediation;
    int heard = 0;
};

TEST_F(AdManagerTest, TheReadySignalComesOnceOnALaterFrameWithTheKeyFromTheSettings) {
    LogCapture log;
    AdManager* ads = Manager();
    ASSERT_NE(ads, nullptr) << "built from the \"AdManger\" template";
    ads->adsConfig.isTestAds = true;
    ads->Initialize();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(ads->IsInitialized());
    Frame();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "AdManager OnAdsModuleInitialized"));
    EXPECT_EQ(mediation->lastSettings.accountKey.Reveal(), ADS_KEY);
    EXPECT_TRUE(mediation->lastSettings.testMode);

    ads->Initialize();
    Frames(30);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(mediation->initializeCalls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AdManager is already initialised"));
    for (const auto& e : log.Entries())
        EXPECT_EQ(e.message.find(ADS_KEY), std::string::npos) << e.message;
}

TEST_F(AdManagerTest, AServiceThatNeverAnswersGivesNoSignalUntilItDoes) {
    mediation->timing = ScriptedTiming::Never();
    AdManager* ads = Manager();
    ads->Initialize();
    Frames(600);
    EXPECT_EQ(heard, 0);
    ads->Initialize();  // still starting: not started twice
    EXPECT_EQ(mediation->initializeCalls, 1);
    mediation->Release();
    Frame();
    EXPECT_EQ(heard, 1);
}

TEST_F(AdManagerTest, AModuleTypeWithoutAModuleIsLoggedAndStartsNothing) {
    LogCapture log;
    AdManager* ads = Manager();
    ads->adsNetworkConfig.adsModule = AdsModuleType::PreBid;
    ads->Initialize();
    Frames(10);
    EXPECT_EQ(mediation->initializeCalls, 0);
    EXPECT_EQ(ads->module(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AdManager: there is no ad module of type 2"));
}

TEST_F(AdManagerTest, TheModuleNoticesRaiseTheStartAndCloseEvents) {
    AdManager* ads = Manager();
    std::vector<std::string> raised;
    auto& bus = EventManager::Instance();
    bus.AddListener<AdsStartEvent>(
        this, [&](AdsStartEvent& e) { raised.push_back(std::string("start ") + ToString(e.adsType)); });
    bus.AddListener<AdsCloseEvent>(
        this, [&](AdsCloseEvent& e) { raised.push_back(std::string("close ") + ToString(e.adsType)); });

    struct Case {
        std::function<void()> notice;
        const char* event;
        bool showingAfter;
    };
    const std::vector<Case> cases = {
        {[&] { ads->OnInterStarted(); }, "start Interstitial", true},
        {[&] { ads->OnInterClosed(); }, "close Interstitial", false},
        {[&] { ads->OnRewardedStarted(); }, "start Rewarded", true},
        {[&] { ads->OnRewardedClosed(); }, "close Rewarded", false},
        {[&] { ads->OnAppOpenStarted(); }, "start AppOpen", false},
        {[&] { ads->OnAppOpenClose(); }, "close AppOpen", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        raised.clear();
        c.notice();
        EXPECT_EQ(raised, std::vector<std::string>{c.event});
        EXPECT_EQ(ads->isInterOrRewardShowing, c.showingAfter);
    }

    // An interstitial's close restarts the gap from now.
    ads->adsConfig.interAdsIntervalTime = 45.0f;
    clock->Advance(100.0);
    ads->OnInterClosed();
    EXPECT_EQ(ads->lastTimeShowInter, clock->LocalNow());
    EXPECT_EQ(ads->nextInterTime, 45.0f);
}

TEST_F(AdManagerTest, APaidImpressionRaisesTheRevenueEventWithEveryField) {
    AdManager* ads = Manager();
    AdsRevPaidEvent seen;
    int count = 0;
    EventManager::Instance().AddListener<AdsRevPaidEvent>(this, [&](AdsRevPaidEvent& e) {
        seen = e;
        ++count;
    });
    ads->OnAdsRevPaid("Mediation", "NetworkB", "shop_reward", "USD", "REWARDED", "unit-r1", 0.013);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(seen.adPlatform, "Mediation");
    EXPECT_EQ(seen.adSource, "NetworkB");
    EXPECT_EQ(seen.adPlacement, "shop_reward");
    EXPECT_EQ(seen.currency, "USD");
    EXPECT_EQ(seen.adFormat, "REWARDED");
    EXPECT_EQ(seen.adUnitId, "unit-r1");
    EXPECT_EQ(seen.value, 0.013);
}

// The real program's frames drive the local mediation service.
TEST(AdManagerProgramTest, TheLocalServiceReportsReadyWhileTheGameRuns) {
    test::ResetPlatformServices();
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    RegisterServiceTemplates(ServiceSettings{});
    AdManager* ads = AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    int heard = 0;
    ads->OnInitialized.Add([&] { ++heard; });
    ads->Initialize();
    driver.AdvanceSeconds(0.25);
    EXPECT_EQ(heard, 0);
    driver.AdvanceSeconds(0.1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(AdsMediation::Service().IsInitialized());
    driver.Quit();
    Resources::Clear();
    test::ResetPlatformServices();
}

}  // namespace
}  // namespace rh
