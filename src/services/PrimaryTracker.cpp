/*
 * Turns tracking calls into an event name with typed parameters for the analytics backend. The
 * event overloads and level events all end in Send, the one place that calls LogEvent, while user
 * properties go to the backend directly. Mixed lists pass through ReadParameterList, which logs
 * bad entries and leaves them out without losing the event.
 */
#include "services/PrimaryTracker.h"

#include "engine/core/Log.h"

namespace rh {

namespace {

// Both views are copied into strings, so the parameter does not depend on the caller's buffers.
AnalyticsParam Text(std::string_view name, std::string_view value) {
    return {std::string(name), std::string(value)};
}
AnalyticsParam Int(std::string_view name, int value) {
    return {std::string(name), static_cast<int64_t>(value)};
}
AnalyticsParam Double(std::string_view name, double value) {
    return {std::string(name), value};
}

}  // namespace

// Reads names at even positions and their values right after them: "level", 5, "mode", "hard"
// gives two parameters.
std::vector<AnalyticsParam> ReadParameterList(std::string_view eventName, const std::vector<TrackParameter>& list) {
    std::vector<AnalyticsParam> params;
    params.reserve(list.size() / 2);
    for (size_t i = 0; i < list.size(); i += 2) {
        const auto* name = std::get_if<std::string>(&list[i]);
        if (!name) {
            Log::Errorf("LogEvent: Event {} _ parameter at {} is not a name", eventName, i);
            // The step skips the value along with the bad name, so names stay at even positions:
            // after a number at 0, reading resumes at 2.
            continue;
        }
        // A list of odd length ends in a name without a value; the pairs read before it are still
        // returned.
        if (i + 1 >= list.size()) {
            Log::Errorf("LogEvent: Event {} _ parameter {} miss value", eventName, *name);
            break;
        }
        const TrackParameter& value = list[i + 1];
        // An empty value costs only its own pair. In the branches below, whole numbers end up as
        // int64_t and fractions as double, whatever their width in the list.
        if (std::holds_alternative<std::monostate>(value)) {
            Log::Errorf("LogEvent: Event {} _ parameter {} has no value", eventName, *name);
        } else if (const auto* v = std::get_if<int32_t>(&value)) {
            params.push_back({*name, static_cast<int64_t>(*v)});
        } else if (const auto* v = std::get_if<int64_t>(&value)) {
            params.push_back({*name, *v});
        } else if (const auto* v = std::get_if<float>(&value)) {
            params.push_back({*name, static_cast<double>(*v)});
        } else if (const auto* v = std::get_if<double>(&value)) {
            params.push_back({*name, *v});
        } else if (const auto* v = std::get_if<std::string>(&value)) {
            params.push_back({*name, *v});
        }
    }
    return params;
}

void PrimaryTracker::Send(sv eventName, std::vector<AnalyticsParam> params) {
    AnalyticsBackend::Service().LogEvent(eventName, params);
}

void PrimaryTracker::TrackScreen(sv screenName) {
    Send("screen_view", {Text("screen_name", screenName)});
}

void PrimaryTracker::TrackEvent(sv eventName) {
    Send(eventName, {});
}

void PrimaryTracker::TrackEvent(sv eventName, sv parameterName, sv value) {
    Send(eventName, {Text(parameterName, value)});
}

void PrimaryTracker::TrackEvent(sv eventName, sv parameterName, int value) {
    Send(eventName, {Int(parameterName, value)});
}

void PrimaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2) {
    Send(eventName, {Text(name1, value1), Text(name2, value2)});
}

void PrimaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, int value2) {
    Send(eventName, {Text(name1, value1), Int(name2, value2)});
}

void PrimaryTracker::TrackEvent(sv eventName, sv name1, int value1, sv name2, int value2) {
    Send(eventName, {Int(name1, value1), Int(name2, value2)});
}

void PrimaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, float value2) {
    Send(eventName, {Text(name1, value1), Double(name2, static_cast<double>(value2))});
}

void PrimaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, sv value3) {
    Send(eventName, {Text(name1, value1), Text(name2, value2), Text(name3, value3)});
}

void PrimaryTracker::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, int value3) {
    Send(eventName, {Text(name1, value1), Text(name2, value2), Int(name3, value3)});
}

void PrimaryTracker::TrackEvent(sv eventName, const std::vector<TrackParameter>& parameterList) {
    // Fewer than two entries cannot hold a pair, so the event is sent without parameters.
    if (parameterList.size() < 2) {
        TrackEvent(eventName);
        return;
    }
    Send(eventName, ReadParameterList(eventName, parameterList));
}

void PrimaryTracker::TrackUserProperty(sv propertyName, sv value) {
    AnalyticsBackend::Service().SetUserProperty(propertyName, value);
}

// The level goes out as text here and in the two events below, while play_time stays a number;
// changing one of them to Int would give the same parameter name two types.
void PrimaryTracker::TrackLevelStart(int level) {
    Send("play_level", {Text("level", std::to_string(level))});
}

void PrimaryTracker::TrackLevelCompleted(int level, int playTime) {
    Send("finish_level", {Text("level", std::to_string(level)), Int("play_time", playTime)});
}

void PrimaryTracker::TrackLevelFail(int level, int playTime) {
    Send("fail_level", {Text("level", std::to_string(level)), Int("play_time", playTime)});
}

}  // namespace rh
