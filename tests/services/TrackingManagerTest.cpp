/*
 * Calls TrackingManager's static functions and checks what arrives at scripted analytics services:
 * names, typed parameters, order and timing. Started fetches the manager, fills its tracker list
 * and then calls Initialize, which sets up the trackers from that list; an event sent earlier is
 * dropped with a warning. TrackerFanOutTest adds a second service and one journal for both. That
 * service gets events at once when it is ready, and three seconds late when they come before that.
 * Consent is one switch in front of all trackers, and it falls back to allowed when the engine
 * ends.
 */
#include "services/TrackingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/PrimaryTracker.h"
#include "services/ServiceTemplates.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

class TrackingManagerTest : public test::PlatformFixture {
protected:
    // The backend and the templates have to be registered before Started runs, because
    // TrackingManager::Instance builds the manager from its template.
    void SetUp() override {
        PlatformFixture::SetUp();
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        AnalyticsBackend::SetService(analytics);
        RegisterServiceTemplates(ServiceSettings{});
    }
    // The types are set before Initialize because the trackers are made from them there. Returns
    // null if there is no manager, which the first test asserts on.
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

// A flat list alternates names and values. Integers arrive as int64_t and a float as a double: 3
// becomes int64_t{3}, and 0.5f equals 0.5 exactly because a float can hold that value without
// rounding. 1 << 40 does not fit in 32 bits, so it would expose a narrowing on the way.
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

// Lists are read two items at a time. In "dangling" the pair a, 1 is kept and b has no partner; in
// "unnamed" the 5 at index 0 is no name, so its pair is skipped whole and reading goes on with b
// at index 2. A single item gives an event without parameters and, unlike an unmatched last name
// in a longer list, no error.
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
        // Cleared for each case, so that events[0] belongs to the list under test.
        analytics->events.clear();
        TrackingManager::TrackEvent(c.event, c.list);
        ASSERT_EQ(analytics->events.size(), 1u) << "the event is sent, with what could be read";
        EXPECT_EQ(analytics->events[0].params, c.sent);
        // An empty error text starts with the terminating zero, so *c.error is false and no error
        // may be logged.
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
    // The event and the user property share one name and one message, hence a count of two.
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "TrackingManager: \"too_early\" is not sent, analytics are not initialised yet"),
        2);

    Started();
    TrackingManager::SetEnableUserDataCollected(false);
    TrackingManager::TrackEvent("no_consent");
    TrackingManager::TrackUserProperty("no_consent", "1");
    // This also shows that the calls made before Initialize were dropped and not queued, since
    // nothing arrives after the start either.
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(analytics->userProperties.empty());
    TrackingManager::SetEnableUserDataCollected(true);
    TrackingManager::TrackEvent("consent");
    // One event and not two: what was refused without consent is not sent later when consent is
    // given.
    EXPECT_EQ(analytics->events.size(), 1u);
}

// Both analytics services write into one journal, so the order across them shows.
struct Journal {
    // Each line is the service's label and the event name, added in the order of the calls.
    std::vector<std::string> lines;
};
// Writes its line and then passes the call on, so the base class still records the event and its
// parameters. The journal is held by reference and has to outlive the service.
struct JournalPrimary : ScriptedAnalyticsBackend {
    explicit JournalPrimary(Journal& j) : journal(j) {}
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override {
        journal.lines.push_back("primary " + std::string(name));
        ScriptedAnalyticsBackend::LogEvent(name, params);
    }
    Journal& journal;
};
// Works like JournalPrimary, but its LogEvent also takes an optional sum. The sum is not in the
// journal; tests read it from the recorded event.
struct JournalSecondary : ScriptedSecondaryAnalytics {
    explicit JournalSecondary(Journal& j) : journal(j) {}
    void LogEvent(std::string_view name, std::optional<double> sum, const std::vector<AnalyticsParam>& p) override {
        journal.lines.push_back("secondary " + std::string(name));
        ScriptedSecondaryAnalytics::LogEvent(name, sum, p);
    }
    Journal& journal;
};

