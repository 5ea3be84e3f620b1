/*
 * Loads and saves a mini-game's level, energy, bonuses and counters in the progress store. Load
 * and Save go through the same set of keys, so a new field needs a key, a read and a write.
 * Changes of energy go through ModifyCurrentEnergy, which also counts how often the energy is left
 * at zero.
 */
#include "minigames/TrafficEscapeProfile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "minigames/ZombieCaptureProfile.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

struct Keys {
    std::string currentLevel, currentEnergy, bonusMaxEnergy, lastReplenishmentTime, adsWatchedTimes,
        bonusChipPercentage, numberOfTimeOutOfEnergy, outOfEnergyMilestoneIndex;
};

// The keys are built once, on the first call, and the returned reference stays valid afterwards.
const Keys& SavedKeys() {
    static const Keys keys = [] {
        auto key = [](std::string_view field) {
            return ProfileDataUtils::GetPlayerPrefsKeyByFieldName(field, TrafficEscapeProfile::SAVING_PREFIX);
        };
        // The values are matched to the members of Keys by position. All are strings, so a swapped
        // pair would still compile and would mix up two saved fields.
        return Keys{key("currentLevel"),
                    key("currentEnergy"),
                    key("bonusMaxEnergy"),
                    key("lastReplenishmentTime"),
                    key("adsWatchedTimes"),
                    key("bonusChipPercentage"),
                    key("numberOfTimeOutOfEnergy"),
                    key("outOfEnergyMilestoneIndex")};
    }();
    return keys;
}

}  // namespace

void TrafficEscapeProfile::Load() {
    const KeyValueStore& progress = PlayerStores::Progress();
    const Keys& k = SavedKeys();
    currentLevel = ProfileDataUtils::GetInt(progress, k.currentLevel, 1);
    // Read before the bonus: an absent energy is 5 plus the bonus held in memory (0 at the first load).
    currentEnergy = ProfileDataUtils::GetInt(progress, k.currentEnergy, BASE_MAX_ENERGY + bonusMaxEnergy);
    bonusMaxEnergy = ProfileDataUtils::GetInt(progress, k.bonusMaxEnergy, 0);
    lastReplenishmentTime = ProfileDataUtils::GetInt(progress, k.lastReplenishmentTime, 0);
    adsWatchedTimes = ProfileDataUtils::GetInt(progress, k.adsWatchedTimes, 0);
    bonusChipPercentage = ProfileDataUtils::GetInt(progress, k.bonusChipPercentage, 0);
    numberOfTimeOutOfEnergy = ProfileDataUtils::GetInt(progress, k.numberOfTimeOutOfEnergy, 0);
    outOfEnergyMilestoneIndex = ProfileDataUtils::GetIndex(progress, k.outOfEnergyMilestoneIndex, 0,
                                                           static_cast<int>(OUT_OF_ENERGY_MILESTONE.size()));
    // Has to follow the read of adsWatchedTimes, or the saved number would overwrite the daily
    // reset.
    ReloadLastOnlineTime();
}

void TrafficEscapeProfile::Save() {
    // Runs before the writes so that any field it changes is saved with them.
    UpdateLatestDataBeforeSaving();
    KeyValueStore& progress = PlayerStores::Progress();
    const Keys& k = SavedKeys();
    progress.SetInt(k.currentLevel, currentLevel);
    progress.SetInt(k.currentEnergy, currentEnergy);
    progress.SetInt(k.bonusMaxEnergy, bonusMaxEnergy);
    // The fraction is dropped: 12.9 is stored as 12.
    progress.SetInt(k.lastReplenishmentTime, static_cast<int64_t>(std::trunc(lastReplenishmentTime)));
    progress.SetInt(k.adsWatchedTimes, adsWatchedTimes);
    progress.SetInt(k.bonusChipPercentage, bonusChipPercentage);
    progress.SetInt(k.numberOfTimeOutOfEnergy, numberOfTimeOutOfEnergy);
    progress.SetInt(k.outOfEnergyMilestoneIndex, outOfEnergyMilestoneIndex);
}

// The zero test looks at the energy after the change, so ChangeEnergyAndAnnounce must run first.
void TrafficEscapeProfile::ModifyCurrentEnergy(int amount, bool canExceedMax) {
    ChangeEnergyAndAnnounce(amount, canExceedMax);
    // Any change that leaves nothing counts, also one that added nothing.
    if (currentEnergy == 0) numberOfTimeOutOfEnergy += 1;
}

// Starts the count of watched ads again when the last session ended on another day; no time is
// loaded into this profile. A session that ended yesterday sets the count to 0, one from earlier
// today keeps it. Without a player profile or an end time the saved count stays, so the player's
// profile has to be loaded before this one for the reset to work.
void TrafficEscapeProfile::ReloadLastOnlineTime() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return;
    if (!DateTimeExtensions::IsSameDay(*player->lastSessionEndTime, QX_DateTime::Now())) adsWatchedTimes = 0;
}

}  // namespace rh
