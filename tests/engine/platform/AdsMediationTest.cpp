/*
 * Checks when the advertisement service says it is ready and what a local advertisement reports
 * while it loads, plays and closes. The tests step time by frames, 60 to the second, so a number
 * of frames stands for a delay. The first tests pass Initialize a callback that counts its calls,
 * against the local service or a scripted one set in its place. The later ones register the
 * listeners of a Recorder, call Load and then Show, and compare the notices in order.
 */
#include "engine/platform/AdsMediation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/AdsOverlay.h"
#include "engine/render/NullRenderer.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

using AdsMediationTest = test::PlatformFixture;

AdsMediationSettings WithKey(const char* key) {
    AdsMediationSettings s;
    s.accountKey = Secret(key);
    return s;
}

// The delay ends between frames 17 and 18: 17 / 60 = 0.283 s is too early and 18 / 60 = 0.3 s is
// enough. An Initialize made during the start joins the one under way, so both callbacks are heard
// on frame 18, not on frames 18 and 28.
TEST_F(AdsMediationTest, TheLocalServiceIsReadyAboutAThirdOfASecondLaterOnAFrame) {
    LogCapture log;
    int first = 0, second = 0;
    AdsMediation::Service().Initialize(WithKey("mediation-key-123"), [&] { ++first; });
    EXPECT_EQ(first, 0) << "answered inside the call";
    Frames(10);
    AdsMediation::Service().Initialize(WithKey("mediation-key-123"), [&] { ++second; });  // while starting
    Frames(7);                                                                            // 17 frames: 0.28 s
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(AdsMediation::Service().IsInitialized());
    Frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(AdsMediation::Service().IsInitialized());

    // Once ready, a late caller hears on the next frame.
    int late = 0;
    AdsMediation::Service().Initialize(WithKey("mediation-key-123"), [&] { ++late; });
    EXPECT_EQ(late, 0);
    Frames(1);
    EXPECT_EQ(late, 1);
    Frames(60);
    EXPECT_EQ(first + second + late, 3);
    for (const auto& e : log.Entries())
        EXPECT_EQ(e.message.find("mediation-key-123"), std::string::npos) << e.message;
}

TEST_F(AdsMediationTest, ALocalStartCutShortByAShutdownStartsAgainForTheNextRun) {
    int oldRun = 0, newRun = 0;
    AdsMediation::Service().Initialize(WithKey("k"), [&] { ++oldRun; });
    Frames(5);
    // Five frames are fewer than the 18 a start needs, so the engine ends with the notice still
    // pending. That start must be forgotten with its callback, or the next run would hear the old
    // one or wait on a start that is gone.
    engine.reset();
    engine = std::make_unique<Engine>();
    AdsMediation::Service().Initialize(WithKey("k"), [&] { ++newRun; });
    Frames(30);
    EXPECT_EQ(oldRun, 0);
    EXPECT_EQ(newRun, 1);
}

TEST_F(AdsMediationTest, AReplacedServiceSendsNothingMore) {
    int heard = 0;
    AdsMediation::Service().Initialize(WithKey("k"), [&] { ++heard; });
    AdsMediation::SetService(std::make_shared<ScriptedAdsMediation>());
    Frames(60);
    EXPECT_EQ(heard, 0);
}

struct TimingCase {
    const char* name;
    ScriptedTiming timing;
    int heardInsideTheCall;
    int framesUntilHeard;  // -1: not within 10 s
};

