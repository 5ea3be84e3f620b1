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
    virtual ~ITracker() = default;
    virtual void Init() = 0;
    virtual void TrackEvent(std::string_view eventName) = 0;
    virtual void TrackEvent(std::string_view eventName, std::string_view parameterName, std::string_view value) = 0;
    virtual void TrackEvent(std::string_view eventName, std::string_view name1, std::string_view value1,
                            std::string_view name2, std::string_view value2) = 0;
    virtual void TrackEvent(std::string_view eventName, const std::vector<TrackParameter>& parameterList) = 0;
    virtual void TrackUserProperty(std::string_view propertyName, std::string_view value) = 0;
    virtual void SetCollectDataEnabled(bool enabled) = 0;
};

}  // namespace rh
