#pragma once
// Zombie Capture's saved state: the next level, the energy (a maximum of 5 plus the bought bonus; rewards may
// exceed it), the waiting-line slots, the refill countdown left at the last save, the daily energy ads, the
// bought DNA bonus and the counters behind the extra-energy and package offers.
//
// Most keys live in the settings store under "ZOMBIE_CAPTURE_" and the field name in upper case; the two
// package-offer counters live in the progress store. Load reads PlayerProfile.lastSessionEndTime for the
// daily reset, so it comes after the player's profile.
#include <array>
#include <cstdint>
#include <optional>

#include "minigames/MinigameEnergyEvents.h"
#include "minigames/energy/EnergyProfile.h"

namespace rh {

class ZombieCaptureProfile : public EnergyProfile<ZombieCaptureProfile> {
public:
    static constexpr const char* TIME_SHOW_OFFER_ZC_PACKAGE = "time_show_offer_zc_package";
    static constexpr const char* ENERGY_SPEND_FOR_SHOW_OFFER_ZC_PACKAGE = "energy_spend_for_show_offer_zc_package";
    static constexpr const char* SAVING_PREFIX = "ZOMBIE_CAPTURE_";
    static constexpr const char* NAME = "Zombie Capture";
    static constexpr int BASE_MAX_ENERGY = 5;
    static constexpr int REPLENISHMENT_TIME_IN_SECOND = 1800;
    static constexpr std::array<int, 3> OUT_OF_ENERGY_MILESTONE{1, 1, 2};
    static constexpr uint8_t DEFAULT_UNLOCKED_QUEUE_SLOT = 62;  // slots 1 to 5

    int currentLevel = 1;
    int bonusMaxEnergy = 0;
    int currentEnergy = BASE_MAX_ENERGY;
    uint8_t unlockedQueueSlot = DEFAULT_UNLOCKED_QUEUE_SLOT;  // bit i set: waiting-line slot i usable
    double lastReplenishmentTime = 0;                         // seconds left on the refill countdown at the last save
    int adsWatchedReplenishmentEnergy = 0;
    int bonusDNAPercentage = 0;
    int numberOfTimeOutOfEnergy = 0;
    int outOfEnergyMilestoneIndex = 0;
    int timeShowOfferZCPackage = 0;
    int energySpendForShowOfferZCPackage = 0;
    bool requireShowOfferZCPackage = false;  // not saved
    ZombieCaptureEnergyChangeEvent energyChangeEvent;

    int TotalRewardDNAPercentage() const { return 100 + bonusDNAPercentage; }

    void Save() override;
    void Load() override;

    // Adds `amount`; unless `canExceedMax`, the result is held to 0..MaxEnergy. Raises the change event,
    // then counts spent energy (a negative amount) towards the Zombie Capture package offer.
    void ModifyCurrentEnergy(int amount, bool canExceedMax);
    // A new calendar day since the last session clears the daily ad count and the out-of-energy counters.
    void ReloadLastOnlineTime();
    // Midnight while playing: the daily energy ads start again.
    void ResetNewDayAdsKey() { adsWatchedReplenishmentEnergy = 0; }

    // An out-of-energy time counts after a claim has spent the last energy.
    void TryUpdateOutOfEnergyTimeToShowOfferExtraEnergy();

    // Waiting-line slots: bit `index` of unlockedQueueSlot.
    bool IsQueueSlotUnlocked(int index) const;
    void UnlockQueueSlot(int index);
    // Writes the eight slot bits, bit 7 first, to the developer log.
    void DebugAlreadyUnlockSlot() const;
};

}  // namespace rh
