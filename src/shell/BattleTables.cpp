/*
 * Turns the content folder's sheets and JSON into the battle tables and registers them with the
 * GameManager. LoadBattleTables reads the sources and passes sheet rows to the Build functions,
 * which group, check and number them; RegisterBattleTables then hands the results over. Stages,
 * levels, wagons and zombie themes are numbered from 1 without gaps, so their lists stop at the
 * first missing number instead of shifting later entries. Faulty content is logged and left out.
 * The GameConfig must already be in the manager's datas when registration runs, since the zombie
 * themes are copied into it.
 */
#include "shell/BattleTables.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/utils/TableMath.h"
#include "shell/ContentJson.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

using Json = nlohmann::json;

namespace {

// ---- stages ---------------------------------------------------------------------------------------------

bool SameLevelColumns(const RawStage& a, const RawStage& b) {
    // Enemy and EnemySpawnRate are left out because they may differ between the rows of one level;
    // Stage and Level already match, being the keys under which the rows are grouped.
    return std::tie(a.MapId, a.InitEnemy, a.MaxEnemy, a.TargetEnemyKill, a.TimeOut, a.EnemyBonusHp, a.BonusGold) ==
           std::tie(b.MapId, b.InitEnemy, b.MaxEnemy, b.TargetEnemyKill, b.TimeOut, b.EnemyBonusHp, b.BonusGold);
}

// Fills what a level's rows share; BuildStageDatabase adds the spawn rates row by row, and the
// multipliers once the levels are in order.
LevelData LevelFromRow(const RawStage& row) {
    LevelData l;
    l.level = row.Level;
    l.mapId = row.MapId;
    l.initEnemy = row.InitEnemy;
    l.maxEnemy = row.MaxEnemy;
    l.targetEnemyKill = row.TargetEnemyKill;
    l.timeOut = static_cast<float>(row.TimeOut);
    l.enemyBonusHp = static_cast<float>(row.EnemyBonusHp);
    l.bonusGold = static_cast<float>(row.BonusGold);
    return l;
}

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing, so a missing sheet
    // simply ends the variant search.
    return std::filesystem::is_regular_file(path, ec);
}

std::string VariantPath(const std::string& sheetsFolder, std::string_view sheetName, int variant) {
    std::string name(sheetName);
    // Variant 0 has no number in its name: variants 0 and 2 of a sheet X are X and X.2, each
    // followed by SHEET_FILE_EXTENSION.
    if (variant > 0) name += "." + std::to_string(variant);
    name += SHEET_FILE_EXTENSION;
    return Join(sheetsFolder, name);
}

template <class Sheet>
Sheet LoadVariant(const std::string& sheetsFolder, int variant) {
    Sheet sheet;
    sheet.Rows() = ReadSheetRows(VariantPath(sheetsFolder, Sheet::SHEET_NAME, variant), Sheet::Schema());
    return sheet;
}

}  // namespace

