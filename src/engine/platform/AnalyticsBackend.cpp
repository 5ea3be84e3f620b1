/*
 * Holds the two analytics services in use and implements their file-writing and in-memory
 * versions. Each Service call creates the local version if its slot is empty, so passing null to
 * SetService takes effect at the next request. The local versions turn each call into one JSON
 * object stamped with the game clock and append it to their file; the scripted ones record calls
 * in public members for tests to inspect.
 */
#include "engine/platform/AnalyticsBackend.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

#include <utility>

namespace rh {

namespace {

// A static inside the function is built on first use, so the slot is ready even for callers that
// run during static initialisation.
std::shared_ptr<IAnalyticsBackend>& Slot() {
    static std::shared_ptr<IAnalyticsBackend> service;
    return service;
}

std::shared_ptr<ISecondaryAnalytics>& SecondarySlot() {
    static std::shared_ptr<ISecondaryAnalytics> service;
    return service;
}

nlohmann::ordered_json ParamsJson(const std::vector<AnalyticsParam>& params) {
    // Starts as an empty object, so an event without parameters writes {} instead of null. With a
    // repeated name the last value wins.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& p : params) {
        // The visit keeps each value's type: integers and doubles become JSON numbers, strings
        // stay strings, so "7" and 7 remain distinct.
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    }
    return values;
}

}  // namespace

ISecondaryAnalytics& SecondaryAnalytics::Service() {
    auto& s = SecondarySlot();
    if (!s) s = std::make_shared<LocalSecondaryAnalytics>();
    return *s;
}

void SecondaryAnalytics::SetService(std::shared_ptr<ISecondaryAnalytics> service) {
    // Releases the slot's hold on the previous service, so references obtained earlier may dangle.
    SecondarySlot() = std::move(service);
}

// The covered callback is dropped, since this version never puts a screen over the game.
void LocalSecondaryAnalytics::Initialize(Completed onCompleted, Covered) {
    if (initialized_ || starting_) {
        if (onCompleted) MainThreadDispatcher::Post(std::move(onCompleted));
        return;
    }
    starting_ = true;
    MainThreadDispatcher::PostAfter(INITIALIZE_SECONDS,
                                    [this, life = std::weak_ptr<bool>(alive_), onCompleted = std::move(onCompleted)] {
                                        // The service may be replaced during the wait. `alive_`
                                        // dies with the object, so this test must come before any
                                        // member is touched.
                                        if (life.expired()) return;
                                        // Both flags change before the callback, which can
                                        // therefore log or query IsInitialized at once.
                                        initialized_ = true;
                                        starting_ = false;
                                        if (onCompleted) onCompleted();
                                    });
}

void LocalSecondaryAnalytics::ReportAppActive() {
    nlohmann::ordered_json line;
    line["t"] = JsonLinesFile::GameClockSeconds();
    line["app_active"] = true;
    file_.Append(line);
}

void LocalSecondaryAnalytics::LogEvent(std::string_view name, std::optional<double> valueToSum,
                                       const std::vector<AnalyticsParam>& params) {
    nlohmann::ordered_json line;
    line["t"] = JsonLinesFile::GameClockSeconds();
    line["event"] = std::string(name);
    // A missing value is written as null, so the key is present on every event line and differs
    // from a real 0.
    line["value_to_sum"] = valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json();
    line["params"] = ParamsJson(params);
    file_.Append(line);
}

void ScriptedSecondaryAnalytics::Initialize(Completed onCompleted, Covered onCovered) {
    ++initializeCalls;
    // A later call replaces both callbacks, so only the latest caller hears of completion.
    onCompleted_ = std::move(onCompleted);
    onCovered_ = std::move(onCovered);
}

void ScriptedSecondaryAnalytics::Complete(bool success) {
    initialized = success;
    // The exchange empties the stored callback, so a second Complete changes `initialized` but
    // notifies nobody. The flag changes at once, the callback follows from the dispatcher.
    if (onCompleted_) MainThreadDispatcher::Post(std::exchange(onCompleted_, nullptr));
}

IAnalyticsBackend& AnalyticsBackend::Service() {
    auto& s = Slot();
    if (!s) s = std::make_shared<LocalAnalyticsBackend>();
    return *s;
}

void AnalyticsBackend::SetService(std::shared_ptr<IAnalyticsBackend> service) {
    Slot() = std::move(service);
}

void LocalAnalyticsBackend::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    nlohmann::ordered_json line;
    line["t"] = JsonLinesFile::GameClockSeconds();
    line["event"] = std::string(name);
    line["params"] = ParamsJson(params);
    file_.Append(line);
}

void LocalAnalyticsBackend::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json line;
    line["t"] = JsonLinesFile::GameClockSeconds();
    line["user_property"] = std::string(name);
    line["value"] = std::string(value);
    file_.Append(line);
}

void ScriptedAnalyticsBackend::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    events.push_back(Event{JsonLinesFile::GameClockSeconds(), std::string(name), params});
}

void ScriptedAnalyticsBackend::SetUserProperty(std::string_view name, std::string_view value) {
    userProperties.push_back(UserProperty{JsonLinesFile::GameClockSeconds(), std::string(name), std::string(value)});
}

// Matches the exact name and returns copies, so events logged later do not alter the result; no
// match gives an empty list.
std::vector<ScriptedAnalyticsBackend::Event> ScriptedAnalyticsBackend::EventsNamed(std::string_view name) const {
    std::vector<Event> found;
    for (const auto& e : events) {
        if (e.name == name) found.push_back(e);
    }
    return found;
}

}  // namespace rh