class ScriptedAdsMediationTimingTest : public test::PlatformFixture,
                                       public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ScriptedAdsMediationTimingTest, TheReadyNoticeComesAsScripted) {
    const TimingCase& c = GetParam();
    auto service = std::make_shared<ScriptedAdsMediation>();
    service->timing = c.timing;
    AdsMediation::SetService(service);
    int heard = 0;
    AdsMediation::Service().Initialize(WithKey("k"), [&] { ++heard; });
    EXPECT_EQ(heard, c.heardInsideTheCall);
    int frames = 0;
    // The loop ends at the first notice or after 600 frames. After(1.0) leaves it with frames at
    // 60, Synchronous does not enter it and leaves 0, and Never runs it out with heard still 0,
    // which the check below turns into -1.
    while (heard == 0 && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(heard == 0 ? -1 : frames, c.framesUntilHeard);
    EXPECT_EQ(service->IsInitialized(), heard == 1);
    EXPECT_EQ(service->initializeCalls, 1);
    EXPECT_EQ(service->lastSettings.accountKey.Reveal(), "k");
}

INSTANTIATE_TEST_SUITE_P(Timings, ScriptedAdsMediationTimingTest,
                         ::testing::Values(TimingCase{"Synchronous", ScriptedTiming::Synchronous(), 1, 0},
                                           TimingCase{"NextFrame", ScriptedTiming::NextFrame(), 0, 1},
                                           TimingCase{"OneSecond", ScriptedTiming::After(1.0), 0, 60},
                                           TimingCase{"Never", ScriptedTiming::Never(), 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Release does not call back by itself: it lets the notice out on the next frame. A second Release
// finds nothing held, so the count stays at 1.
TEST_F(AdsMediationTest, AHeldNoticeComesOnTheFrameAfterItsRelease) {
    auto service = std::make_shared<ScriptedAdsMediation>();
    service->timing = ScriptedTiming::Never();
    AdsMediation::SetService(service);
    int heard = 0;
    AdsMediation::Service().Initialize(WithKey("k"), [&] { ++heard; });
    Frames(300);
    service->Release();
    EXPECT_EQ(heard, 0);
    Frame();
    EXPECT_EQ(heard, 1);
    service->Release();
    Frames(5);
    EXPECT_EQ(heard, 1);
}

// What a local advertisement reports, in order.
struct Recorder {
    std::vector<std::string> notices;
    // The lambdas keep a pointer to this Recorder, so it must stay in place until the last notice
    // has come. Listeners taken for several formats write to the same list, which shows the order
    // across formats.
    AdsFormatListener Listener() {
        AdsFormatListener l;
        l.onLoaded = [this](const std::string& u) { notices.push_back("loaded " + u); };
        l.onLoadFailed = [this](const std::string& u, const std::string& e) { notices.push_back("load failed " + e); };
        l.onDisplayed = [this](const std::string&) { notices.push_back("displayed"); };
        l.onDisplayFailed = [this](const std::string&, const std::string& e) {
            notices.push_back("display failed " + e);
        };
        l.onHidden = [this](const std::string&) { notices.push_back("hidden"); };
        l.onRewardReceived = [this](const std::string&) { notices.push_back("reward"); };
        l.onRevenuePaid = [this](const AdRevenueInfo& r) {
            notices.push_back(std::string("paid ") + ToString(r.format));
        };
        return l;
    }
};

class LocalAdsTest : public test::PlatformFixture {
protected:
    // The card and the windowed flag are reached through static functions and would carry over
    // into the next test, so both are reset here, before the base fixture takes down its own
    // parts.
    void TearDown() override {
        AdsOverlay::Clear();
        AdsOverlay::SetWindowed(false);
        PlatformFixture::TearDown();
    }
    // The cast is valid while the service in place is the local one, so a test that uses Local()
    // or Loaded() must not set a scripted service first.
    LocalAdsMediation& Local() { return static_cast<LocalAdsMediation&>(AdsMediation::Service()); }
    void Loaded(AdFormat format, const char* unit) {
        Local().Load(format, unit);
        Frames(61);  // a second of real time
        ASSERT_TRUE(Local().IsReady(format, unit));
    }
    Recorder rec;
};

// Loading takes about 60 frames: 59 are too few, and 61 leave one to spare. Without a window there
// is no card to wait for, so one Show gives the whole sequence within two frames and uses up the
// advertisement.
TEST_F(LocalAdsTest, WithoutAWindowAnAdvertisementLoadsInASecondAndPlaysAtOnce) {
    AdsMediation::Service().SetListener(AdFormat::Rewarded, rec.Listener());
    AdsMediation::Service().Load(AdFormat::Rewarded, "r1");
    Frames(59);
    EXPECT_FALSE(AdsMediation::Service().IsReady(AdFormat::Rewarded, "r1"));
    Frames(2);
    ASSERT_TRUE(AdsMediation::Service().IsReady(AdFormat::Rewarded, "r1"));
    AdsMediation::Service().Show(AdFormat::Rewarded, "r1", "shop");
    EXPECT_FALSE(AdsMediation::Service().IsReady(AdFormat::Rewarded, "r1")) << "one advertisement, one show";
    Frames(2);
    EXPECT_EQ(rec.notices, (std::vector<std::string>{"loaded r1", "displayed", "paid REWARDED", "reward", "hidden"}));
    EXPECT_FALSE(AdsOverlay::IsShowing());

    rec.notices.clear();
    AdsMediation::Service().Show(AdFormat::Rewarded, "r1", "shop");
    Frame();
    EXPECT_EQ(rec.notices, (std::vector<std::string>{"display failed Ad not ready"}));
}

TEST_F(LocalAdsTest, TheBehaviourSettingsMakeLoadsOrShowsFail) {
    LocalAdsBehaviour b;
    b.failLoad = {AdFormat::Interstitial};
    b.failShow = {AdFormat::AppOpen};
    Local().SetBehaviour(b);
    AdsMediation::Service().SetListener(AdFormat::Interstitial, rec.Listener());
    AdsMediation::Service().SetListener(AdFormat::AppOpen, rec.Listener());
    AdsMediation::Service().Load(AdFormat::Interstitial, "i1");
    AdsMediation::Service().Load(AdFormat::AppOpen, "o1");
    Frames(61);
    EXPECT_FALSE(AdsMediation::Service().IsReady(AdFormat::Interstitial, "i1"));
    AdsMediation::Service().Show(AdFormat::AppOpen, "o1", "");
    Frame();
    EXPECT_EQ(rec.notices,
              (std::vector<std::string>{"load failed No fill", "loaded o1", "display failed Display failed"}));
}

TEST_F(LocalAdsTest, InAWindowACardCountsDownAndItsCloseButtonEndsIt) {
    AdsOverlay::SetWindowed(true);
    const Vector2 canvas{CANVAS_WIDTH, CANVAS_HEIGHT};
    const Vector2 close = AdsOverlay::CloseButtonRect(canvas).center();
    // HandlePointers removes from the list the events that a card takes, so the size afterwards
    // tells who got them: 0 while a card is up, 2 when both the press and the release are left to
    // the game.
    auto click = [&](Vector2 at) {
        std::vector<PointerEvent> pointers{{PointerAction::Down, at, 1, false}, {PointerAction::Up, at, 1, false}};
        AdsOverlay::HandlePointers(pointers, canvas);
        return pointers.size();  // what is left for the game
    };
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded})
        AdsMediation::Service().SetListener(f, rec.Listener());

    // An interstitial: the close button comes with the end of the countdown.
    Loaded(AdFormat::Interstitial, "i1");
    rec.notices.clear();
    AdsMediation::Service().Show(AdFormat::Interstitial, "i1", "");
    ASSERT_TRUE(AdsOverlay::IsShowing());
    Frames(60);
    // After one second 4 s are left, so the countdown runs for 5 s. The 241 frames further down
    // bring the total to 301, one past its end.
    EXPECT_NEAR(AdsOverlay::SecondsLeft(), 4.0, 0.05);
    EXPECT_EQ(click(close), 0u) << "a card takes every pointer event";
    EXPECT_TRUE(AdsOverlay::IsShowing()) << "no close button yet";
    NullRenderer r;
    r.BeginFrame(Color::black());
    AdsOverlay::Draw(r);
    r.EndFrame();
    EXPECT_GT(r.DrawCalls(), 0);
    Frames(4 * 60 + 1);
    EXPECT_TRUE(AdsOverlay::CanClose());
    click(close);
    Frame();
    EXPECT_FALSE(AdsOverlay::IsShowing());
    EXPECT_EQ(rec.notices, (std::vector<std::string>{"displayed", "paid INTER", "hidden"}));
    EXPECT_EQ(click(close), 2u) << "with no card the game gets the pointer";

    // A rewarded video closed early is skipped; one watched to its end pays.
    for (bool watch : {false, true}) {
        Loaded(AdFormat::Rewarded, "r1");
        rec.notices.clear();
        AdsMediation::Service().Show(AdFormat::Rewarded, "r1", "");
        // 302 frames go past the 5 s video, while 60 stop it after 1 s. Unlike the interstitial,
        // the card can be closed at both points. Closing early loses the reward but not the
        // payment notice, which comes when the video is displayed.
        Frames(watch ? 5 * 60 + 2 : 60);
        EXPECT_TRUE(AdsOverlay::CanClose());
        click(close);
        Frame();
        const std::vector<std::string> skipped{"displayed", "paid REWARDED", "hidden"};
        const std::vector<std::string> paid{"displayed", "paid REWARDED", "reward", "hidden"};
        EXPECT_EQ(rec.notices, watch ? paid : skipped);
    }
}

// ShowView has no effect until CreateView has made the view. The second ShowView after that finds
// the banner already up and pays nothing more, and hiding it before the frame runs does not take
// back the payment notice.
TEST_F(LocalAdsTest, ABannerShowsAndHidesAndPaysAsItAppears) {
    AdsMediation::Service().SetListener(AdFormat::Banner, rec.Listener());
    AdsMediation::Service().ShowView(AdFormat::Banner, "b1", AdViewPosition::BottomCenter);
    EXPECT_FALSE(AdsMediation::Service().IsViewShown(AdFormat::Banner)) << "not created";
    AdsMediation::Service().CreateView(AdFormat::Banner, "b1", AdViewPosition::BottomCenter, Color(0, 0, 0, 0));
    AdsMediation::Service().ShowView(AdFormat::Banner, "b1", AdViewPosition::TopCenter);
    AdsMediation::Service().ShowView(AdFormat::Banner, "b1", AdViewPosition::TopCenter);
    EXPECT_TRUE(AdsMediation::Service().IsViewShown(AdFormat::Banner));
    AdsMediation::Service().HideView(AdFormat::Banner, "b1");
    EXPECT_FALSE(AdsMediation::Service().IsViewShown(AdFormat::Banner));
    Frame();
    EXPECT_EQ(rec.notices, (std::vector<std::string>{"paid BANNER"}));
}

}  // namespace
}  // namespace rh
