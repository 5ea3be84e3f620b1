/*
 * Checks how the attribution controller turns game calls into calls on its backend: starting with
 * the token of the running platform, looking up event tokens by count, and passing on ad revenue.
 * The first tests install a scripted backend that records the calls in memory; the last one keeps
 * the local backend and inspects the file it writes. The controller looks at the current platform
 * when an event is tracked, so a test can change it halfway.
 */
#include "services/AttributionController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "services/ServiceTemplates.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

constexpr const char* ANDROID_TOKEN = "android-token-x81";
constexpr const char* IOS_TOKEN = "ios-token-q55";

class AttributionControllerTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ServiceSettings settings;
        settings.attributionAndroidToken = Secret(ANDROID_TOKEN);
        settings.attributionIosToken = Secret(IOS_TOKEN);
        settings.attributionEnvironment = AttributionEnvironment::Production;
        settings.attributionEvents = {{"IAP_EVENT", "q7mx2e"}};
        RegisterServiceTemplates(settings);
    }
    // Call this before the controller acts: it makes a new recording backend the current service,
    // and the returned pointer is how a test reads what arrived.
    std::shared_ptr<ScriptedAttributionBackend> Scripted() {
        auto backend = std::make_shared<ScriptedAttributionBackend>();
        AttributionBackend::SetService(backend);
        return backend;
    }
};

TEST_F(AttributionControllerTest, StartManualUsesTheRunningPlatformsTokenAndLogsTheVersion) {
    struct Case {
        RuntimePlatform platform;
        AttributionLogLevel level;
        const char* token;
        bool suppress;
    };
    // Desktop has no token of its own and starts with the Android one. In these rows
    // allowSuppressLogLevel is true where the level is Suppress.
    for (const Case& c : {Case{RuntimePlatform::Android, AttributionLogLevel::Info, ANDROID_TOKEN, false},
                          Case{RuntimePlatform::IPhonePlayer, AttributionLogLevel::Suppress, IOS_TOKEN, true},
                          Case{RuntimePlatform::Desktop, AttributionLogLevel::Verbose, ANDROID_TOKEN, false}}) {
        SCOPED_TRACE(c.token);
        Platform::Set(c.platform);
        // A new backend for each row keeps the expected startCalls at 1.
        auto backend = Scripted();
        AttributionController* attribution = AttributionController::Instance();
        ASSERT_NE(attribution, nullptr) << "built from the \"AttributionController\" template";
        attribution->logLevel = c.level;
        LogCapture log;
        attribution->StartManual();
        ASSERT_EQ(backend->startCalls, 1);
        EXPECT_EQ(backend->startConfig.appToken.Reveal(), c.token);
        EXPECT_EQ(backend->startConfig.environment, AttributionEnvironment::Production);
        EXPECT_EQ(backend->startConfig.logLevel, c.level);
        EXPECT_EQ(backend->startConfig.allowSuppressLogLevel, c.suppress);
        EXPECT_TRUE(backend->startConfig.sendInBackground);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Attribution service version: scripted"));
    }
}

TEST_F(AttributionControllerTest, CountsSendTheirTokenOnlyWhenTheMapHasOne) {
    auto backend = Scripted();
    AttributionController* attribution = AttributionController::Instance();
    // The keys are exact counts, not thresholds: a count of 3 sends nothing although 1 is in the
    // map, and 5 sends just the entry for 5.
    attribution->eventData.androidInterEvents = {{1, "int001"}, {5, "int005"}, {10, "int010"}};
    attribution->eventData.androidRewardEvents = {{2, "rew002"}};
    attribution->eventData.androidNormalStageEvents = {{3, "stg003"}, {4, ""}};
    attribution->eventData.iOSInterEvents = {{5, "ios005"}};
    attribution->TrackInterEvent(3);
    attribution->TrackInterEvent(5);
    attribution->TrackInterEvent(10);
    attribution->TrackRewardEvent(1);
    attribution->TrackRewardEvent(2);
    attribution->TrackStageEvent(3);
    attribution->TrackStageEvent(4);  // an empty token is never sent
    // From here the iOS map is used. Count 5 gives its own token, and count 1 gives nothing
    // although the Android map has it, so there is no falling back between platforms.
    Platform::Set(RuntimePlatform::IPhonePlayer);
    attribution->TrackInterEvent(5);
    attribution->TrackInterEvent(1);
    attribution->TrackEvent(AttributionEventParams::IAP_EVENT);
    EXPECT_EQ(backend->events, (std::vector<std::string>{"int005", "int010", "rew002", "stg003", "ios005", "q7mx2e"}));
}

TEST_F(AttributionControllerTest, AdRevenueIsReportedAsMediationRevenueInUsd) {
    auto backend = Scripted();
    AttributionController::Instance()->TrackAdRevenue(0.0031, "NetworkC", "unit-banner", "main_menu");
    ASSERT_EQ(backend->revenues.size(), 1u);
    const AdRevenueReport& r = backend->revenues[0];
    EXPECT_EQ(r.source, IAttributionBackend::AD_REVENUE_SOURCE_MEDIATION);
    EXPECT_EQ(r.revenue, 0.0031);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.network, "NetworkC");
    EXPECT_EQ(r.adUnit, "unit-banner");
    EXPECT_EQ(r.placement, "main_menu");
}

TEST_F(AttributionControllerTest, TheTokensReachNeitherTheLogNorTheFile) {
    LogCapture log;
    AttributionController* attribution = AttributionController::Instance();
    attribution->StartManual();
    attribution->TrackEvent("k4fy9s");
    attribution->TrackAdRevenue(0.5, "NetworkC", "unit", "placement");
    engine->SendApplicationPause(true);  // written when the game goes to the background

    const std::string file = test::ReadText(dataDir / LocalAttributionBackend::FILE_NAME);
    // One line for each call: the start, the event and the revenue. This also proves the file is
    // not empty, without which the token search would pass for nothing.
    EXPECT_EQ(test::ReadLines(dataDir / LocalAttributionBackend::FILE_NAME).size(), 3u);
    // Both tokens are searched for, so the test does not depend on which platform is current.
    for (const char* token : {ANDROID_TOKEN, IOS_TOKEN}) {
        EXPECT_EQ(file.find(token), std::string::npos);
        for (const auto& e : log.Entries())
            EXPECT_EQ(e.message.find(token), std::string::npos) << e.message;
    }
    EXPECT_TRUE(AttributionBackend::Service().IsStarted());
}

}  // namespace
}  // namespace rh
