/*
 * Provides the attribution service in use and its local version, which appends JSON lines to a
 * file. Start must succeed before anything is tracked: it sets the flag that Accepts checks for
 * both TrackEvent and TrackAdRevenue, and reports made earlier are dropped, not queued. The
 * scripted version records starts and events without that gate.
 */
#include "engine/platform/AttributionBackend.h"

#include "engine/core/Log.h"

namespace rh {

namespace {

std::shared_ptr<IAttributionBackend>& Slot() {
    static std::shared_ptr<IAttributionBackend> service;
    return service;
}

}  // namespace

IAttributionBackend& AttributionBackend::Service() {
    auto& s = Slot();
    // Created on demand, also after SetService has been given null; the new instance needs its own
    // Start.
    if (!s) s = std::make_shared<LocalAttributionBackend>();
    return *s;
}

void AttributionBackend::SetService(std::shared_ptr<IAttributionBackend> service) {
    Slot() = std::move(service);
}

// Anything other than Production reads as sandbox.
std::string_view ToString(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

std::string_view ToString(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value that matches no case, such as one cast from an integer.
    return "info";
}

// Only the first successful start counts, and a later one cannot change the configuration. An
// attempt without an app token leaves the service unstarted, so a later call with a token still
// works.
void LocalAttributionBackend::Start(const AttributionConfig& config) {
    if (started_) {
        Log::Warning("Attribution: already started; the second start is ignored");
        return;
    }
    if (config.appToken.Empty()) {
        Log::Warning("Attribution not started: no app token is set");
        return;
    }
    started_ = true;
    Log::Infof("Attribution started ({}, app token {})", ToString(config.environment), config.appToken);
    nlohmann::ordered_json line;
    line["t"] = JsonLinesFile::GameClockSeconds();
    // Braced pairs that each begin with a string become a JSON object, so the settings nest under
    // "start" in the order listed.
    line["start"] = {{"environment", ToString(config.environment)},
                     {"log_level", ToString(config.logLevel)},
                     {"allow_suppress_log_level", config.allowSuppressLogLevel},
                     {"send_in_background", config.sendInBackground}};
    file_.Append(line);
}

// One flag covers both kinds of report: if an event is dropped first, the warning names the event,
// and ad revenue dropped afterwards is silent.
bool LocalAttributionBackend::Accepts(std::string_view what) {
    if (started_) return true;
    if (!dropLogged_) {
        Log::Warningf("Attribution: {} dropped, the service is not started", what);
        dropLogged_ = true;
    }
    return false;
}

void LocalAttributionBackend::TrackEvent(std::string_view token) {
    if (!Accepts("an event")) return;
    nlohmann::ordered_json line;
    line["t"] = JsonLinesFile::GameClockSeconds();
    // Copied into a string of its own, so the line does not depend on the caller's buffer.
    line["event"] = std::string(token);
    file_.Append(line);
}

void LocalAttributionBackend::TrackAdRevenue(const AdRevenueReport& report) {
    if (!Accepts("an ad revenue report")) return;
    nlohmann::ordered_json line;
    line["t"] = JsonLinesFile::GameClockSeconds();
    // The fields nest under one key, which sets these lines apart from "event" and "start" lines.
    line["ad_revenue"] = {{"source", report.source},   {"revenue", report.revenue}, {"currency", report.currency},
                          {"network", report.network}, {"unit", report.adUnit},     {"placement", report.placement}};
    file_.Append(line);
}

void ScriptedAttributionBackend::Start(const AttributionConfig& config) {
    ++startCalls;
    startConfig = config;
    // Follows the latest call: unlike the local version, a second start replaces the
    // configuration, and one with an empty token turns the flag off again.
    started = !config.appToken.Empty();
}

// Records the token even when not started, so tests can see events sent too early.
void ScriptedAttributionBackend::TrackEvent(std::string_view token) {
    events.emplace_back(token);
}

}  // namespace rh
