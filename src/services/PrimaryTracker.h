#pragma once
// The trackers: over the platform's main analytics service (AnalyticsBackend), over the second analytics
// service (SecondaryAnalytics), and one that does nothing.
#include <memory>
#include <optional>

#include "engine/platform/AnalyticsBackend.h"
#include "services/ITracker.h"

namespace rh {

// Flat list rules shared by the trackers: pairs in order; a name that is not a text, an absent value or a last
// name without a value is logged and left out. Integers stay integers; float and double become doubles.
std::vector<AnalyticsParam> ReadParameterList(std::string_view eventName, const std::vector<TrackParameter>& list);

class PrimaryTracker : public ITracker {
public:
    void Init() override {}
    // The event "screen_view" with "screen_name".
    void TrackScreen(sv screenName) override;
    void TrackEvent(sv eventName) override;
    void TrackEvent(sv eventName, sv parameterName, sv value) override;
    void TrackEvent(sv eventName, sv parameterName, int value) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, int value2) override;
    void TrackEvent(sv eventName, sv name1, int value1, sv name2, int value2) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, float value2) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, sv value3) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, int value3) override;
    // Fewer than two entries: the bare event.
    void TrackEvent(sv eventName, const std::vector<TrackParameter>& parameterList) override;
    void TrackUserProperty(sv propertyName, sv value) override;
    void SetCollectDataEnabled(bool enabled) override { canCollectData = enabled; }
    // "play_level" with "level"; "finish_level" and "fail_level" with "level" and "play_time".
    void TrackLevelStart(int level) override;
    void TrackLevelCompleted(int level, int playTime) override;
    void TrackLevelFail(int level, int playTime) override;

    bool canCollectData = true;

private:
    void Send(sv eventName, std::vector<AnalyticsParam> params);
};

// Sends through the second analytics service once it is initialised; a send that finds it not yet ready waits
// 3 seconds (once) and then goes, ready or not, with the parameters it had when it was made. Screen views and
// user properties are not sent; level events carry the level only. The service covering the game does not
// touch the game's time scale (the game's speed is the game's to decide).
class SecondaryTracker : public ITracker {
public:
    static constexpr double DEFERRED_SEND_SECONDS = 3.0;

    void Init() override;
    void TrackScreen(sv) override {}
    void TrackEvent(sv eventName) override;
    void TrackEvent(sv eventName, sv parameterName, sv value) override;
    void TrackEvent(sv eventName, sv parameterName, int value) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, int value2) override;
    void TrackEvent(sv eventName, sv name1, int value1, sv name2, int value2) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, float value2) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, sv value3) override;
    void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, int value3) override;
    void TrackEvent(sv eventName, const std::vector<TrackParameter>& parameterList) override;
    void TrackUserProperty(sv, sv) override {}
    void SetCollectDataEnabled(bool enabled) override { canCollectData = enabled; }
    void TrackLevelStart(int level) override;
    void TrackLevelCompleted(int level, int playTime) override;
    void TrackLevelFail(int level, int playTime) override;

    bool canCollectData = true;

private:
    void Send(sv eventName, std::optional<double> valueToSum, std::vector<AnalyticsParam> params);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A tracker that does nothing.
class SilentTracker : public ITracker {
public:
    void Init() override {}
    void TrackScreen(sv) override {}
    void TrackEvent(sv) override {}
    void TrackEvent(sv, sv, sv) override {}
    void TrackEvent(sv, sv, int) override {}
    void TrackEvent(sv, sv, sv, sv, sv) override {}
    void TrackEvent(sv, sv, sv, sv, int) override {}
    void TrackEvent(sv, sv, int, sv, int) override {}
    void TrackEvent(sv, sv, sv, sv, float) override {}
    void TrackEvent(sv, sv, sv, sv, sv, sv, sv) override {}
    void TrackEvent(sv, sv, sv, sv, sv, sv, int) override {}
    void TrackEvent(sv, const std::vector<TrackParameter>&) override {}
    void TrackUserProperty(sv, sv) override {}
    void SetCollectDataEnabled(bool) override {}
    void TrackLevelStart(int) override {}
    void TrackLevelCompleted(int, int) override {}
    void TrackLevelFail(int, int) override {}
};

}  // namespace rh
