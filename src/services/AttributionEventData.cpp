/*
 * Finds attribution tokens in two ways: by count, in the map of the running platform, and by fixed
 * name, copied once into static fields that the whole program shares. In both, an empty string
 * means there is no token.
 */
#include "services/AttributionEventData.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace rh {

std::string AttributionEventData::GetEventIdByCount(int count, const std::map<int, std::string>& android,
                                                    const std::map<int, std::string>& ios) {
    const auto& map = Platform::IsIOS() ? ios : android;
    auto it = map.find(count);
    // The match is exact, not the nearest step: with keys 5 and 10, a count of 7 gives an empty
    // string. Using find also keeps the lookup from adding entries.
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

void AttributionEventParams::Apply(const std::map<std::string, std::string>& tokens) {
    const std::pair<const char*, std::string*> fields[] = {{"IAP_EVENT", &IAP_EVENT},
                                                           {"PLAY_RESCUE_CITIZEN", &PLAY_RESCUE_CITIZEN},
                                                           {"PLAY_BOSS_HUNT", &PLAY_BOSS_HUNT},
                                                           {"BUY_IN_SHOP", &BUY_IN_SHOP},
                                                           {"BUY_SUMMON", &BUY_SUMMON}};
    // With no tokens at all, this one line replaces a warning for each field.
    if (tokens.empty()) Log::Info("Attribution: no fixed event tokens are set");
    for (const auto& [name, field] : fields) {
        auto it = tokens.find(name);
        if (it == tokens.end()) {
            // Clearing matters when Apply runs again: a token missing from the new map must not
            // survive from the old one.
            field->clear();
            if (!tokens.empty()) Log::Warningf("Attribution: no token for {}; that event is not sent", name);
        } else {
            *field = it->second;
        }
    }
}

}  // namespace rh
