#include "services/PrimaryTracker.h"

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsBackend.h"

namespace rh {

namespace {

std::string Text(std::string_view s) {
    return std::string(s);
}

}  // namespace

void PrimaryTracker::TrackEvent(std::string_view eventName) {
    AnalyticsBackend::Service().LogEvent(eventName, {});
}

void PrimaryTracker::TrackEvent(std::string_view eventName, std::string_view parameterName, std::string_view value) {
    AnalyticsBackend::Service().LogEvent(eventName, {{Text(parameterName), Text(value)}});
}

void PrimaryTracker::TrackEvent(std::string_view eventName, std::string_view name1, std::string_view value1,
                                std::string_view name2, std::string_view value2) {
    AnalyticsBackend::Service().LogEvent(eventName, {{Text(name1), Text(value1)}, {Text(name2), Text(value2)}});
}

void PrimaryTracker::TrackEvent(std::string_view eventName, const std::vector<TrackParameter>& parameterList) {
    if (parameterList.size() < 2) {
        TrackEvent(eventName);
        return;
    }
    std::vector<AnalyticsParam> params;
    params.reserve(parameterList.size() / 2);
    for (size_t i = 0; i < parameterList.size(); i += 2) {
        const auto* name = std::get_if<std::string>(&parameterList[i]);
        if (!name) {
            Log::Errorf("LogEvent: Event {} _ parameter at {} is not a name", eventName, i);
            continue;
        }
        if (i + 1 >= parameterList.size()) {
            Log::Errorf("LogEvent: Event {} _ parameter {} miss value", eventName, *name);
            break;
        }
        const TrackParameter& value = parameterList[i + 1];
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
    AnalyticsBackend::Service().LogEvent(eventName, params);
}

void PrimaryTracker::TrackUserProperty(std::string_view propertyName, std::string_view value) {
    AnalyticsBackend::Service().SetUserProperty(propertyName, value);
}

}  // namespace rh
