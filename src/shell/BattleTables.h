#pragma once
// Builds the battle tables from the authored content at start-up and registers them with the game manager.
//
// Content folder layout (Application::contentPath(), the repository's data/ by default):
//   sheets/RawStageData.csv, sheets/RawLevelRewardData.csv  -> StageDatabase (variant 0)
//   sheets/RawStageData.<k>.csv (+ RawLevelRewardData.<k>.csv when present, else the plain one) -> variant k
//   sheets/RawWagonData.csv, sheets/RawWagonData.<k>.csv      -> WagonData variants 0, k
//   sheets/RawEnemyData.csv                                    -> EnemyData
//   wagons/WagonMeshes.json                                    -> the wagon looks of every WagonData variant
//   zombies/ZombieData.json                                    -> the zombie templates per theme
//   maps/MapData.json and maps/<template>.json                 -> MapData
// Variants k = 1, 2, ... are read while their files exist.
//
// Rules of the stage import (the stage sheet has one row per level and enemy type):
// - Rows are grouped by (Stage, Level) in any order. A level's columns (MapId, InitEnemy, MaxEnemy,
//   TargetEnemyKill, TimeOut, EnemyBonusHp, BonusGold) come from its first row; every row adds one spawn
//   entry {Enemy, EnemySpawnRate}. A later row that disagrees on the level's columns is warned about.
// - Stages run 1, 2, ... and levels 1, 2, ... without gaps. A row numbered below 1 is skipped with an error;
//   at a missing stage the authored stages end there, at a missing level the stage's levels end there (both
//   logged), so every authored stage has at least one level.
// - The hit-point and gold multipliers, which the sheet does not hold, compound from 100 at the first level
//   of stage 1 through every authored level in order, exactly as the stages generated past the last one do:
//   m = m * whole(percent + 100) / 100 with the level's EnemyBonusHp (or BonusGold). A first level with 0
//   percent therefore has the enemy sheet's base values. The base multipliers are set to the same values.
// - TimeOut, EnemyBonusHp and BonusGold are whole numbers in the sheet and floats in the level.
// Rules of the other imports:
// - Level rewards: rows are grouped by RewardType in the order of first appearance; BaseQuantity comes from
//   the type's first row; every row adds a milestone (LevelMilestone, IncreaseParam) in file order.
// - Wagons: rows are ordered by Level, which runs 1, 2, ... without gaps; a duplicate is skipped and a gap
//   ends the table (both logged), so row i is always wagon level i + 1.
// - Enemies: one row per type; a second row of a type is skipped with an error.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/EnemyData.h"
#include "shell/MapData.h"
#include "shell/StageDatabase.h"
#include "shell/WagonData.h"
#include "shell/ZombieData.h"

namespace rh {

class GameManager;

struct BattleTables {
    std::vector<std::shared_ptr<StageDatabase>> stageDatabases;  // variant 0 first; never empty
    std::vector<std::shared_ptr<WagonData>> wagonDatas;          // variant 0 first; never empty
    std::shared_ptr<EnemyData> enemyData;
    std::shared_ptr<MapData> mapData;
    std::vector<ZombieData> themeZombieData;  // theme 1 first
};

// The tables from the rows; `source` names the sheet in messages.
std::shared_ptr<StageDatabase> BuildStageDatabase(const RawStageData& stageSheet, const RawLevelRewardData& rewardSheet,
                                                  const std::string& source = "RawStageData");
std::shared_ptr<WagonData> BuildWagonData(const RawWagonData& wagonSheet,
                                          std::map<WagonThemeType, std::vector<WagonMeshSet>> meshes,
                                          const std::string& source = "RawWagonData");
std::shared_ptr<EnemyData> BuildEnemyData(const RawEnemyData& enemySheet, const std::string& source = "RawEnemyData");

// JSON content; every problem is logged with the file and the place in it, and the bad part is left out.
std::map<WagonThemeType, std::vector<WagonMeshSet>> LoadWagonMeshes(const std::string& file);
std::vector<ZombieData> LoadZombieThemes(const std::string& file);
std::optional<MapTemplate> LoadMapTemplate(const std::string& file);
// maps/MapData.json with every template it names.
std::shared_ptr<MapData> LoadMapData(const std::string& mapsFolder);

// Every battle table from a content folder. Missing or malformed content is logged and gives empty tables,
// never an exception.
BattleTables LoadBattleTables(const std::string& contentDir);

// Adds the tables to `datas` (variant 0), their variants to `dataCollection` and the variant slots of
// StageDatabase (GameConfig::stageDataIndex) and WagonData (GameConfig::wagonDataIndex). When a GameConfig is
// registered in `datas` and has no zombie themes of its own, it gets the loaded ones. Call before
// GameManager::Initialize.
void RegisterBattleTables(GameManager& gameManager, const BattleTables& tables);

// LoadBattleTables(Application::contentPath()) registered with `gameManager`.
void LoadBattleTables(GameManager& gameManager);

}  // namespace rh
