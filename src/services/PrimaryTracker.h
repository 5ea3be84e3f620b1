#pragma once
// The tracker over the platform's main analytics service (AnalyticsBackend).
#include "services/ITracker.h"

namespace rh {

class PrimaryTracker : public ITracker {
public:
    void Init() override {}
    void TrackEvent(std::string_view eventName) override;
    void TrackEvent(std::string_view eventName, std::string_view parameterName, std::string_view value) override;
    void TrackEvent(std::string_view eventName, std::string_view name1, std::string_view value1, std::string_view name2,
                    std::string_view value2) override;
    // Fewer than two entries: the bare event. A pair whose name is not a text, whose value is absent, or a
    // last name without a value is logged and left out.
    void TrackEvent(std::string_view eventName, const std::vector<TrackParameter>& parameterList) override;
    void TrackUserProperty(std::string_view propertyName, std::string_view value) override;
    void SetCollectDataEnabled(bool enabled) override { canCollectData = enabled; }

    bool canCollectData = true;
};

// A tracker that does nothing.
class SilentTracker : public ITracker {
public:
    void Init() override {}
    void TrackEvent(std::string_view) override {}
    void TrackEvent(std::string_view, std::string_view, std::string_view) override {}
    void TrackEvent(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view) override {
    }
    void TrackEvent(std::string_view, const std::vector<TrackParameter>&) override {}
    void TrackUserProperty(std::string_view, std::string_view) override {}
    void SetCollectDataEnabled(bool) override {}
};

}  // namespace rh
