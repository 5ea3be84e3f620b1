/*
 * Drives the ad manager from start-up to a closed advertisement against a scripted mediation
 * service, with a clock and frames that the tests move by hand. A show request goes from the
 * manager to the service; the answers arrive on later frames as notices, which raise bus events,
 * run the caller's callback and set the gap before the next interstitial. Templates must be
 * registered before the manager is first asked for, and Initialize needs a frame before it is
 * ready. The pacing tests share a fixture that has already done this, while the last test runs the
 * whole program.
 */
#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "services/MediationAdsModule.h"
#include "services/ServiceTemplates.h"
#include "support/GameDriver.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

constexpr const char* ADS_KEY = "mediation-account-key-77";

// Base fixture with a scripted mediation service and a template that holds the account key. Frames
// move only on request, so a test can look at the state between a call and its answer.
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
        // The handlers capture this or a test's local variables, so they must leave the global bus
        // before the fixture goes.
        EventManager::Instance().RemoveAllListeners(this);
        PlatformFixture::TearDown();
    }
    // The manager with a counting handler on its ready signal, as start-up sets it up.
    AdManager* Manager() {
        AdManager* ads = AdManager::Instance();
        // Adding only to an empty signal keeps a second call from registering a second handler,
        // which would count one signal twice.
        if (ads && ads->OnInitialized.Empty()) ads->OnInitialized.Add([this] { ++heard; });
        return ads;
    }
    std::shared_ptr<ScriptedAdsMediation> mediation;
    int heard = 0;
};

TEST_F(AdManagerTest, TheReadySignalComesOnceOnALaterFrameWithTheKeyFromTheSettings) {
    // Capturing starts before the manager exists, so the search for the key at the end also covers
    // its construction and start.
    LogCapture log;
    AdManager* ads = Manager();
    ASSERT_NE(ads, nullptr) << "built from the \"AdManger\" template";
    ads->adsConfig.isTestAds = true;
    ads->Initialize();
    // Initialize only starts the service; both the signal and IsInitialized wait for the next
    // frame.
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
    // Set before Initialize, which picks the module from this value. This one has none, so
    // module() stays null and the service is not started.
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
    // One manager runs the rows in order, so each start is followed by its close. Interstitial and
    // rewarded notices set the showing flag and clear it; app-open notices leave it false, so
    // their rows also depend on the rewarded close before them.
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
    // Moves the clock away from the closes in the table above, so the equal time below can only
    // come from this notice.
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

// A manager whose module is up, with a unit of every format, as start-up leaves it.
class AdPacingTest : public AdManagerTest {
protected:
    // The order matters: the new templates replace the base ones before Manager() builds from
    // them, the limits are set before Initialize, and the listeners join last, when start-up is
    // over.
    void SetUp() override {
        AdManagerTest::SetUp();
        ServiceSettings settings;
        for (auto [type, unit] : UNITS)
            settings.androidUnitIds[type] = unit;
        RegisterServiceTemplates(settings);
        ads = Manager();
        ads->adsConfig.interAdsIntervalTime = 30.0f;
        ads->adsConfig.interAfterRewardTime = 60.0f;
        ads->adsConfig.rewardReplaceInterCount = 5;
        ads->Initialize();
        Frame();
        ASSERT_TRUE(ads->IsInitialized());
        // The gap in force is a field of its own, separate from the configured interval: a watched
        // rewarded video raises it to 60 while the interval stays 30. Each test starts with the
        // short one.
        ads->nextInterTime = ads->adsConfig.interAdsIntervalTime;
        auto& bus = EventManager::Instance();
        bus.AddListener<AdsStartEvent>(
            this, [this](AdsStartEvent& e) { events.push_back(std::string("start ") + ToString(e.adsType)); });
        bus.AddListener<AdsCloseEvent>(this, [this](AdsCloseEvent& e) {
            events.push_back(std::string("close ") + ToString(e.adsType) + (e.isRewarded ? " paid" : ""));
        });
    }
    // The cast needs AdFormat and AdsType to number their formats alike. A format without an entry
    // in UNITS would throw from at().
    void Ready(AdFormat format) { mediation->MakeReady(format, UNITS.at(static_cast<AdsType>(format))); }
    // Past the current gap on the device clock.
    void PassGap() { clock->Advance(ads->nextInterTime + 1.0); }

    static inline const std::map<AdsType, std::string> UNITS = {{AdsType::Banner, "u-banner"},
                                                                {AdsType::Interstitial, "u-inter"},
                                                                {AdsType::Rewarded, "u-reward"},
                                                                {AdsType::AppOpen, "u-open"},
                                                                {AdsType::MRec, "u-mrec"}};
    AdManager* ads = nullptr;
    std::vector<std::string> events;
};

TEST_F(AdPacingTest, AnInterstitialNeedsMoreThanTheWholeGapSinceTheLastOneClosed) {
    int closed = 0;
    Ready(AdFormat::Interstitial);
    // Makes the gap start now. The comparison is strict, so 30.0 s is refused and 30.5 s is
    // accepted.
    ads->lastTimeShowInter = clock->LocalNow();
    clock->Advance(30.0);  // exactly the gap: not enough
    ads->ShowInterstitialAds([&] { ++closed; });
    EXPECT_EQ(closed, 1) << "the callback runs at once";
    // The mediation counters are indexed by format: 1 is interstitial, 2 rewarded and 3 app-open.
    EXPECT_EQ(mediation->showCalls[1], 0);

    clock->Advance(0.5);
    ads->ShowInterstitialAds([&] { ++closed; });
    EXPECT_EQ(mediation->showCalls[1], 1);
    EXPECT_EQ(closed, 1) << "it runs when the advertisement closes";
    // Ten seconds pass while it is open. If the gap counted from the start of the showing, the
    // next request, about 40 s after it, would be accepted.
    clock->Advance(10.0);  // the player watches for a while
    Frames(2);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"start Interstitial", "close Interstitial"}));
    EXPECT_EQ(ads->interCount, 1);

    // The gap runs from the close: 30 s after it nothing shows, just after it one does.
    Ready(AdFormat::Interstitial);
    // The frames that closed the advertisement may already have used up to two frame lengths of
    // the gap, so this stops at or just below 30 s; the 0.1 s further on crosses it.
    clock->Advance(30.0 - 2 * FRAME);
    ads->ShowInterstitialAds([&] { ++closed; });
    EXPECT_EQ(mediation->showCalls[1], 1);
    EXPECT_EQ(closed, 3);
    clock->Advance(0.1);
    ads->ShowInterstitialAds(nullptr);
    EXPECT_EQ(mediation->showCalls[1], 2);
}