// Groups the rows into levels, copies them out in number order, then runs the bonuses through the
// finished list. The multipliers come last because each builds on the level before it. The source
// text only names the sheet in log messages.
std::shared_ptr<StageDatabase> BuildStageDatabase(const RawStageData& stageSheet, const RawLevelRewardData& rewardSheet,
                                                  const std::string& source) {
    auto db = std::make_shared<StageDatabase>();

    // (stage, level) -> the level, filled from its rows in file order.
    std::map<int, std::map<int, std::pair<RawStage, LevelData>>> byStage;
    for (const RawStage& row : stageSheet.rawStages) {
        // Numbers below 1 would come first in the sorted map and fail the check for stage or level
        // 1 further down, cutting off everything after them.
        if (row.Stage < 1 || row.Level < 1) {
            Log::Errorf("{}: stage {} level {}: stage and level numbers start at 1; row skipped", source, row.Stage,
                        row.Level);
            continue;
        }
        auto& levels = byStage[row.Stage];
        auto it = levels.find(row.Level);
        if (it == levels.end()) {
            it = levels.emplace(row.Level, std::make_pair(row, LevelFromRow(row))).first;
        } else if (!SameLevelColumns(it->second.first, row)) {
            Log::Warningf("{}: stage {} level {}: a later row differs in the level's columns; the first row's are kept",
                          source, row.Stage, row.Level);
        }
        // Each accepted row adds one enemy to its level, even a row whose other columns differ.
        // Two rows for stage 1 level 1 give one level with two spawn rates.
        it->second.second.enemySpawnRate.push_back({row.Enemy, static_cast<float>(row.EnemySpawnRate)});
    }

    int expectedStage = 1;
    for (auto& [stageNumber, levels] : byStage) {
        // The map iterates in ascending order, so one counter finds a gap: with stages 1, 2 and 4,
        // stage 4 meets an expected 3 and only 1 and 2 are kept.
        if (stageNumber != expectedStage) {
            Log::Errorf("{}: stage {} has no rows; the authored stages end at stage {}", source, expectedStage,
                        expectedStage - 1);
            break;
        }
        StageData stage;
        stage.stage = stageNumber;
        int expectedLevel = 1;
        for (auto& [levelNumber, entry] : levels) {
            // A gap ends this stage alone, and the stage is still added with the levels before the
            // gap. With level 1 absent it is added without levels, so the later stages keep their
            // positions.
            if (levelNumber != expectedLevel) {
                Log::Errorf("{}: stage {} level {} has no rows; the stage ends at level {}", source, stageNumber,
                            expectedLevel, expectedLevel - 1);
                break;
            }
            stage.levels.push_back(std::move(entry.second));
            ++expectedLevel;
        }
        db->stages.push_back(std::move(stage));
        ++expectedStage;
    }

    // Both totals start at 100 percent and carry on from one stage to the next, which is why they
    // are declared outside the loops.
    BigInteger hp(100), gold(100);
    for (StageData& stage : db->stages) {
        for (LevelData& l : stage.levels) {
            // Multiplying before dividing keeps the precision, and the whole-number division drops
            // the remainder: when WholeGrowthPercent returns 110 for the first three levels, hp
            // becomes 110, 121 and 133 (13310 / 100).
            hp = hp * BigInteger(WholeGrowthPercent(l.enemyBonusHp)) / BigInteger(100);
            gold = gold * BigInteger(WholeGrowthPercent(l.bonusGold)) / BigInteger(100);
            l.hpBonusMultiplier.Value = hp;
            l.goldBonusMultiplier.Value = gold;
            l.hpBonusMultiplier.OnBeforeSerialize();
            l.goldBonusMultiplier.OnBeforeSerialize();
            l.baseHpBonusMultiplier = static_cast<float>(hp.ToDouble());
            l.baseGoldBonusMultiplier = static_cast<float>(gold.ToDouble());
        }
    }

    for (const RawLevelReward& row : rewardSheet.rawLevelRewards) {
        // Rewards are grouped by type in the order the types first appear, and a type's milestones
        // stay in sheet order; they are not sorted here. A row with another BaseQuantity still
        // adds its milestone.
        auto it = std::find_if(db->LevelItemRewards.begin(), db->LevelItemRewards.end(),
                               [&](const ItemRewardData& r) { return r.rewardType == row.RewardType; });
        if (it == db->LevelItemRewards.end()) {
            db->LevelItemRewards.push_back({row.RewardType, row.BaseQuantity, {}});
            it = std::prev(db->LevelItemRewards.end());
        } else if (it->baseQuantity != row.BaseQuantity) {
            Log::Warningf("RawLevelRewardData: {}: a later row has BaseQuantity {}; the first row's {} is kept",
                          EnumToString(row.RewardType), row.BaseQuantity, it->baseQuantity);
        }
        it->levelMilestones.push_back({row.LevelMilestone, row.IncreaseParam});
    }
    return db;
}

