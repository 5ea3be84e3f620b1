#include "engine/platform/AdsMediation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

using AdsMediationTest = test::PlatformFixture;

AdsMediationSettings WithKey(const char* key) {
    AdsMediationSettings s;
    s.accountKey = Secret(key);
    return s;
}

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

}  // namespace
}  // namespace rh
