/*
 * Builds the camp's lookup table from two sources, the sheet's rows and a JSON table file, and
 * answers lookups by island, building and level. LoadVariants chooses the pair of files for a
 * variant, FromSheetAndTable reads them, and FromRows checks and merges them. The merge takes the
 * JSON islands first, so that a row finds an island already carrying its unlock stage. Unusable
 * input is left out or gives way to a default, so bad JSON still yields a table. Lookups hand out
 * pointers into the table's own maps, so the table must outlive them.
 */
#include "minigames/camp/SurvivalCampData.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

// The pointer leads into the level vector, so it holds as long as the table lives and that vector
// is not changed.
const RawSurvivalCamp* IslandData::GetBuildingLevelData(int buildingId, int levelBased1) const {
    auto it = buildingLevelData.find(buildingId);
    if (it == buildingLevelData.end()) {
        Log::Errorf("<color=red>Could not find building level data with ID {}</color>", buildingId);
        return nullptr;
    }
    // The check comes before the cast to size_t because level 0 would otherwise wrap to a huge
    // index. With three rows, levels 1 to 3 pass and read entries 0 to 2.
    if (levelBased1 < 1 || levelBased1 > static_cast<int>(it->second.size())) {
        Log::Errorf("<color=red>Could not find building level data with level {}</color>", levelBased1);
        return nullptr;
    }
    return &it->second[static_cast<size_t>(levelBased1 - 1)];
}

// Unlike GetBuildingLevelData this logs nothing, so a caller can use the 0 to test whether the
// table knows a building.
int IslandData::GetMaxLevel(int buildingId) const {
    auto it = buildingLevelData.find(buildingId);
    return it == buildingLevelData.end() ? 0 : static_cast<int>(it->second.size());
}

const IslandData* SurvivalCampData::GetIslandDataById(int islandId) const {
    auto it = mapIslandIdWithIslandData.find(islandId);
    return it == mapIslandIdWithIslandData.end() ? nullptr : &it->second;
}

// Only the unknown island is logged here; an unknown building or level is logged by the island's
// own lookup, so a failure gives one message.
const RawSurvivalCamp* SurvivalCampData::GetBuildingLevelData(int islandId, int buildingId, int levelBased1) const {
    const IslandData* island = GetIslandDataById(islandId);
    if (!island) {
        Log::Errorf("<color=red>Island ID {} doesn't exist!</color>", islandId);
        return nullptr;
    }
    return island->GetBuildingLevelData(buildingId, levelBased1);
}

std::shared_ptr<SurvivalCampData> SurvivalCampData::FromRows(const std::vector<RawSurvivalCamp>& rows,
                                                             const std::string& tableJsonText,
                                                             const std::string& source) {
    auto table = std::make_shared<SurvivalCampData>();
    // With exceptions switched off, broken text comes back as a discarded value, which the next
    // line turns into an empty object.
    nlohmann::json root = nlohmann::json::parse(tableJsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        // Empty text passes without a message, since FromSheetAndTable has already logged a
        // missing file.
        if (!tableJsonText.empty()) Log::Errorf("{}: the camp table is not a JSON object; defaults are used", source);
        root = nlohmann::json::object();
    }
    // An absent member silently keeps the default already in `out`. The range is checked in 64
    // bits before narrowing, so 3000000000 is refused instead of wrapping in an int.
    auto readInt = [&](const char* name, int& out) {
        auto it = root.find(name);
        if (it == root.end()) return;
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 1000000000) {
            out = it->get<int>();
        } else {
            Log::Errorf("{}: \"{}\" is not a whole number of 0 or more; {} is used", source, name, out);
        }
    };
    readInt("watchAdsBonusZombieCount", table->watchAdsBonusZombieCount);
    readInt("maxAdsPerDay", table->maxAdsPerDay);
    if (auto it = root.find("materialLockedIsland"); it != root.end() && it->is_string())
        table->materialLockedIsland = it->get<std::string>();
    if (auto it = root.find("islands"); it != root.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) {
                Log::Errorf("{}: an island without a whole-number \"id\" is left out", source);
                continue;
            }
            IslandData island;
            island.id = entry["id"].get<int>();
            if (entry.contains("unlockStage") && entry["unlockStage"].is_number_integer())
                island.unlockStage = entry["unlockStage"].get<int>();
            // emplace does not overwrite, so the first entry for an id stays in force.
            if (!table->mapIslandIdWithIslandData.emplace(island.id, island).second)
                Log::Errorf("{}: island {} is listed twice; the later entry is left out", source, island.id);
        }
    }
    for (const RawSurvivalCamp& row : rows) {
        // Leaving out a row here also shuts out the building's higher levels, because the check
        // below then finds a gap.
        if (row.ProductionTime <= 0) {
            Log::Errorf("{}: island {} building {} level {} has a cycle time of {}; the row is left out", source,
                        row.IslandId, row.BuildingId, row.BuildingLevel, row.ProductionTime);
            continue;
        }
        IslandData& island = table->mapIslandIdWithIslandData[row.IslandId];
        island.id = row.IslandId;
        std::vector<RawSurvivalCamp>& levels = island.buildingLevelData[row.BuildingId];
        // The vector's size gives the next level expected. With levels 1, 2, 4, 5 in the sheet, 4
        // meets a size of 2 and is dropped, and 5 fails the same way, so index and level stay one
        // apart.
        if (row.BuildingLevel != static_cast<int>(levels.size()) + 1) {
            Log::Errorf("{}: island {} building {} level {} does not follow level {}; the row is left out", source,
                        row.IslandId, row.BuildingId, row.BuildingLevel, levels.size());
            continue;
        }
        levels.push_back(row);
    }
    // An island listed without any building is of no use to the camp.
    for (auto it = table->mapIslandIdWithIslandData.begin(); it != table->mapIslandIdWithIslandData.end();) {
        // erase returns the following iterator, so the loop advances by itself only when the
        // island is kept.
        if (it->second.buildingLevelData.empty()) {
            Log::Warningf("{}: island {} has no building rows and is left out", source, it->first);
            it = table->mapIslandIdWithIslandData.erase(it);
        } else {
            ++it;
        }
    }
    return table;
}

