/*
 * Moves Zombie Capture's state between its members and two key-value stores, and keeps the energy,
 * offer and waiting-line counters between those moments. Load and Save go through one shared set
 * of key names, so a field is read back from where it was written. Load corrects a bad slot mask
 * or level and ends with the daily reset, which needs the player's profile. Spending energy also
 * feeds the package offer, which raises a flag for other code to act on. The free functions work
 * out the refill time, its bonus and the time since the last session.
 */
#include "minigames/ZombieCaptureProfile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/OfferIAPBaseData.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {

struct Keys {
    std::string currentLevel, bonusMaxEnergy, currentEnergy, unlockedQueueSlot, lastReplenishmentTime,
        adsWatchedReplenishmentEnergy, bonusDNAPercentage, numberOfTimeOutOfEnergy, outOfEnergyMilestoneIndex;
};

// The keys are built on the first call and reused by later loads and saves.
const Keys& SavedKeys() {
    static const Keys keys = [] {
        auto key = [](std::string_view field) {
            return ProfileDataUtils::GetPlayerPrefsKeyByFieldName(field, ZombieCaptureProfile::SAVING_PREFIX);
        };
        // Filled by position, so this order must match the members of Keys. They are all strings,
        // so a swapped pair would still compile and would store one field under another's name.
        return Keys{key("currentLevel"),       key("bonusMaxEnergy"),          key("currentEnergy"),
                    key("unlockedQueueSlot"),  key("lastReplenishmentTime"),   key("adsWatchedReplenishmentEnergy"),
                    key("bonusDNAPercentage"), key("numberOfTimeOutOfEnergy"), key("outOfEnergyMilestoneIndex")};
    }();
    return keys;
}

}  // namespace

void ZombieCaptureProfile::Load() {
    const KeyValueStore& settings = PlayerStores::Settings();
    const KeyValueStore& progress = PlayerStores::Progress();
    const Keys& k = SavedKeys();
    currentLevel = ProfileDataUtils::GetInt(settings, k.currentLevel, 1);
    // Must be read before the energy: with a saved bonus of 2 and no saved energy, the default
    // below is 5 + 2 = 7.
    bonusMaxEnergy = ProfileDataUtils::GetInt(settings, k.bonusMaxEnergy, 0);
    // An absent energy is a full one, with the bonus just read.
    currentEnergy = ProfileDataUtils::GetInt(settings, k.currentEnergy, BASE_MAX_ENERGY + bonusMaxEnergy);
    const int slots = ProfileDataUtils::GetInt(settings, k.unlockedQueueSlot, DEFAULT_UNLOCKED_QUEUE_SLOT);
    // The mask has eight bits. Without this check the cast would cut a larger value down: 256
    // would become 0 and lock every slot.
    if (slots < 0 || slots > 255) {
        Log::Errorf("Saved value \"{}\" = {} is no slot mask; using {}", k.unlockedQueueSlot, slots,
                    DEFAULT_UNLOCKED_QUEUE_SLOT);
        unlockedQueueSlot = DEFAULT_UNLOCKED_QUEUE_SLOT;
    } else {
        unlockedQueueSlot = static_cast<uint8_t>(slots);
    }
    lastReplenishmentTime = ProfileDataUtils::GetInt(settings, k.lastReplenishmentTime, 0);
    adsWatchedReplenishmentEnergy = ProfileDataUtils::GetInt(settings, k.adsWatchedReplenishmentEnergy, 0);
    bonusDNAPercentage = ProfileDataUtils::GetInt(settings, k.bonusDNAPercentage, 0);
    numberOfTimeOutOfEnergy = ProfileDataUtils::GetInt(settings, k.numberOfTimeOutOfEnergy, 0);
    outOfEnergyMilestoneIndex = ProfileDataUtils::GetIndex(settings, k.outOfEnergyMilestoneIndex, 0,
                                                           static_cast<int>(OUT_OF_ENERGY_MILESTONE.size()));
    timeShowOfferZCPackage = ProfileDataUtils::GetInt(progress, TIME_SHOW_OFFER_ZC_PACKAGE, 0);
    energySpendForShowOfferZCPackage = ProfileDataUtils::GetInt(progress, ENERGY_SPEND_FOR_SHOW_OFFER_ZC_PACKAGE, 0);
    // A pending request does not outlive a load, while the counters it was raised from do.
    requireShowOfferZCPackage = false;
    if (currentLevel <= 0) currentLevel = 1;
    // Comes last because it may clear counters read above; run earlier, its zeros would be
    // overwritten by the stored values.
    ReloadLastOnlineTime();
}