TEST_F(AdPacingTest, AfterFiveInterstitialsTheSixthRequestShowsARewardedVideoAndTheCountStartsAgain) {
    std::vector<std::string> shown;
    int callbacks = 0;
    // Each round has both formats ready, so the choice is the manager's alone. The limit is 5:
    // rounds one to five raise interCount to 5, round six plays a rewarded video and resets it to
    // 0, and round seven makes it 1.
    for (int i = 0; i < 7; ++i) {
        Ready(AdFormat::Interstitial);
        Ready(AdFormat::Rewarded);
        // Uses the gap in force, so it waits 31 s after an interstitial and 61 s after the watched
        // video in round six.
        PassGap();
        const int inter = mediation->showCalls[1], reward = mediation->showCalls[2];
        ads->ShowInterstitialAds([&] { ++callbacks; });
        Frames(2);
        shown.push_back(mediation->showCalls[1] > inter ? "inter" : mediation->showCalls[2] > reward ? "reward" : "-");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"inter", "inter", "inter", "inter", "inter", "reward", "inter"}));
    EXPECT_EQ(callbacks, 7);
    EXPECT_EQ(ads->interCount, 1);
}

TEST_F(AdPacingTest, ARewardedVideoInPlaceOfAnInterstitialClosedEarlyStillRunsTheCallbackOnce) {
    ads->interCount = 5;
    Ready(AdFormat::Rewarded);
    PassGap();
    // ShowInterstitialAds takes a single callback, so a skip must lead to it just as a full watch
    // does. The count still returns to 0, because the replacement was shown.
    mediation->showOutcome[2] = ScriptedAdsMediation::ShowOutcome::Skipped;
    const float gap = ads->nextInterTime;
    int callbacks = 0;
    ads->ShowInterstitialAds([&] { ++callbacks; });
    Frames(3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(ads->interCount, 0);
    EXPECT_EQ(ads->nextInterTime, gap) << "a skipped video leaves the gap as it was";
    EXPECT_EQ(events, (std::vector<std::string>{"start Rewarded", "close Rewarded"}));
}

// A full watch is the only outcome here that lengthens the gap, from 30 to 60 s. With no-ads or
// fake ads the close callback runs without any event, while a missing video returns false and runs
// the skip callback.
TEST_F(AdPacingTest, RewardedVideoOutcomes) {
    using Outcome = ScriptedAdsMediation::ShowOutcome;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool returns;
        const char* callback;  // which callback ran
        float gapAfter;        // nextInterTime afterwards
        std::vector<std::string> events;
    };
    // The rows run on one manager in this order. The first three use up the videos they made
    // ready, which is why the row after them finds none loaded.
    const std::vector<Case> cases = {
        {"watched",
         [this] { Ready(AdFormat::Rewarded); },
         true,
         "close",
         60.0f,
         {"start Rewarded", "close Rewarded paid"}},
        {"skipped",
         [this] {
             Ready(AdFormat::Rewarded);
             mediation->showOutcome[2] = Outcome::Skipped;
         },
         true,
         "skip",
         30.0f,
         {"start Rewarded", "close Rewarded"}},
        {"display failed",
         [this] {
             Ready(AdFormat::Rewarded);
             mediation->showOutcome[2] = Outcome::DisplayFailed;
         },
         true,
         "skip",
         30.0f,
         {"start Rewarded", "close Rewarded"}},
        {"none loaded", [] {}, false, "skip", 30.0f, {}},
        {"none loaded, an interstitial instead",
         [this] {
             ads->adsConfig.isShowInterWhenNoReward = true;
             Ready(AdFormat::Interstitial);
         },
         true,
         "close",
         30.0f,
         {"start Interstitial", "close Interstitial"}},
        {"no-ads", [this] { ads->noAds = true; }, true, "close", 30.0f, {}},
        {"fake ads", [this] { ads->isFakeAds = true; }, true, "close", 30.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the no-ads row would also decide the fake-ads row, since both
        // switches give the same result.
        ads->noAds = false;
        ads->isFakeAds = false;
        ads->adsConfig.isShowInterWhenNoReward = false;
        ads->nextInterTime = 30.0f;
        mediation->showOutcome[2] = Outcome::Completed;
        events.clear();
        c.arrange();
        std::string ran;
        EXPECT_EQ(ads->ShowRewardedVideo([&] { ran += "close"; }, [&] { ran += "skip"; }, "test"), c.returns);
        Frames(3);
        EXPECT_EQ(ran, c.callback);
        EXPECT_EQ(ads->nextInterTime, c.gapAfter);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(ads->isInterOrRewardShowing);
    }
}

TEST_F(AdPacingTest, ARepeatedOrLateCloseNoticeNeverPaysOrClosesTwice) {
    mediation->repeatCloseNotice = true;
    for (auto outcome :
         {ScriptedAdsMediation::ShowOutcome::Completed, ScriptedAdsMediation::ShowOutcome::DisplayFailed}) {
        mediation->showOutcome[2] = outcome;
        mediation->showOutcome[1] = outcome;
        events.clear();
        int paid = 0, skipped = 0, interClosed = 0;
        Ready(AdFormat::Rewarded);
        // The interstitial is requested before any frame lets the rewarded video close, so two
        // shows are pending together and each close must find its own callback.
        ads->ShowRewardedVideo([&] { ++paid; }, [&] { ++skipped; }, "test");
        Ready(AdFormat::Interstitial);
        PassGap();
        ads->ShowInterstitialAds([&] { ++interClosed; });
        Frames(4);
        // The sum holds for both outcomes: a completed video pays, a failed one skips, and a
        // repeated notice that was acted on would bring it to 2.
        EXPECT_EQ(paid + skipped, 1);
        EXPECT_EQ(interClosed, 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), "close Interstitial"), 1);
        EXPECT_EQ(events.size(), 4u);
    }
}