// Takes the meshes by value and moves them in, so the caller can pass the same set for each
// variant and each table owns a copy.
std::shared_ptr<WagonData> BuildWagonData(const RawWagonData& wagonSheet,
                                          std::map<WagonThemeType, std::vector<WagonMeshSet>> meshes,
                                          const std::string& source) {
    auto data = std::make_shared<WagonData>();
    data->wagonMeshes = std::move(meshes);
    std::vector<RawWagon> rows;
    for (const RawWagon& row : wagonSheet.rawWagons) {
        if (row.Level < 1) {
            Log::Errorf("{}: wagon level {}: levels start at 1; row skipped", source, row.Level);
            continue;
        }
        rows.push_back(row);
    }
    // Stability matters: rows of the same level stay in sheet order, so the first one listed is
    // the one kept below.
    std::stable_sort(rows.begin(), rows.end(), [](const RawWagon& a, const RawWagon& b) { return a.Level < b.Level; });
    for (const RawWagon& row : rows) {
        // One more than the rows kept so far. Levels 1, 2, 2, 4 keep 1 and 2: the second 2 is
        // below the expected 3 and is skipped, then 4 is above it and ends the list.
        int expected = static_cast<int>(data->rawData.rawWagons.size()) + 1;
        if (row.Level < expected) {
            Log::Errorf("{}: wagon level {} has a second row; it is skipped", source, row.Level);
            continue;
        }
        if (row.Level > expected) {
            Log::Errorf("{}: wagon level {} has no row; the wagons end at level {}", source, expected, expected - 1);
            break;
        }
        data->rawData.rawWagons.push_back(row);
    }
    return data;
}

std::shared_ptr<EnemyData> BuildEnemyData(const RawEnemyData& enemySheet, const std::string& source) {
    auto data = std::make_shared<EnemyData>();
    for (const RawEnemy& row : enemySheet.rawEnemys) {
        // An existing entry is left alone and emplace returns false in second, so the first row of
        // an enemy wins.
        if (!data->Enemies.emplace(row.Enemy, row).second) {
            Log::Errorf("{}: {} has a second row; it is skipped", source, EnumToString(row.Enemy));
        }
    }
    return data;
}

// Returns the themes that could be read; an unknown name or malformed list costs only that theme,
// while an exception empties the whole result.
std::map<WagonThemeType, std::vector<WagonMeshSet>> LoadWagonMeshes(const std::string& file) {
    std::map<WagonThemeType, std::vector<WagonMeshSet>> meshes;
    try {
        JsonFile json(file);
        if (!json.Load()) return meshes;
        if (!json.root().is_object()) {
            json.Error("", "expected an object of themes");
            return meshes;
        }
        for (const auto& [key, value] : json.root().items()) {
            auto theme = EnumFromName<WagonThemeType>(key);
            if (!theme) {
                json.Error(key, "not a WagonThemeType (one of " + EnumNameList<WagonThemeType>() + ")");
                continue;
            }
            if (!value.is_array()) {
                json.Error(key, "expected a list of mesh sets");
                continue;
            }
            std::vector<WagonMeshSet> sets;
            bool ok = true;
            // The ok test in the loop condition stops at the first bad set, and the theme is then
            // not stored, not even with the sets read before it.
            for (size_t i = 0; i < value.size() && ok; ++i) {
                WagonMeshSet set;
                ok = json.TextList(value[i], key + "[" + std::to_string(i) + "]", set);
                sets.push_back(std::move(set));
            }
            if (ok) meshes[*theme] = std::move(sets);
        }
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
        meshes.clear();
    }
    return meshes;
}

// A theme's number is its position plus 1, so a bad entry ends the list: skipping it would move
// each later theme down one place.
std::vector<ZombieData> LoadZombieThemes(const std::string& file) {
    std::vector<ZombieData> themes;
    try {
        JsonFile json(file);
        if (!json.Load()) return themes;
        const Json* list = json.Member(json.root(), "", "themes");
        if (!list) return themes;
        if (!list->is_array()) {
            json.Error("themes", "expected a list");
            return themes;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            std::string place = "themes[" + std::to_string(i) + "]";
            ZombieData data;
            int theme = 0;
            const Json* number = json.Member(entry, place, "theme");
            const Json* normal = json.Member(entry, place, "normalZombiePrefabs");
            const Json* boss = json.Member(entry, place, "bossZombiePrefabs");
            if (!number || !normal || !boss || !json.Integer(*number, place + ".theme", theme) ||
                !json.TextList(*normal, place + ".normalZombiePrefabs", data.normalZombiePrefabs) ||
                !json.TextList(*boss, place + ".bossZombiePrefabs", data.bossZombiePrefabs)) {
                json.Error(place, "theme left out; the later themes are left out too");
                break;
            }
            // Entry 0 must be theme 1. A list numbered 1, 3, 2 keeps just theme 1, as entry 1
            // holds 3 where 2 is expected.
            if (theme != static_cast<int>(i) + 1) {
                json.Error(place, "theme " + std::to_string(theme) + " where theme " + std::to_string(i + 1) +
                                      " was expected; the themes must be listed from 1 in order");
                break;
            }
            themes.push_back(std::move(data));
        }
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
        themes.clear();
    }
    return themes;
}

