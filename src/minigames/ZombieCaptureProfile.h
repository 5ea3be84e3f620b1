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
#include "shell/IProfile.h"

namespace rh {

class ZombieCaptureProfile : public IProfile {
public:
    static constexpr const char* TIME_SHOW_OFFER_ZC_PACKAGE = "time_show_offer_zc_package";
    static constexpr const char* ENERGY_SPEND_FOR_SHOW_OFFER_ZC_PACKAGE = "energy_spend_for_show_offer_zc_package";
    static constexpr const char* SAVING_PREFIX = "ZOMBIE_CAPTURE_";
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

    int MaxEnergy() const { return BASE_MAX_ENERGY + bonusMaxEnergy; }
    int TotalRewardDNAPercentage() const { return 100 + bonusDNAPercentage; }

    void Save() override;
    void Load() override;

    // Adds `amount`; unless `canExceedMax`, the result is held to 0..MaxEnergy. Raises the change event,
    // then counts spent energy (a negative amount) towards the Zombie Capture package offer.
    void ModifyCurrentEnergy(int amount, bool canExceedMax);
    // The bought package's maximum-energy bonus: sets bonusMaxEnergy and adds, beyond the maximum, only the
    // energy by which the bonus grew. A purchase restored again at a later launch therefore adds nothing.
    void ApplyMaxEnergyBonus(int quantity);
    // A new calendar day since the last session clears the daily ad count and the out-of-energy counters.
    void ReloadLastOnlineTime();
    // Midnight while playing: the daily energy ads start again.
    void ResetNewDayAdsKey() { adsWatchedReplenishmentEnergy = 0; }

    // Seconds of one refill at the player's energy recharge bonus: 1800 / (bonus% / 100 + 1).
    double CalculateReplenishmentTimeInSecond() const;
    // The refills earned while the game was closed (since PlayerProfile.lastSessionEndTime), and the
    // countdown left for the next one in lastReplenishmentTime. A clock that went back counts as no time.
    void UpdateDataBasedOnOfflineTime();
    // The same for a known time away and refill interval (whole seconds).
    void CatchUpOfflineSeconds(int64_t secondsAway, int intervalSeconds);

    // The out-of-energy milestones that decide when an end screen offers the extra-energy pop-up.
    void TryUpdateOutOfEnergyTimeToShowOfferExtraEnergy();
    bool ShouldShowExtraEnergyOffer() const;
    void ResetCountdownToShowOfferExtraEnergy();

    // Takes the running refill countdown's seconds before saving (when a controller runs).
    void UpdateLatestDataBeforeSaving();
    // Where the live countdown comes from; set by the Zombie Capture controller while it exists.
    static inline double (*liveReplenishmentSeconds)() = nullptr;

    // Waiting-line slots: bit `index` of unlockedQueueSlot.
    bool IsQueueSlotUnlocked(int index) const;
    void UnlockQueueSlot(int index);
    // Writes the eight slot bits, bit 7 first, to the developer log.
    void DebugAlreadyUnlockSlot() const;
};

// The refill interval shared by both energy mini-games, in seconds, for an energy recharge bonus in percent.
// A bonus of -100% or less (no authored source gives one) keeps the base interval.
double EnergyReplenishmentSeconds(double rechargePercent);
// The player's current energy recharge bonus in percent (0 without a calculator).
double CurrentEnergyRechargePercent();

}  // namespace rh