TEST_F(AdPacingTest, AppOpenAdvertisementsOnReturn) {
    ads->adsConfig.appOpenAdsInterval = 30.0f;
    int callbacks = 0;
    auto opens = [&] { return mediation->showCalls[3]; };
    Ready(AdFormat::AppOpen);
    engine->SendApplicationPause(false);  // the first notice of a run is ignored
    EXPECT_EQ(opens(), 0);
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(opens(), 1);
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"start AppOpen", "close AppOpen"}));

    // A second return within the interval shows nothing; one after it does.
    Ready(AdFormat::AppOpen);
    // The two returns come about 20 s and then 20 + 15 = 35 s after the first advertisement, on
    // either side of the 30 s interval.
    clock->Advance(20.0);
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(opens(), 1);
    clock->Advance(15.0);
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(opens(), 2);
    Frames(2);

    // Back from a rewarded video: nothing while the switch is off, and the next return may show one.
    clock->Advance(60.0);
    Ready(AdFormat::AppOpen);
    Ready(AdFormat::Rewarded);
    ads->ShowRewardedVideo(nullptr, nullptr, "test");
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    // Sixty frames are well past the 0.4 s delay used further down, so a delayed advertisement
    // would have appeared by now. They also let the video close, which clears the showing flag.
    Frames(60);
    EXPECT_EQ(opens(), 2);
    EXPECT_FALSE(ads->isInterOrRewardShowing);
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    EXPECT_EQ(opens(), 3);
    Frames(2);

    // With the switch on, it comes 0.4 s of game time after the return.
    clock->Advance(60.0);
    ads->adsConfig.showOpenAdsAfterRewardInter = true;
    Ready(AdFormat::AppOpen);
    Ready(AdFormat::Interstitial);
    PassGap();
    ads->ShowInterstitialAds(nullptr);
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    // A frame is about a sixtieth of a second: 20 frames are roughly 0.33 s and 26 roughly 0.43 s,
    // so the 0.4 s delay ends between the two checks.
    Frames(20);
    EXPECT_EQ(opens(), 3);
    Frames(6);
    EXPECT_EQ(opens(), 4);
    (void)callbacks;
}

