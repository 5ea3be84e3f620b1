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

// The fixed event tokens: a purchase, the start of a Rescue Citizen or Boss Hunt battle, a shop package bought,
// a summon made. They come from the service settings (Apply); one the settings lack stays empty and is never sent.
struct AttributionEventParams {
    static inline std::string IAP_EVENT;
    static inline std::string PLAY_RESCUE_CITIZEN;
    static inline std::string PLAY_BOSS_HUNT;
    static inline std::string BUY_IN_SHOP;
    static inline std::string BUY_SUMMON;

    // From the tokens by constant name ("IAP_EVENT", ...); a missing name is logged and left empty.
    static void Apply(const std::map<std::string, std::string>& tokens);
};

}  // namespace rh
