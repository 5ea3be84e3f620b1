#include "services/AttributionEventData.h"

#include "engine/core/Platform.h"

namespace rh {

std::string AttributionEventData::GetEventIdByCount(int count, const std::map<int, std::string>& android,
                                                    const std::map<int, std::string>& ios) {
    const auto& map = Platform::IsIOS() ? ios : android;
    auto it = map.find(count);
    return it == map.end() ? std::string() : it->second;
}

std::string AttributionEventData::GetInterEventId(int count) const {
    return GetEventIdByCount(count, androidInterEvents, iOSInterEvents);
}

std::string AttributionEventData::GetRewardEventId(int count) const {
    return GetEventIdByCount(count, androidRewardEvents, iOSRewardEvents);
}

std::string AttributionEventData::GetNormalStageEventId(int count) const {
    return GetEventIdByCount(count, androidNormalStageEvents, iOSNormalStageEvents);
}

}  // namespace rh
