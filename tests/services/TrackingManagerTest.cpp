#include "services/TrackingManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "services/ServiceTemplates.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

class TrackingManagerTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        AnalyticsBackend::SetService(analytics);
        RegisterServiceTemplates(ServiceSettings{});
    }
    TrackingManager* Started(std::vector<TrackerType> types = {TrackerType::Primary}) {
        TrackingManager* tracking = TrackingManager::Instance();
        if (!tracking) return nullptr;
        tracking->trackerTypes = std::move(types);
        tracking->Initialize();
        return tracking;
    }
    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
};

using Params = std::vector<AnalyticsParam>;

TEST_F(TrackingManagerTest, EveryFormReachesTheAnalyticsServiceWithTypedParameters) {
    ASSERT_NE(Started(), nullptr) << "built from the \"TrackingManager\" template";
    TrackingManager::TrackEvent("enter_game");
    TrackingManager::TrackEvent("start_with_internet", "value", "True");
    TrackingManager::TrackEvent("reward_completed", "ad_position", "shop", "level", "7");
    TrackingManager::TrackEvent("ad_impression", {"ad_format", "INTER", "count", 3, "big", int64_t{1} << 40, "ratio",
                                                  0.5f, "value", 0.0125, "currency", "USD"});
    TrackingManager::TrackUserProperty("is_developer", "False");

    ASSERT_EQ(analytics->events.size(), 4u);
    EXPECT_EQ(analytics->events[0].name, "enter_game");
    EXPECT_TRUE(analytics->events[0].params.empty());
    EXPECT_EQ(analytics->events[1].params, (Params{{"value", std::string("True")}}));
    EXPECT_EQ(analytics->events[2].params, (Params{{"ad_position", std::string("shop")}, {"level", std::string("7")}}));
    EXPECT_EQ(analytics->events[3].params, (Params{{"ad_format", std::string("INTER")},
                                                   {"count", int64_t{3}},
                                                   {"big", int64_t{1} << 40},
                                                   {"ratio", 0.5},
                                                   {"value", 0.0125},
                                                   {"currency", std::string("USD")}}));
    ASSERT_EQ(analytics->userProperties.size(), 1u);
    EXPECT_EQ(analytics->userProperties[0].name, "is_developer");
    EXPECT_EQ(analytics->userProperties[0].value, "False");
}

TEST_F(TrackingManagerTest, AFlatListLeavesOutBrokenPairsAndSaysWhy) {
    Started();
    struct Case {
        const char* event;
        std::vector<TrackParameter> list;
        Params sent;
        const char* error;  // "" for none
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}, ""},
        {"one", {"lonely"}, {}, ""},
        {"dangling", {"a", 1, "b"}, {{"a", int64_t{1}}}, "LogEvent: Event dangling _ parameter b miss value"},
        {"absent",
         {"a", std::monostate{}, "b", "x"},
         {{"b", std::string("x")}},
         "LogEvent: Event absent _ parameter a has no value"},
        {"unnamed",
         {5, "x", "b", "y"},
         {{"b", std::string("y")}},
         "LogEvent: Event unnamed _ parameter at 0 is not a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        LogCapture log;
        analytics->events.clear();
        TrackingManager::TrackEvent(c.event, c.list);
        ASSERT_EQ(analytics->events.size(), 1u) << "the event is sent, with what could be read";
        EXPECT_EQ(analytics->events[0].params, c.sent);
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), *c.error ? 1 : 0);
        if (*c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        }
    }
}

TEST_F(TrackingManagerTest, NothingIsSentBeforeInitializeOrWithoutConsent) {
    LogCapture log;
    TrackingManager::TrackEvent("too_early");
    TrackingManager::TrackUserProperty("too_early", "1");
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(analytics->userProperties.empty());
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "TrackingManager: \"too_early\" is not sent, analytics are not initialised yet"),
        2);

    Started();
    TrackingManager::SetEnableUserDataCollected(false);
    TrackingManager::TrackEvent("no_consent");
    TrackingManager::TrackUserProperty("no_consent", "1");
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(analytics->userProperties.empty());
    TrackingManager::SetEnableUserDataCollected(true);
    TrackingManager::TrackEvent("consent");
    EXPECT_EQ(analytics->events.size(), 1u);
}

TEST_F(TrackingManagerTest, EachListedTrackerReceivesEveryEventInListOrder) {
    LogCapture log;
    Started({TrackerType::Primary, TrackerType::Silent, TrackerType::Secondary, TrackerType::Primary});
    EXPECT_EQ(TrackingManager::trackers().size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the secondary tracker is not available"));
    TrackingManager::TrackEvent("twice");
    EXPECT_EQ(analytics->EventsNamed("twice").size(), 2u);
}

TEST_F(TrackingManagerTest, GoingToTheBackgroundOrQuittingWritesTheAnalytics) {
    Started();
    Frame();
    engine->SendApplicationPause(true);
    EXPECT_EQ(analytics->flushes, 1);
    engine->SendApplicationPause(false);
    EXPECT_EQ(analytics->flushes, 1);
    engine->SendApplicationQuit();
    EXPECT_EQ(analytics->flushes, 2);
}

TEST_F(TrackingManagerTest, AGameStartedAgainBeginsWithoutTrackers) {
    Started();
    TrackingManager::SetEnableUserDataCollected(false);
    engine.reset();  // the run ends
    EXPECT_TRUE(TrackingManager::trackers().empty());
    EXPECT_TRUE(TrackingManager::CanCollectUserData());
    engine = std::make_unique<Engine>();
    TrackingManager::TrackEvent("after_the_end");
    EXPECT_TRUE(analytics->EventsNamed("after_the_end").empty());
}

}  // namespace
}  // namespace rh
