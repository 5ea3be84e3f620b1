/*
 * Sets out what an analytics back end must implement: start-up, screens, events, user properties,
 * level results and a switch for data collection. Events take either a few typed name and value
 * pairs or one flat list for longer sets.
 */
#pragma once
// An analytics back end that TrackingManager forwards to.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rh {

enum class TrackerType { Primary = 0, Secondary = 1, Silent = 2 };

// One entry of a flat parameter list: name, value, name, value, ... A monostate entry is an absent value.
using TrackParameter = std::variant<std::monostate, int32_t, int64_t, float, double, std::string>;

class ITracker {
public:
    using sv = std::string_view;
    // Virtual, so a back end can be deleted through an ITracker pointer.
    virtual ~ITracker() = default;
    virtual void Init() = 0;
    virtual void TrackScreen(sv screenName) = 0;
    virtual void TrackEvent(sv eventName) = 0;
    virtual void TrackEvent(sv eventName, sv parameterName, sv value) = 0;
    virtual void TrackEvent(sv eventName, sv parameterName, int value) = 0;
    virtual void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2) = 0;
    virtual void TrackEvent(sv eventName, sv name1, sv value1, sv name2, int value2) = 0;
    virtual void TrackEvent(sv eventName, sv name1, int value1, sv name2, int value2) = 0;
    // Pass a float such as 1.5f: a double converts equally well to int or float, which makes the
    // call ambiguous with the overload above.
    virtual void TrackEvent(sv eventName, sv name1, sv value1, sv name2, float value2) = 0;
    virtual void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, sv value3) = 0;
    virtual void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, int value3) = 0;
    // Names and values alternate, so two parameters take four entries and the order matters.
    virtual void TrackEvent(sv eventName, const std::vector<TrackParameter>& parameterList) = 0;
    virtual void TrackUserProperty(sv propertyName, sv value) = 0;
    virtual void SetCollectDataEnabled(bool enabled) = 0;
    virtual void TrackLevelStart(int level) = 0;
    virtual void TrackLevelCompleted(int level, int playTime) = 0;
    virtual void TrackLevelFail(int level, int playTime) = 0;
};

}  // namespace rh
