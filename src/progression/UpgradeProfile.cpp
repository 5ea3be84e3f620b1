#include "progression/UpgradeProfile.h"

#include <string>

#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

std::string Key(const char* prefix, UpgradeType type) {
    return std::string(prefix) + std::to_string(static_cast<int>(type));
}

}  // namespace

int UpgradeProfile::GetDefaultBonus(UpgradeType type) {
    return type == UpgradeType::BuyWagon || type == UpgradeType::MergeWagon ? 1 : 0;
}

void UpgradeProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    for (UpgradeType type : upgradeTypes) {
        upgradeCount[type] = ProfileDataUtils::GetInt(settings, Key(UPGRADE_COUNT, type), 0);
        adsCountPerDay[type] = ProfileDataUtils::GetInt(settings, Key(ADS, type), 0);
        upgradeBonuses[type] = ProfileDataUtils::GetInt(settings, Key(UPGRADE_BONUS, type), GetDefaultBonus(type));
        upgradeBonusMilestones[type] = ProfileDataUtils::GetInt(settings, Key(UPGRADE_BONUS_MILESTONE, type), -1);
    }
    levelWagonBuy = ProfileDataUtils::GetInt(settings, LEVEL_WAGON_BUY, 1);
    CheckResetAdsPerDay();
}

void UpgradeProfile::Save() {
    KeyValueStore& settings = PlayerStores::Settings();
    auto valueOf = [](const std::map<UpgradeType, int>& map, UpgradeType type, int fallback) {
        auto it = map.find(type);
        return it == map.end() ? fallback : it->second;
    };
    for (UpgradeType type : upgradeTypes) {
        settings.SetInt(Key(UPGRADE_COUNT, type), valueOf(upgradeCount, type, 0));
        settings.SetInt(Key(ADS, type), valueOf(adsCountPerDay, type, 0));
        settings.SetInt(Key(UPGRADE_BONUS, type), valueOf(upgradeBonuses, type, GetDefaultBonus(type)));
        settings.SetInt(Key(UPGRADE_BONUS_MILESTONE, type), valueOf(upgradeBonusMilestones, type, -1));
    }
    settings.SetInt(LEVEL_WAGON_BUY, levelWagonBuy);
}

void UpgradeProfile::CheckResetAdsPerDay() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return;
    if (DateTimeExtensions::IsSameDay(*player->lastSessionEndTime, QX_DateTime::Now())) return;
    for (auto& [type, count] : adsCountPerDay)
        count = 0;
}

void UpgradeProfile::ProcessApplicationPause(bool paused) {
    if (!paused) CheckResetAdsPerDay();
}

}  // namespace rh