// Reads the required parts in turn and gives up with nullopt at the first bad one, so a
// half-filled map is not returned. Only single scenery items are treated leniently: a bad one is
// dropped and the map stays.
std::optional<MapTemplate> LoadMapTemplate(const std::string& file) {
    try {
        JsonFile json(file);
        if (!json.Load()) return std::nullopt;
        const Json& root = json.root();
        MapTemplate map;
        const Json* name = json.Member(root, "", "name");
        if (!name || !json.Text(*name, "name", map.name)) return std::nullopt;

        const Json* ground = json.Member(root, "", "ground");
        if (!ground) return std::nullopt;
        const Json* groundMaterial = json.Member(*ground, "ground", "material");
        const Json* groundSize = json.Member(*ground, "ground", "size");
        if (!groundMaterial || !json.Text(*groundMaterial, "ground.material", map.groundMaterial) || !groundSize) {
            return std::nullopt;
        }
        // Type and size are tested before the elements are indexed or converted, since get<float>
        // throws on a value of another type, and the message here can name the exact place.
        if (!groundSize->is_array() || groundSize->size() != 2 || !(*groundSize)[0].is_number() ||
            !(*groundSize)[1].is_number()) {
            json.Error("ground.size", "expected [width, depth]");
            return std::nullopt;
        }
        map.groundSize = {(*groundSize)[0].get<float>(), (*groundSize)[1].get<float>()};

        // Shared by the track and the barrier. Points are appended as they are read, so the output
        // may be partly filled on failure; the callers then abandon the map.
        auto readPoints = [&](const Json& object, const std::string& place, std::vector<Vector3>& out) {
            const Json* points = json.Member(object, place, "points");
            if (!points) return false;
            if (!points->is_array() || points->size() < 3) {
                json.Error(place + ".points", "expected a closed line of at least 3 points");
                return false;
            }
            for (size_t i = 0; i < points->size(); ++i) {
                Vector3 p;
                if (!json.Point((*points)[i], place + ".points[" + std::to_string(i) + "]", p)) return false;
                out.push_back(p);
            }
            return true;
        };

        const Json* track = json.Member(root, "", "track");
        if (!track || !readPoints(*track, "track", map.track)) return std::nullopt;
        const Json* closed = json.Member(*track, "track", "closed");
        if (!closed) return std::nullopt;
        if (!closed->is_boolean() || !closed->get<bool>()) {
            json.Error("track.closed", "the track must be a closed loop (true)");
            return std::nullopt;
        }

        const Json* barrier = json.Member(root, "", "barrier");
        if (!barrier || !readPoints(*barrier, "barrier", map.barrier)) return std::nullopt;
        const Json* height = json.Member(*barrier, "barrier", "height");
        const Json* layer = json.Member(*barrier, "barrier", "layer");
        if (!height || !layer || !json.Number(*height, "barrier.height", map.barrierHeight) ||
            !json.Integer(*layer, "barrier.layer", map.barrierLayer)) {
            return std::nullopt;
        }

        const Json* band = json.Member(root, "", "spawnBand");
        if (!band) return std::nullopt;
        const Json* minD = json.Member(*band, "spawnBand", "minDistance");
        const Json* maxD = json.Member(*band, "spawnBand", "maxDistance");
        if (!minD || !maxD || !json.Number(*minD, "spawnBand.minDistance", map.spawnMinDistance) ||
            !json.Number(*maxD, "spawnBand.maxDistance", map.spawnMaxDistance)) {
            return std::nullopt;
        }
        // Equal distances pass, so 5 and 5 is a valid band, while 0 and 5 is refused.
        if (!(map.spawnMinDistance > 0 && map.spawnMinDistance <= map.spawnMaxDistance)) {
            json.Error("spawnBand", "expected 0 < minDistance <= maxDistance");
            return std::nullopt;
        }

        const Json* scenery = json.Member(root, "", "scenery");
        if (!scenery) return std::nullopt;
        if (!scenery->is_array()) {
            json.Error("scenery", "expected a list");
            return std::nullopt;
        }
        for (size_t i = 0; i < scenery->size(); ++i) {
            const Json& item = (*scenery)[i];
            std::string place = "scenery[" + std::to_string(i) + "]";
            MapSceneryItem s;
            const Json* prefab = json.Member(item, place, "prefab");
            const Json* position = json.Member(item, place, "position");
            if (!prefab || !position || !json.Text(*prefab, place + ".prefab", s.prefab) ||
                !json.Point(*position, place + ".position", s.position)) {
                json.Error(place, "item left out");
                continue;
            }
            bool ok = true;
            // The three fields are optional and keep MapSceneryItem's own defaults when absent.
            // One that is present but unreadable drops the item, and the fields after it are not
            // read.
            if (item.contains("rotationY"))
                ok = ok && json.Number(item["rotationY"], place + ".rotationY", s.rotationY);
            if (item.contains("scale")) ok = ok && json.Number(item["scale"], place + ".scale", s.scale);
            if (item.contains("layer")) ok = ok && json.Integer(item["layer"], place + ".layer", s.layer);
            if (!ok) {
                json.Error(place, "item left out");
                continue;
            }
            map.scenery.push_back(std::move(s));
        }
        return map;
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", file, e.what());
        return std::nullopt;
    }
}

