#include "engine/platform/AnalyticsBackend.h"

namespace rh {

namespace {

std::shared_ptr<IAnalyticsBackend>& Slot() {
    static std::shared_ptr<IAnalyticsBackend> service;
    return service;
}

}  // namespace

IAnalyticsBackend& AnalyticsBackend::Service() {
    auto& s = Slot();
    if (!s) s = std::make_shared<LocalAnalyticsBackend>();
    return *s;
}

void AnalyticsBackend::SetService(std::shared_ptr<IAnalyticsBackend> service) {
    Slot() = std::move(service);
}

void LocalAnalyticsBackend::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& p : params) {
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    }
    nlohmann::ordered_json line;
    line["t"] = JsonLinesFile::GameClockSeconds();
    line["event"] = std::string(name);
    line["params"] = std::move(values);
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

std::vector<ScriptedAnalyticsBackend::Event> ScriptedAnalyticsBackend::EventsNamed(std::string_view name) const {
    std::vector<Event> found;
    for (const auto& e : events) {
        if (e.name == name) found.push_back(e);
    }
    return found;
}

}  // namespace rh
