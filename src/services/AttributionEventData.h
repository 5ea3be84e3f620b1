#pragma once
// The attribution event tokens the game sends by count: per interstitials and rewarded videos watched and per
// stage completed, one map per mobile platform.
#include <map>
#include <string>

namespace rh {

class AttributionEventData {
public:
    std::map<int, std::string> androidInterEvents;
    std::map<int, std::string> androidRewardEvents;
    std::map<int, std::string> androidNormalStageEvents;
    std::map<int, std::string> iOSInterEvents;
    std::map<int, std::string> iOSRewardEvents;
    std::map<int, std::string> iOSNormalStageEvents;
    std::map<std::string, std::string> androidOtherEvents;
    std::map<std::string, std::string> iOSOtherEvents;

    // The token stored under exactly `count` in the running platform's map (iOS on iOS, Android elsewhere), or "".
    static std::string GetEventIdByCount(int count, const std::map<int, std::string>& android,
                                         const std::map<int, std::string>& ios);
    std::string GetInterEventId(int count) const;
    std::string GetRewardEventId(int count) const;
    std::string GetNormalStageEventId(int count) const;
};

// Fixed event tokens.
struct AttributionEventParams {
    static constexpr const char* IAP_EVENT = "q7mx2e";
    static constexpr const char* PLAY_RESCUE_CITIZEN = "t3wnc8";
    static constexpr const char* PLAY_BOSS_HUNT = "h8pz6u";
    static constexpr const char* BUY_IN_SHOP = "k4fy9s";
    static constexpr const char* BUY_SUMMON = "v6qe3g";
};

}  // namespace rh