// The result is non-null on each return path. An exception keeps what was gathered so far, unlike
// the mesh and zombie loaders, which clear theirs.
std::shared_ptr<MapData> LoadMapData(const std::string& mapsFolder) {
    auto data = std::make_shared<MapData>();
    try {
        JsonFile json(Join(mapsFolder, "MapData.json"));
        if (!json.Load()) return data;
        const Json& root = json.root();
        const Json* prefabs = json.Member(root, "", "mapPrefabs");
        if (prefabs && !prefabs->is_object()) json.Error("mapPrefabs", "expected an object of map id -> template");
        if (prefabs && prefabs->is_object()) {
            for (const auto& [key, value] : prefabs->items()) {
                long long id = 0;
                std::string name;
                // JSON object keys are text, so the id is parsed into a long long and
                // range-checked before the cast to int; 3000000000 is refused rather than wrapped.
                if (!ParseCellInteger(key, id) || id < INT32_MIN || id > INT32_MAX) {
                    json.Error("mapPrefabs." + key, "the map id is not a whole number");
                    continue;
                }
                if (!json.Text(value, "mapPrefabs." + key, name)) continue;
                data->mapPrefabs[static_cast<int>(id)] = name;
            }
        }
        auto list = [&](const char* key, std::vector<std::string>& out) {
            if (const Json* v = json.Member(root, "", key)) {
                // A list that fails part way is emptied, so its entries are kept either whole or
                // not at all.
                if (!json.TextList(*v, key, out)) out.clear();
            }
        };
        list("bossRaidMaps", data->bossRaidMaps);
        list("rescueCitizenMaps", data->rescueCitizenMaps);
        list("raidMaps", data->raidMaps);
        list("zombieCaptureMaps", data->zombieCaptureMaps);
        list("expeditionMaps", data->expeditionMaps);
        list("trafficEscapeMaps", data->trafficEscapeMaps);
        list("survivalCampIslands", data->survivalCampIslands);
        if (root.contains("survivalCampMap"))
            json.Text(root["survivalCampMap"], "survivalCampMap", data->survivalCampMap);

        // Every map template named anywhere, loaded once.
        std::vector<std::string> names;
        for (const auto& [id, name] : data->mapPrefabs)
            names.push_back(name);
        // The names in survivalCampIslands and survivalCampMap are not gathered, so they cause no
        // template to be loaded.
        for (const auto* l : {&data->bossRaidMaps, &data->rescueCitizenMaps, &data->raidMaps, &data->zombieCaptureMaps,
                              &data->expeditionMaps, &data->trafficEscapeMaps}) {
            names.insert(names.end(), l->begin(), l->end());
        }
        for (const std::string& name : names) {
            // A map used in several lists is loaded once. Only successful loads are recorded, so a
            // name whose template failed is tried again when it recurs.
            if (data->templates.count(name)) continue;
            std::optional<MapTemplate> map = LoadMapTemplate(Join(mapsFolder, name + ".json"));
            if (!map) continue;
            // The templates are keyed by the name the lists use, so one that calls itself
            // otherwise is refused.
            if (map->name != name) {
                Log::Errorf("{}: the template is named '{}'; it is left out", Join(mapsFolder, name + ".json"),
                            map->name);
                continue;
            }
            data->templates.emplace(name, std::move(*map));
        }
    } catch (const std::exception& e) {
        Log::Errorf("{}: could not be read: {}", mapsFolder, e.what());
    }
    return data;
}