TEST_F(AdPacingTest, AnAppOpenAdvertisementThatFailsToShowEndsLikeAClosedOne) {
    // The failed show uses up the loaded advertisement, yet still raises start and close and runs
    // the callback, so a caller has one path for both endings.
    mediation->showOutcome[3] = ScriptedAdsMediation::ShowOutcome::DisplayFailed;
    Ready(AdFormat::AppOpen);
    int closed = 0;
    EXPECT_TRUE(ads->ShowAppOpenAds(false, [&] { ++closed; }));
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"start AppOpen", "close AppOpen"}));

    // Switched off or not loaded.
    ads->SetShouldShowAppOpen(false);
    EXPECT_FALSE(ads->ShowAppOpenAds(false, [&] { ++closed; }));
    EXPECT_EQ(closed, 1) << "switched off: no callback";
    ads->SetShouldShowAppOpen(true);
    EXPECT_FALSE(ads->ShowAppOpenAds(false, [&] { ++closed; }));
    EXPECT_EQ(closed, 2) << "none loaded: the callback at once";
}

TEST_F(AdPacingTest, TheNoAdvertisingPurchaseWinsOverEveryBannerRequest) {
    // After InitBanner the switch alone shows and hides the banner; ShowBanner does not turn it
    // back on.
    ads->InitBanner();
    ads->SetShouldShowBanner(true);
    EXPECT_TRUE(mediation->IsViewShown(AdFormat::Banner));
    ads->SetShouldShowBanner(false);
    EXPECT_FALSE(mediation->IsViewShown(AdFormat::Banner));
    ads->ShowBanner(BannerPos::Top);
    EXPECT_FALSE(mediation->IsViewShown(AdFormat::Banner)) << "ShowBanner only while the switch is on";

    ads->noAds = true;
    ads->SetShouldShowBanner(true);
    EXPECT_FALSE(mediation->IsViewShown(AdFormat::Banner));
    ads->ShowBanner(BannerPos::Bottom);
    EXPECT_FALSE(mediation->IsViewShown(AdFormat::Banner));
    // With no-ads nothing else shows either, and every request still gets its callback.
    int closed = 0;
    Ready(AdFormat::Interstitial);
    PassGap();
    ads->ShowInterstitialAds([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(mediation->showCalls[1], 0);
}

TEST_F(AdPacingTest, BannerAndMediumRectanglePositions) {
    // The cast value has no position of its own and checks the fallback, which is the bottom
    // centre for a banner and the screen centre for the medium rectangle.
    for (auto [pos, view] : {std::pair{BannerPos::Top, AdViewPosition::TopCenter},
                             std::pair{BannerPos::Bottom, AdViewPosition::BottomCenter},
                             std::pair{BannerPos::Left, AdViewPosition::CenterLeft},
                             std::pair{BannerPos::Right, AdViewPosition::CenterRight},
                             std::pair{static_cast<BannerPos>(9), AdViewPosition::BottomCenter}}) {
        EXPECT_EQ(MediationAdsModule::BannerPosition(pos), view);
    }
    EXPECT_EQ(MediationAdsModule::MRecPosition(MRecPos::TopRight), AdViewPosition::TopRight);
    EXPECT_EQ(MediationAdsModule::MRecPosition(static_cast<MRecPos>(42)), AdViewPosition::Centered);
}

TEST_F(AdPacingTest, BackgroundLoadingRunsOnRealTimeWhileOnAndOnline) {
    ads->adsConfig.checkLoadAdsInterval = 1.0f;
    // The running timer is set along with the interval, so the first check lies a full second
    // ahead: nothing after 59 frames, one round of loads by 61.
    ads->loadAdsTimer = 1.0f;
    mediation->holdLoads = true;
    auto loads = [&] { return mediation->loadCalls[1] + mediation->loadCalls[2] + mediation->loadCalls[3]; };
    const int before = loads();
    Time::SetTimeScale(0.0f);  // real time, whatever the game's speed
    Frames(59);
    EXPECT_EQ(loads(), before);
    Frames(2);
    EXPECT_EQ(mediation->loadCalls[1], 1);
    EXPECT_EQ(mediation->loadCalls[2], 1);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Frames(120);
    EXPECT_EQ(mediation->loadCalls[2], 1);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ads->adsConfig.checkLoadAds = false;
    Frames(120);
    EXPECT_EQ(mediation->loadCalls[2], 1);
    // The time scale is global, so it is put back before other code relies on moving game time.
    Time::SetTimeScale(1.0f);

    // Nothing loads again while one is ready; no interstitial loads while they are switched off.
    ads->adsConfig.checkLoadAds = true;
    mediation->holdLoads = false;
    ads->SetShouldShowInter(false);
    Ready(AdFormat::Rewarded);
    const int inter = mediation->loadCalls[1], reward = mediation->loadCalls[2];
    Frames(70);
    EXPECT_EQ(mediation->loadCalls[1], inter);
    EXPECT_EQ(mediation->loadCalls[2], reward);
}

TEST_F(AdPacingTest, APaidImpressionComesAsTheRevenueEventOfItsFormat) {
    std::vector<AdsRevPaidEvent> paid;
    EventManager::Instance().AddListener<AdsRevPaidEvent>(this, [&](AdsRevPaidEvent& e) { paid.push_back(e); });
    Ready(AdFormat::Rewarded);
    ads->ShowRewardedVideo(nullptr, nullptr, "shop");
    Frames(2);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].adPlatform, "Mediation");
    EXPECT_EQ(paid[0].adSource, LocalAdsMediation::NETWORK_NAME);
    EXPECT_EQ(paid[0].adFormat, "REWARDED");
    EXPECT_EQ(paid[0].adUnitId, "u-reward");
    EXPECT_EQ(paid[0].currency, "USD");
    EXPECT_EQ(paid[0].value, LocalAdsMediation::REVENUE[2]);
}

