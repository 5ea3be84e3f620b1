#pragma once
// Survival Camp's saved state, all in the progress store under "SURVIVAL_CAMP_" and the field name in upper
// case: the zombie count (the camp's currency, decimal text), the bonus-zombie advertisements watched and every
// building's record as JSON, islands and buildings keyed by id:
//
//   {"1":{"2":{"CurrentResourceAmount":120,"BuildingLevel":2,"FilledZombieCount":250,
//              "LastReplenishmentTime":"00:04:10"}}}
//
// The store is a JSON integer of any size (read without going through a 64-bit number); the time left on the
// running cycle is time-span text [d.]hh:mm:ss[.fffffff]. Damaged values are logged and fall back to the
// new building's values, one field at a time.
#include <map>
#include <optional>
#include <string>

#include "engine/core/BigInteger.h"
#include "framework/events/GameEvent.h"
#include "shell/IProfile.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class SurvivalCampData;

struct SavedBuildingData {
    BigInteger CurrentResourceAmount;
    int BuildingLevel = 1;
    int FilledZombieCount = 0;
    // Seconds left on the running production cycle, as last saved.
    double LastReplenishmentTime = 0;

    friend bool operator==(const SavedBuildingData&, const SavedBuildingData&) = default;
};

class SurvivalCampZombieChangeEvent : public GameEvent {
public:
    BigInteger curZombieKilledCount;
};

class SurvivalCampProfile : public IProfile {
public:
    static constexpr const char* SAVING_PREFIX = "SURVIVAL_CAMP_";
    using BuildingMap = std::map<int, SavedBuildingData>;
    using IslandMap = std::map<int, BuildingMap>;

    IslandMap islandData;
    BigInteger zombieKilled;
    int adsWatchedTimesBonusZombie = 0;
    SurvivalCampZombieChangeEvent zombieChangeEvent;

    void Load() override;
    void Save() override;

    // Production while the game was closed: from the player's last session end to the game clock's now.
    void UpdateDataBasedOnOfflineTime();
    // The same for a given number of seconds (below 0 counts as 0: a clock set back takes nothing away).
    void UpdateDataBasedOnOfflineTime(double offlineSeconds, const SurvivalCampData& data);
    // One built building's catch-up: whole cycles of `productionTime` in `offlineSeconds` each add `output`,
    // and one more when the saved cycle rest was within the leftover; the store is capped at `capacity`.
    static void CatchUpBuilding(SavedBuildingData& saved, int productionTime, const BigInteger& output,
                                const BigInteger& capacity, double offlineSeconds);
    double CalculateReproductionTimeInSecond(const RawSurvivalCamp& rawBuilding) const;
    // The player's last session ended on another calendar day than today on the game clock.
    bool IsNextDay() const;

    // The island's records (an empty map is added for an island not yet saved).
    BuildingMap& GetAllSavedBuildingDataFromIslandID(int islandId);
    // Stores the record under an island already present; an unknown island is logged and ignored.
    void SetSavedBuildingData(int islandId, int buildingId, const SavedBuildingData& data);
    // Adds `amount` (negative to spend) and raises the change event; the count never goes below 0.
    void ModifyCurrentZombieKillCount(const BigInteger& amount);

    static std::string IslandDataToJson(const IslandMap& islands);
    // Unreadable text gives an empty map (logged); a damaged island, building or field is logged and skipped
    // or replaced by the new building's value.
    static IslandMap IslandDataFromJson(const std::string& text);
    static std::string FormatTimeSpan(double seconds);
    static std::optional<double> ParseTimeSpan(const std::string& text);
};

}  // namespace rh
