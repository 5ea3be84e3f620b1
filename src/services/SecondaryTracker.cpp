/*
 * Sends analytics events to the second analytics service. The event overloads and the level
 * methods differ only in the parameters they build; they end in Send, which passes the event on at
 * once when the service is ready and otherwise queues one delayed attempt on the main-thread
 * dispatcher. Init brings the service up, or only reports the app as active when that was done
 * before. Events sent before Init has taken effect therefore rely on the delay being long enough.
 */
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "services/PrimaryTracker.h"

namespace rh {

namespace {

// Copies both views into owned strings, so the parameter can outlive the caller's text while Send
// holds it back.
AnalyticsParam Text(std::string_view name, std::string_view value) {
    return {std::string(name), std::string(value)};
}
AnalyticsParam Int(std::string_view name, int value) {
    return {std::string(name), static_cast<int64_t>(value)};
}

}  // namespace

void SecondaryTracker::Init() {
    ISecondaryAnalytics& service = SecondaryAnalytics::Service();
    if (service.IsInitialized()) {
        service.ReportAppActive();
        return;
    }
    // The completion callback carries no result, so it asks the service again whether it is
    // initialised; the active report goes out only on success.
    service.Initialize(
        [] {
            ISecondaryAnalytics& s = SecondaryAnalytics::Service();
            if (s.IsInitialized()) {
                s.ReportAppActive();
            } else {
                Log::Error("SecondaryTracker: the second analytics service failed to initialise");
            }
        },
        [](bool covered) {
            Log::Infof("SecondaryTracker: the second analytics service {} the game", covered ? "covers" : "uncovers");
        });
}

// valueToSum is empty for events with parameters; only the bare event passes a number, 1.0.
void SecondaryTracker::Send(sv eventName, std::optional<double> valueToSum, std::vector<AnalyticsParam> params) {
    if (SecondaryAnalytics::Service().IsInitialized()) {
        SecondaryAnalytics::Service().LogEvent(eventName, valueToSum, params);
        return;
    }
    // Not ready yet: once, 3 seconds later, ready or not, with the parameters as they are now.
    MainThreadDispatcher::PostAfter(
        DEFERRED_SEND_SECONDS,
        [life = std::weak_ptr<bool>(alive_), name = std::string(eventName), valueToSum, params = std::move(params)] {
            // The name was copied and the parameters moved into the closure because the caller's
            // views may be gone by now. The weak pointer drops the event if the object behind
            // alive_ has been released in the meantime.
            if (!life.expired()) SecondaryAnalytics::Service().LogEvent(name, valueToSum, params);
        });
}

void SecondaryTracker::TrackEvent(sv eventName) {
    Send(eventName, 1.0, {});
}

void SecondaryTracker::TrackEvent(sv eventName, sv parameterName, sv value) {
    Send(eventName, std::nullopt, {Text(parameterName, value)});
}

void SecondaryTracker::TrackEvent(sv eventName, sv parameterName, int value) {
    Send(eventName, std::nullopt, {Int(parameterName, value)});
}

void SecondaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2) {
    Send(eventName, std::nullopt, {Text(name1, value1), Text(name2, value2)});
}

void SecondaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, int value2) {
    Send(eventName, std::nullopt, {Text(name1, value1), Int(name2, value2)});
}

void SecondaryTracker::TrackEvent(sv eventName, sv name1, int value1, sv name2, int value2) {
    Send(eventName, std::nullopt, {Int(name1, value1), Int(name2, value2)});
}

void SecondaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, float value2) {
    // The float is widened to double, so 0.1f is sent as about 0.10000000149.
    Send(eventName, std::nullopt, {Text(name1, value1), {std::string(name2), static_cast<double>(value2)}});
}

void SecondaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, sv value3) {
    Send(eventName, std::nullopt, {Text(name1, value1), Text(name2, value2), Text(name3, value3)});
}

void SecondaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, int value3) {
    Send(eventName, std::nullopt, {Text(name1, value1), Text(name2, value2), Int(name3, value3)});
}

void SecondaryTracker::TrackEvent(sv eventName, const std::vector<TrackParameter>& parameterList) {
    // With fewer than two entries the event goes out bare, with the value 1.0.
    if (parameterList.size() < 2) {
        TrackEvent(eventName);
        return;
    }
    Send(eventName, std::nullopt, ReadParameterList(eventName, parameterList));
}

// The level goes out as text, 12 as "12", not as a number.
void SecondaryTracker::TrackLevelStart(int level) {
    Send("play_level", std::nullopt, {Text("level", std::to_string(level))});
}

// The second argument, the play time, is accepted for the common interface but not sent.
void SecondaryTracker::TrackLevelCompleted(int level, int) {
    Send("finish_level", std::nullopt, {Text("level", std::to_string(level))});
}

void SecondaryTracker::TrackLevelFail(int level, int) {
    Send("fail_level", std::nullopt, {Text("level", std::to_string(level))});
}

}  // namespace rh