class TrackerFanOutTest : public TrackingManagerTest {
protected:
    void SetUp() override {
        TrackingManagerTest::SetUp();
        primary = std::make_shared<JournalPrimary>(journal);
        secondary = std::make_shared<JournalSecondary>(journal);
        // Takes the place of the backend that the base SetUp installed, so tests of this fixture
        // look at primary and not at analytics.
        AnalyticsBackend::SetService(primary);
        SecondaryAnalytics::SetService(secondary);
    }
    Journal journal;
    std::shared_ptr<JournalPrimary> primary;
    std::shared_ptr<JournalSecondary> secondary;
};

// Type 7 matches no tracker, so four of the five entries remain. The silent one counts as a
// tracker but adds nothing to the journal, and the primary one, listed twice, sends the event
// twice with the secondary in between.
TEST_F(TrackerFanOutTest, EachListedTrackerReceivesEveryEventInListOrder) {
    Started({TrackerType::Primary, TrackerType::Silent, TrackerType::Secondary, TrackerType::Primary,
             static_cast<TrackerType>(7)});
    EXPECT_EQ(TrackingManager::trackers().size(), 4u) << "an unknown type is left out";
    EXPECT_EQ(secondary->initializeCalls, 1);
    // Readiness is reported before the event is sent; otherwise the secondary line would come
    // three seconds late and be missing from the journal below.
    secondary->Complete(true);
    Frame();
    EXPECT_EQ(secondary->activeReports, 1);
    TrackingManager::TrackEvent("twice");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"primary twice", "secondary twice", "primary twice"}));
}

TEST_F(TrackerFanOutTest, EveryFormReachesEachServiceInItsOwnShape) {
    Started({TrackerType::Primary, TrackerType::Secondary});
    secondary->Complete(true);
    Frame();
    TrackingManager::TrackScreen("ShopPanel");
    TrackingManager::TrackEvent("bare");
    TrackingManager::TrackEvent("one_int", "count", 3);
    TrackingManager::TrackEvent("text_float", "mode", "boss", "ratio", 0.5f);
    TrackingManager::TrackEvent("int_int", "a", 1, "b", 2);
    TrackingManager::TrackEvent("three", "a", "x", "b", "y", "c", 9);
    TrackingManager::TrackLevelStart(7);
    TrackingManager::TrackLevelCompleted(7, 95);
    TrackingManager::TrackLevelFail(8, 12);
    TrackingManager::TrackUserProperty("user_class", "2");

    // Returns the parameters of the first event with that name, from either service's list. A
    // missing event is recorded as a failure and gives empty parameters, so the remaining checks
    // still run.
    auto find = [&](const auto& events, const char* name) {
        for (const auto& e : events)
            if (e.name == name) return e.params;
        ADD_FAILURE() << name << " not sent";
        return Params{};
    };
    EXPECT_EQ(find(primary->events, "screen_view"), (Params{{"screen_name", std::string("ShopPanel")}}));
    EXPECT_EQ(find(primary->events, "one_int"), (Params{{"count", int64_t{3}}}));
    EXPECT_EQ(find(primary->events, "text_float"), (Params{{"mode", std::string("boss")}, {"ratio", 0.5}}));
    EXPECT_EQ(find(primary->events, "int_int"), (Params{{"a", int64_t{1}}, {"b", int64_t{2}}}));
    EXPECT_EQ(find(primary->events, "three"),
              (Params{{"a", std::string("x")}, {"b", std::string("y")}, {"c", int64_t{9}}}));
    // Levels are sent as texts and play times as numbers: TrackLevelCompleted(7, 95) gives level
    // "7" and play_time 95.
    EXPECT_EQ(find(primary->events, "play_level"), (Params{{"level", std::string("7")}}));
    EXPECT_EQ(find(primary->events, "finish_level"), (Params{{"level", std::string("7")}, {"play_time", int64_t{95}}}));
    EXPECT_EQ(find(primary->events, "fail_level"), (Params{{"level", std::string("8")}, {"play_time", int64_t{12}}}));
    ASSERT_EQ(primary->userProperties.size(), 1u);

    // The second service: no screen views or user properties, a bare event sums 1, levels carry the level only.
    for (const auto& e : secondary->events)
        EXPECT_NE(e.name, "screen_view");
    EXPECT_EQ(secondary->events.front().name, "bare");
    EXPECT_EQ(secondary->events.front().valueToSum, std::optional<double>(1.0));
    // This is "one_int": an event with parameters carries no sum, even when its value is a number.
    EXPECT_EQ(secondary->events[1].valueToSum, std::nullopt);
    EXPECT_EQ(find(secondary->events, "finish_level"), (Params{{"level", std::string("7")}}));
}