namespace {

constexpr const char* TABLE_NAME = "SurvivalCampData";

// "<folder>/<stem><extension>" for variant 0, "<folder>/<stem>.<variant><extension>" after it.
std::string VariantFile(const std::string& folder, std::string_view stem, std::string_view extension, int variant) {
    std::string name(stem);
    if (variant > 0) name += "." + std::to_string(variant);
    return (std::filesystem::path(folder) / (name + std::string(extension))).string();
}

bool IsFile(const std::string& path) {
    // The error_code overload reports a failed check as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A missing table file leaves the text empty, and the rows alone then make up the table with
// default settings.
std::shared_ptr<SurvivalCampData> FromSheetAndTable(const std::string& sheet, const std::string& tableFile) {
    std::vector<RawSurvivalCamp> rows = ReadSheetRows(sheet, RawSurvivalCampData::Schema());
    std::string text;
    if (std::ifstream in(tableFile); in) {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    } else {
        Log::Errorf("{}: the camp table file is missing; defaults are used", tableFile);
    }
    return SurvivalCampData::FromRows(rows, text, tableFile);
}

}  // namespace

std::vector<std::shared_ptr<SurvivalCampData>> SurvivalCampData::LoadVariants(const std::string& sheetsFolder,
                                                                              const std::string& tablesFolder) {
    const std::string plainSheet = VariantFile(sheetsFolder, RawSurvivalCampData::SHEET_NAME, SHEET_FILE_EXTENSION, 0);
    const std::string plainTable = VariantFile(tablesFolder, TABLE_NAME, ".json", 0);
    // The plain variant is built without testing for its files, so the result has at least one
    // entry and index 0 can be relied on.
    std::vector<std::shared_ptr<SurvivalCampData>> variants{FromSheetAndTable(plainSheet, plainTable)};
    for (int k = 1;; ++k) {
        const std::string sheet = VariantFile(sheetsFolder, RawSurvivalCampData::SHEET_NAME, SHEET_FILE_EXTENSION, k);
        const std::string table = VariantFile(tablesFolder, TABLE_NAME, ".json", k);
        const bool hasSheet = IsFile(sheet);
        const bool hasTable = IsFile(table);
        // The search ends at the first number with neither file. With files for 1 and 3 but none
        // for 2, the list holds variants 0 and 1.
        if (!hasSheet && !hasTable) break;
        variants.push_back(FromSheetAndTable(hasSheet ? sheet : plainSheet, hasTable ? table : plainTable));
    }
    return variants;
}

}  // namespace rh
