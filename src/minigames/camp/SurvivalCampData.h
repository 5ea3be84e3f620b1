#pragma once
// Survival Camp's table: the islands in id order, each with its unlock stage and, per building, one sheet row
// per level (entry k describes level k + 1). The rows come from the camp sheet; the islands' unlock stages,
// the bonus-zombie advertisement and the locked look from the camp's table file.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class IslandData {
public:
    int id = 0;
    // The normal-run stage from which the island is open.
    int unlockStage = 1;
    std::map<int, std::vector<RawSurvivalCamp>> buildingLevelData;

    // The building's row of that level (counted from 1); none, logged, for an unknown building or level.
    const RawSurvivalCamp* GetBuildingLevelData(int buildingId, int levelBased1) const;
    // Levels the building has (0 for an unknown building).
    int GetMaxLevel(int buildingId) const;
};

class SurvivalCampData : public GameData {
public:
    static constexpr int DEFAULT_WATCH_ADS_BONUS_ZOMBIE_COUNT = 350;
    static constexpr int DEFAULT_MAX_ADS_PER_DAY = 10;

    std::string materialLockedIsland = "IslandLocked";
    int watchAdsBonusZombieCount = DEFAULT_WATCH_ADS_BONUS_ZOMBIE_COUNT;
    int maxAdsPerDay = DEFAULT_MAX_ADS_PER_DAY;
    std::map<int, IslandData> mapIslandIdWithIslandData;

    const IslandData* GetIslandDataById(int islandId) const;
    // The row of that island's building and level; none (logged) when any of them is unknown.
    const RawSurvivalCamp* GetBuildingLevelData(int islandId, int buildingId, int levelBased1) const;

    // The table from the rows and the table file's text. A row is left out (logged) when its level does not
    // follow the building's previous row, or when its cycle time is not positive (production divides by it);
    // a building keeps its levels up to the first gap. Rows of an island the table file does not list make
    // that island open from stage 1.
    static std::shared_ptr<SurvivalCampData> FromRows(const std::vector<RawSurvivalCamp>& rows,
                                                      const std::string& tableJsonText, const std::string& source);
    // Every variant of the table from the camp sheet in `sheetsFolder` and the table file in `tablesFolder`,
    // variant 0 first: variant k (from 1) is there when "RawSurvivalCampData.k.csv"
    // or "SurvivalCampData.k.json" is; the part it lacks is the plain variant's. The configuration record's
    // `survivalCampDataIndex` picks the one in use.
    static std::vector<std::shared_ptr<SurvivalCampData>> LoadVariants(const std::string& sheetsFolder,
                                                                       const std::string& tablesFolder);
};

}  // namespace rh
