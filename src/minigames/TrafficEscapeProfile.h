#pragma once
// Traffic Escape's saved state, all in the progress store under "TRAFFIC_ESCAPE_" and the field name in
// upper case: the next level, the energy (5 plus the bought bonus; rewards may exceed it), the refill
// countdown left at the last save, the daily energy ads, the bought chip bonus and the out-of-energy counters.
#include <array>
#include <cstdint>

#include "minigames/MinigameEnergyEvents.h"
#include "minigames/energy/EnergyProfile.h"

namespace rh {

class TrafficEscapeProfile : public EnergyProfile<TrafficEscapeProfile> {
public:
    static constexpr const char* SAVING_PREFIX = "TRAFFIC_ESCAPE_";
    static constexpr const char* NAME = "Traffic Escape";
    static constexpr int BASE_MAX_ENERGY = 5;
    static constexpr int REPLENISHMENT_TIME_IN_SECOND = 1800;
    static constexpr std::array<int, 3> OUT_OF_ENERGY_MILESTONE{1, 1, 2};

    int currentLevel = 1;
    int currentEnergy = BASE_MAX_ENERGY;
    int bonusMaxEnergy = 0;
    double lastReplenishmentTime = 0;  // seconds left on the refill countdown at the last save
    int adsWatchedTimes = 0;
    int bonusChipPercentage = 0;
    int numberOfTimeOutOfEnergy = 0;
    int outOfEnergyMilestoneIndex = 0;
    TrafficEscapeEnergyChangeEvent energyChangeEvent;

    int TotalRewardChipPercentage() const { return 100 + bonusChipPercentage; }

    void Save() override;
    void Load() override;

    // Adds `amount`; unless `canExceedMax`, the result is held to 0..MaxEnergy. Raises the change event;
    // energy that ends at 0 counts one more time out of energy.
    void ModifyCurrentEnergy(int amount, bool canExceedMax);
    // A new calendar day since the last session clears the daily ad count.
    void ReloadLastOnlineTime();
    // Midnight while playing: the daily energy ads start again.
    void ResetNewDayAdsKey() { adsWatchedTimes = 0; }
};

}  // namespace rh