TEST_F(AdManagerTest, TheFirstLoadsGoThroughThePreBidNetwork) {
    ServiceSettings settings;
    settings.androidUnitIds = {{AdsType::Interstitial, "u-inter"}, {AdsType::Banner, "u-banner"}};
    settings.preBidAndroidAppId = "pb-app";
    settings.preBidAndroidUnitIds = {{AdsType::Interstitial, "slot-i"}, {AdsType::Banner, "slot-b"}};
    RegisterServiceTemplates(settings);
    AdManager* ads = Manager();
    ads->Initialize();
    Frame();
    EXPECT_EQ(mediation->preBidAppId, "pb-app");
    // Both requests are made before a frame runs, so the bids are still out and no load has
    // started. The interstitial asks first, which fixes its place at index 0.
    ads->module()->CheckLoadInter();
    ads->InitBanner();
    EXPECT_EQ(mediation->loadCalls[1], 0) << "the bid comes first";
    Frame();
    EXPECT_EQ(mediation->loadCalls[1], 1);
    ASSERT_EQ(mediation->preBidRequests.size(), 2u);
    EXPECT_EQ(mediation->preBidRequests[0].slotId, "slot-i");
    EXPECT_EQ(mediation->preBidRequests[0].width, 320);
    EXPECT_EQ(mediation->preBidRequests[0].height, 480);
    EXPECT_EQ(mediation->preBidRequests[1].slotId, "slot-b");
    // The answer to the bid travels with the load as an extra value on the ad unit, stored under
    // the response key.
    EXPECT_EQ(mediation->LocalExtras("u-inter").at(IAdsMediation::PRE_BID_RESPONSE_KEY), "bid:slot-i");
    Frame();
    ASSERT_FALSE(ads->IsInterstitalAdsLoaded() == false && mediation->loadCalls[1] == 0);
    // Later loads go straight to the mediation service.
    mediation->MakeReady(AdFormat::Interstitial, "other");
    ads->module()->CheckLoadInter();
    EXPECT_EQ(mediation->preBidRequests.size(), 2u);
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
    // The local service answers between 0.25 and 0.35 s of running time, unlike the scripted one,
    // which needed a single frame.
    driver.AdvanceSeconds(0.25);
    EXPECT_EQ(heard, 0);
    driver.AdvanceSeconds(0.1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(AdsMediation::Service().IsInitialized());
    // The program stops first, before the resources and services it ran on are taken away.
    driver.Quit();
    Resources::Clear();
    test::ResetPlatformServices();
}

}  // namespace
}  // namespace rh