BattleTables LoadBattleTables(const std::string& contentDir) {
    BattleTables tables;
    const std::string sheets = Join(contentDir, "sheets");

    auto meshes = LoadWagonMeshes(Join(contentDir, "wagons/WagonMeshes.json"));
    const RawLevelRewardData rewards = LoadVariant<RawLevelRewardData>(sheets, 0);
    // The k == 0 test lets the base sheet through without a check, so there is at least one
    // database. Numbers must follow on: with variants 1 and 3 but no 2, the search ends at 2 and 3
    // is not loaded.
    for (int k = 0; k == 0 || FileExists(VariantPath(sheets, RawStageData::SHEET_NAME, k)); ++k) {
        const std::string path = VariantPath(sheets, RawStageData::SHEET_NAME, k);
        RawStageData stages = LoadVariant<RawStageData>(sheets, k);
        // A variant without a reward sheet of its own uses the base rewards. Variant 0 takes them
        // directly, which saves reading that sheet twice.
        RawLevelRewardData variantRewards = k > 0 && FileExists(VariantPath(sheets, RawLevelRewardData::SHEET_NAME, k))
                                                ? LoadVariant<RawLevelRewardData>(sheets, k)
                                                : rewards;
        tables.stageDatabases.push_back(BuildStageDatabase(stages, variantRewards, path));
    }
    for (int k = 0; k == 0 || FileExists(VariantPath(sheets, RawWagonData::SHEET_NAME, k)); ++k) {
        const std::string path = VariantPath(sheets, RawWagonData::SHEET_NAME, k);
        tables.wagonDatas.push_back(BuildWagonData(LoadVariant<RawWagonData>(sheets, k), meshes, path));
    }
    tables.enemyData =
        BuildEnemyData(LoadVariant<RawEnemyData>(sheets, 0), VariantPath(sheets, RawEnemyData::SHEET_NAME, 0));
    tables.mapData = LoadMapData(Join(contentDir, "maps"));
    tables.themeZombieData = LoadZombieThemes(Join(contentDir, "zombies/ZombieData.json"));
    return tables;
}

void RegisterBattleTables(GameManager& gameManager, const BattleTables& tables) {
    // Only the first variant goes into datas, while dataCollection receives all of them, the first
    // included. The empty test guards front(), which is undefined on an empty vector.
    auto registerVariants = [&](const auto& variants) {
        if (variants.empty()) return;
        gameManager.datas.push_back(variants.front());
        for (const auto& v : variants)
            gameManager.dataCollection.Add(v);
    };
    registerVariants(tables.stageDatabases);
    registerVariants(tables.wagonDatas);
    gameManager.AddVariantSlot<StageDatabase>("StageDatabase", &GameConfig::stageDataIndex);
    gameManager.AddVariantSlot<WagonData>("WagonData", &GameConfig::wagonDataIndex);
    if (tables.enemyData) gameManager.datas.push_back(tables.enemyData);
    if (tables.mapData) gameManager.datas.push_back(tables.mapData);
    for (const auto& table : gameManager.datas) {
        if (auto* config = dynamic_cast<GameConfig*>(table.get())) {
            // Themes already present in the configuration are kept; the loaded ones fill only an
            // empty list.
            if (config->themeZombieData.empty()) config->themeZombieData = tables.themeZombieData;
        }
    }
}

void LoadBattleTables(GameManager& gameManager) {
    RegisterBattleTables(gameManager, LoadBattleTables(Application::contentPath()));
}

}  // namespace rh