void ZombieCaptureProfile::Save() {
    // Runs before the first write, so whatever it changes in the members is what gets stored.
    UpdateLatestDataBeforeSaving();
    KeyValueStore& settings = PlayerStores::Settings();
    KeyValueStore& progress = PlayerStores::Progress();
    const Keys& k = SavedKeys();
    settings.SetInt(k.currentLevel, currentLevel);
    settings.SetInt(k.bonusMaxEnergy, bonusMaxEnergy);
    settings.SetInt(k.currentEnergy, currentEnergy);
    settings.SetInt(k.unlockedQueueSlot, unlockedQueueSlot);
    // The countdown is stored in whole seconds: 90.7 is written as 90.
    settings.SetInt(k.lastReplenishmentTime, static_cast<int64_t>(std::trunc(lastReplenishmentTime)));
    settings.SetInt(k.adsWatchedReplenishmentEnergy, adsWatchedReplenishmentEnergy);
    settings.SetInt(k.bonusDNAPercentage, bonusDNAPercentage);
    settings.SetInt(k.numberOfTimeOutOfEnergy, numberOfTimeOutOfEnergy);
    settings.SetInt(k.outOfEnergyMilestoneIndex, outOfEnergyMilestoneIndex);
    progress.SetInt(TIME_SHOW_OFFER_ZC_PACKAGE, timeShowOfferZCPackage);
    progress.SetInt(ENERGY_SPEND_FOR_SHOW_OFFER_ZC_PACKAGE, energySpendForShowOfferZCPackage);
}

void ZombieCaptureProfile::ModifyCurrentEnergy(int amount, bool canExceedMax) {
    ChangeEnergyAndAnnounce(amount, canExceedMax);

    // Only spending counts towards the offer; a reward or a zero change ends here.
    if (amount >= 0) return;
    energySpendForShowOfferZCPackage += -amount;
    const OfferIAPBaseData* offers = GameManager::Data<OfferIAPBaseData>();
    if (!offers) {
        Log::Error("ZombieCaptureProfile.ModifyCurrentEnergy: no OfferIAPBaseData registered");
        // The spending is already added, so it still counts at the next spend that finds the offer
        // data.
        return;
    }
    // The threshold is looked up by how many times the offer has come up, so it can differ from
    // one showing to the next.
    const int threshold = offers->GetOfferZombieCapturePackageEnergySpendCount(timeShowOfferZCPackage);
    // With a threshold of 10 and 8 already counted, spending 5 makes 13: the offer is requested
    // and 3 stay counted. One call takes off one threshold at most.
    if (energySpendForShowOfferZCPackage < threshold) return;
    // The excess carries over to the next showing.
    energySpendForShowOfferZCPackage -= threshold;
    timeShowOfferZCPackage += 1;
    requireShowOfferZCPackage = true;
}

void ZombieCaptureProfile::ReloadLastOnlineTime() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return;
    // The calendar day decides, not the hours passed: a session ended at 23:50 and resumed at
    // 00:10 is a new day.
    if (DateTimeExtensions::IsSameDay(*player->lastSessionEndTime, QX_DateTime::Now())) return;
    adsWatchedReplenishmentEnergy = 0;
    numberOfTimeOutOfEnergy = 0;
    outOfEnergyMilestoneIndex = 0;
}

// The bonus speeds up the refill instead of cutting the time by that percentage: 50 gives a factor
// of 1.5 and 1800 / 1.5 = 1200 seconds, 100 gives 900.
double EnergyReplenishmentSeconds(double rechargePercent) {
    const double factor = rechargePercent / 100.0 + 1.0;
    // Written as a negated test so that NaN is caught too. A bonus of -100 or less would otherwise
    // divide by zero or give a negative time.
    if (!(factor > 0.0)) {
        Log::Warningf("Energy recharge bonus {}% is not usable; the base refill time applies", rechargePercent);
        return ZombieCaptureProfile::REPLENISHMENT_TIME_IN_SECOND;
    }
    return ZombieCaptureProfile::REPLENISHMENT_TIME_IN_SECOND / factor;
}

double CurrentEnergyRechargePercent() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    // No bonus source counts as 0 percent, which leaves the refill time at its base.
    if (!services || !services->BonusStatCalculator) return 0.0;
    return services->BonusStatCalculator->GetEnergyRechargePercent().ToDouble();
}

// An empty result means the end of the last session is unknown, which differs from 0 seconds ago.
// The value is negative if the clock now stands before that end.
std::optional<int64_t> SecondsSinceLastSession() {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player || !player->lastSessionEndTime) return std::nullopt;
    return static_cast<int64_t>(std::trunc(QX_DateTime::Now().SecondsSince(*player->lastSessionEndTime)));
}

void ZombieCaptureProfile::TryUpdateOutOfEnergyTimeToShowOfferExtraEnergy() {
    // Each call at zero energy counts again, so call it once per claim.
    if (currentEnergy == 0) ++numberOfTimeOutOfEnergy;
}

bool ZombieCaptureProfile::IsQueueSlotUnlocked(int index) const {
    if (index < 0 || index > 7) return false;
    // With the default mask 62, binary 00111110, index 0 gives false and index 1 gives true.
    return (unlockedQueueSlot >> index) & 1u;
}

void ZombieCaptureProfile::UnlockQueueSlot(int index) {
    if (index < 0 || index > 7) {
        Log::Errorf("Zombie Capture: no waiting-line slot {}", index);
        return;
    }
    // Unlocking a slot twice changes nothing. Slot 6 on the default mask gives 62 | 64 = 126.
    unlockedQueueSlot = static_cast<uint8_t>(unlockedQueueSlot | (1u << index));
}

void ZombieCaptureProfile::DebugAlreadyUnlockSlot() const {
    std::string bits;
    for (int i = 7; i >= 0; --i)
        bits += ((unlockedQueueSlot >> i) & 1u) ? '1' : '0';
    Log::Info(bits + "\n");
}

}  // namespace rh
