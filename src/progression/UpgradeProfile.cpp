/*
 * Keeps each upgrade's buy count, today's advertisement count, bonus and milestone in maps by
 * type, next to the level of bought wagons, and moves them to and from the settings store. Changes
 * stay in memory until Save. Load needs the wagon table for the level's upper limit and the player
 * profile for the end of the last session, which decides whether the advertisement counts start
 * over. Without either of them that step is lenient: no upper limit, or no reset.
 */
#include "progression/UpgradeProfile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"
#include "shell/WagonData.h"

namespace rh {

namespace {

// The enum's numeric value becomes part of the stored key, so renumbering UpgradeType would attach
// saved values to the wrong upgrade.
std::string Key(const char* prefix, UpgradeType type) {
    return std::string(prefix) + std::to_string(static_cast<int>(type));
}

// Uses find instead of operator[], which would insert a zero entry; a zero would hide fallbacks
// such as -1 for the milestone.
int ValueOf(const std::map<UpgradeType, int>& map, UpgradeType type, int fallback) {
    auto it = map.find(type);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

int UpgradeProfile::GetUpgradeCount(UpgradeType type) const {
    return ValueOf(upgradeCount, type, 0);
}
int UpgradeProfile::GetCurrentBonus(UpgradeType type) const {
    return ValueOf(upgradeBonuses, type, GetDefaultBonus(type));
}
// -1 stands for no milestone taken, since 0 is already the index of the first bonus row.
int UpgradeProfile::GetBonusMilestone(UpgradeType type) const {
    return ValueOf(upgradeBonusMilestones, type, -1);
}
int UpgradeProfile::GetAdsCount(UpgradeType type) const {
    return ValueOf(adsCountPerDay, type, 0);
}

// Returns the count after the buy, which UpgradeManager uses as the starting point of the next
// price step.
int UpgradeProfile::AddUpgradeCount(UpgradeType type) {
    const int count = GetUpgradeCount(type) + 1;
    upgradeCount[type] = count;
    return count;
}

void UpgradeProfile::AddAdsCount(UpgradeType type) {
    adsCountPerDay[type] = GetAdsCount(type) + 1;
}

void UpgradeProfile::LevelUpUpgrade(UpgradeType type) {
    upgradeBonusMilestones[type] = GetBonusMilestone(type) + 1;
}

void UpgradeProfile::SetBonusMilestone(UpgradeType type, int milestone) {
    upgradeBonusMilestones[type] = milestone;
}

// Drops the fraction towards zero, so a Bonus of 2.9 is stored as 2.
void UpgradeProfile::SetBonus(UpgradeType type, float bonus) {
    upgradeBonuses[type] = static_cast<int>(std::trunc(bonus));
}

// INT_MAX means no limit. It is also used when the table reports a top of 0, which keeps 1..top a
// valid range for std::clamp in Load.
int UpgradeProfile::MaxLevelWagonBuy() {
    const WagonData* wagons = GameManager::Data<WagonData>();
    const int top = wagons ? wagons->GetMaxWagonLevel() : 0;
    return top > 0 ? top : INT_MAX;
}

// A level above the top is cut with a warning, one below 1 is raised to 1 silently. The event
// carries the final level, so it is filled in after the limits are applied, and it goes out even
// if the level ends up unchanged.
void UpgradeProfile::ChangeLevelWagonBuy(int level) {
    const int top = MaxLevelWagonBuy();
    if (level > top) {
        Log::Warningf("The level of bought wagons stays at the wagon table's top level {} (asked for {})", top, level);
        level = top;
    }
    levelWagonBuy = std::max(level, 1);
    onLevelWagonBuyChange.levelWagonBuy = levelWagonBuy;
    onLevelWagonBuyChange.Trigger();
}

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
    const int top = MaxLevelWagonBuy();
    if (levelWagonBuy < 1 || levelWagonBuy > top) {
        Log::Warningf("Saved level of bought wagons {} is outside 1..{}; it is kept within", levelWagonBuy, top);
        levelWagonBuy = std::clamp(levelWagonBuy, 1, top);
    }
    // Has to follow the loop above, which would otherwise put the stored advertisement counts back
    // over the reset ones.
    CheckResetAdsPerDay();
}

void UpgradeProfile::Save() {
    KeyValueStore& settings = PlayerStores::Settings();
    auto valueOf = ValueOf;
    // The fallbacks match those in Load, so a type missing from a map is read back with the same
    // meaning.
    for (UpgradeType type : upgradeTypes) {
        settings.SetInt(Key(UPGRADE_COUNT, type), valueOf(upgradeCount, type, 0));
        settings.SetInt(Key(ADS, type), valueOf(adsCountPerDay, type, 0));
        settings.SetInt(Key(UPGRADE_BONUS, type), valueOf(upgradeBonuses, type, GetDefaultBonus(type)));
        settings.SetInt(Key(UPGRADE_BONUS_MILESTONE, type), valueOf(upgradeBonusMilestones, type, -1));
    }
    settings.SetInt(LEVEL_WAGON_BUY, levelWagonBuy);
}

// Clears the counts only when a last session end is known and falls on another day than now; a
// player without one keeps the counts just loaded. Buy counts, bonuses and milestones are not
// touched.
void UpgradeProfile::CheckResetAdsPerDay() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return;
    if (DateTimeExtensions::IsSameDay(*player->lastSessionEndTime, QX_DateTime::Now())) return;
    for (auto& [type, count] : adsCountPerDay)
        count = 0;
}

// Load runs the check only once, so coming back from a pause repeats it for an app that stays open
// past the end of the day.
void UpgradeProfile::ProcessApplicationPause(bool paused) {
    if (!paused) CheckResetAdsPerDay();
}

}  // namespace rh