// The delay is bracketed around frame 180: after 179 frames nothing may have arrived, and after
// 181 both events must be there.
TEST_F(TrackerFanOutTest, TheSecondServiceGetsEarlyEventsThreeSecondsLateWithTheirOwnParameters) {
    Started({TrackerType::Primary, TrackerType::Secondary});
    TrackingManager::TrackEvent("early", "n", "1");
    TrackingManager::TrackEvent("early", "n", "2");
    EXPECT_EQ(primary->events.size(), 2u) << "the primary service at once";
    Frames(179);
    EXPECT_TRUE(secondary->events.empty());
    Frames(2);
    ASSERT_EQ(secondary->events.size(), 2u) << "sent after 3 s even though the service is not ready";
    // Both events have the same name, so only the parameters tell them apart. If the held calls
    // shared their parameters, "2" would show up twice.
    EXPECT_EQ(secondary->events[0].params, (Params{{"n", std::string("1")}}));
    EXPECT_EQ(secondary->events[1].params, (Params{{"n", std::string("2")}}));

    // A failed initialisation is only logged.
    LogCapture log;
    secondary->Complete(false);
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the second analytics service failed to initialise"));
}

// A speed of 2 would expose a restore to a fixed 1, and a speed of 0 would expose a paused game
// being set running when the cover goes away.
TEST_F(TrackerFanOutTest, TheSecondServiceCoveringTheGameLeavesItsSpeedAlone) {
    Started({TrackerType::Secondary});
    for (float scale : {2.0f, 0.0f, 1.0f}) {
        Time::SetTimeScale(scale);
        secondary->Cover(true);
        EXPECT_EQ(Time::timeScale(), scale);
        secondary->Cover(false);
        EXPECT_EQ(Time::timeScale(), scale);
    }
}

TEST_F(TrackerFanOutTest, AfterConsentIsWithdrawnNothingIsSentScreenViewsIncluded) {
    Started({TrackerType::Primary, TrackerType::Secondary});
    secondary->Complete(true);
    Frame();
    TrackingManager::SetEnableUserDataCollected(false);
    for (const auto& tracker : TrackingManager::trackers()) {
        // The cast picks the primary trackers out of the list; the others give null and are passed
        // over.
        if (auto* p = dynamic_cast<PrimaryTracker*>(tracker.get())) EXPECT_FALSE(p->canCollectData);
    }
    TrackingManager::TrackScreen("ShopPanel");
    TrackingManager::TrackEvent("e", "a", 1);
    TrackingManager::TrackLevelStart(3);
    TrackingManager::TrackUserProperty("user_class", "1");
    // Longer than the three-second delay, so an event held back for the second service would have
    // come out by now.
    Frames(200);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(primary->userProperties.empty());
    TrackingManager::SetEnableUserDataCollected(true);
    TrackingManager::TrackScreen("ShopPanel");
    // One line only: the calls refused above are not repeated, and the second service takes no
    // screen views.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"primary screen_view"}));
}

// The flush belongs to leaving the game: pausing and quitting add one each, and coming back adds
// none.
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

// The tracker list and the consent flag are static and could outlive an engine. Ending the run has
// to empty the first and set the second back to allowed, and a new engine sends nothing until
// Initialize is called again.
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
