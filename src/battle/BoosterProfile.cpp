/*
 * Keeps each booster's counters in a map in memory and copies them to and from the settings store
 * as a whole. The update methods change only the map, so a change reaches the store only when Save
 * runs afterwards.
 */
#include "battle/BoosterProfile.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

std::string BoosterProfile::Key(BoosterType type, const char* field) {
    return std::string(EnumName(type)) + field;
}

// Replaces whatever is in memory, unsaved changes included. A key not yet in the store reads as 0,
// and only the exact value 1 counts as owning the automatic booster.
void BoosterProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    hasAutoBooster = ProfileDataUtils::GetInt(settings, HAS_AUTO_BOOSTER, 0) == 1;
    currentBoostersInfos.clear();
    for (BoosterType type : boosterTypes) {
        auto read = [&](const char* field) {
            const std::string key = Key(type, field);
            const int value = ProfileDataUtils::GetInt(settings, key, 0);
            if (value >= 0) return value;
            Log::Warningf("BoosterProfile: saved {} is {}; read as 0", key, value);
            return 0;
        };
        BoosterStatusInfos& infos = currentBoostersInfos[type];
        infos.totalWatchAdsCount = read(TOTAL_WATCH_ADS_COUNT);
        infos.remainDuration = read(REMAIN_DURATION);
        infos.levelUpgraded = read(LEVEL_UPGRADED);
    }
}

void BoosterProfile::Save() {
    KeyValueStore& settings = PlayerStores::Settings();
    settings.SetInt(HAS_AUTO_BOOSTER, hasAutoBooster ? 1 : 0);
    // Writes only the types present in the map; before Load has run, a type nobody asked for keeps
    // its stored values.
    for (const auto& [type, infos] : currentBoostersInfos) {
        settings.SetInt(Key(type, TOTAL_WATCH_ADS_COUNT), infos.totalWatchAdsCount);
        settings.SetInt(Key(type, REMAIN_DURATION), infos.remainDuration);
        settings.SetInt(Key(type, LEVEL_UPGRADED), infos.levelUpgraded);
    }
}

BoosterStatusInfos& BoosterProfile::GetBoosterStatusInfos(BoosterType type) {
    // The reference stays valid while other types are added, but Load clears the map and ends it.
    return currentBoostersInfos[type];
}

void BoosterProfile::UpdateBoosterStatusInfos(BoosterType type, int remainDuration) {
    GetBoosterStatusInfos(type).remainDuration = remainDuration;
}

void BoosterProfile::ChangeDataBoosterByType(int value, BoosterType type) {
    BoosterStatusInfos& infos = GetBoosterStatusInfos(type);
    if (infos.totalWatchAdsCount < INT_MAX) infos.totalWatchAdsCount += 1;
    // Recomputed from the total with whole-number division: 3 advertisements give level 1, the 4th
    // gives level 2.
    infos.levelUpgraded = infos.totalWatchAdsCount / ADS_PER_LEVEL;
    // Held to the int range: seconds piled up by many advertisements never wrap round to a negative time.
    const long long seconds = static_cast<long long>(infos.remainDuration) + value;
    // With 2147483600 seconds left, 1800 more stop at 2147483647; with 100 left, a value of -300
    // gives 0.
    infos.remainDuration = static_cast<int>(seconds > INT_MAX ? INT_MAX : seconds < 0 ? 0 : seconds);
}

}  // namespace rh
