/*
 * Loads the chip socket tables from one JSON file and three sheets, and answers lookups on them.
 * LoadChipSocketTables creates the table objects, has ReadSocketTable fill them from the JSON,
 * then adds board levels, unlock prices and summon milestones row by row. A rejected entry is
 * reported and left out while loading goes on, so the lookups answer an unknown key with None, 0,
 * null or an empty container. Row order matters in the sheets: rows of the same level that follow
 * each other build one record.
 */
#include "station/chips/ChipSocketData.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "shell/ContentJson.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

BonusStatsType ChipSocketData::GetBonusStatType(ChipType chip) const {
    auto it = chipBonusStatDict.find(chip);
    return it == chipBonusStatDict.end() ? BonusStatsType::None : it->second;
}

// Levels count from 1 while the vector counts from 0, so level 1 reads boardData[0]. Level 0 or
// one past the last row gives null, which GetChipBonusByLevel and GetFullBoardBonuses pass on. The
// pointer refers into boardData and is valid only while that vector is unchanged.
const SocketBoardData* ChipSocketData::GetBoardData(int level) const {
    if (level < 1 || level > GetBoardMaxLevel()) return nullptr;
    return &boardData[static_cast<size_t>(level - 1)];
}

// A rarity missing from the table gives 0 chips.
int ChipSocketData::GetChipPerPiece(ItemTier rarity) const {
    auto it = chipCountByRarity.find(rarity);
    return it == chipCountByRarity.end() ? 0 : it->second;
}

const std::vector<ChipBonusData>* ChipSocketData::GetChipBonusByLevel(int level) const {
    const SocketBoardData* row = GetBoardData(level);
    return row ? &row->chipBonusData : nullptr;
}

const std::vector<FullBoardBonusData>* ChipSocketData::GetFullBoardBonuses(int level) const {
    const SocketBoardData* row = GetBoardData(level);
    return row ? &row->fullBoardBonusData : nullptr;
}

// The count stays 0 because the table knows the bonus per chip but not what lies on a board. If a
// level lists a colour twice, the later entry replaces the earlier one; an unknown level gives an
// empty map.
std::map<ChipType, BoardChipDetail> ChipSocketData::GetChipBaseBonus(int level) const {
    std::map<ChipType, BoardChipDetail> result;
    if (const auto* entries = GetChipBonusByLevel(level)) {
        for (const ChipBonusData& entry : *entries)
            result[entry.chip] = BoardChipDetail{entry.chip, 0, GetBonusStatType(entry.chip), entry.bonus};
    }
    return result;
}

// Compares which cells are occupied, whatever their colour, starting at cell (0, 0) without
// shifting or turning the shape. A pattern 1 wide and 3 high looks only at x = 0, y = 0 to 2 of
// the grid; a chip at x = 1 does not affect the result.
bool ChipSocketPatternData::IsSamePattern(const Grid& chipGrid, const Pattern& pattern) {
    for (size_t x = 0; x < pattern.size(); ++x) {
        for (size_t y = 0; y < pattern[x].size(); ++y) {
            // The bounds tests must stand before the cell is read, since a pattern may be larger
            // than the grid.
            const bool occupied = x < chipGrid.size() && y < chipGrid[x].size() && chipGrid[x][y] != ChipType::None;
            if (occupied != pattern[x][y]) return false;
        }
    }
    return true;
}

// Only the shapes listed under this chip count are tried; a count without a list forbids nothing.
bool ChipSocketPatternData::IsInvalidPattern(const Grid& chipGrid, int chipCount) const {
    auto it = invalidPiecePatterns.find(chipCount);
    if (it == invalidPiecePatterns.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Pattern& p) { return IsSamePattern(chipGrid, p); });
}

std::vector<ChipSummonRate> ChipSummonData::GetSummonRates(int summonCount) const {
    if (SummonMilestones.empty()) return {};
    const ChipSummonMilestone* chosen = &SummonMilestones.front();
    // Relies on ascending requireSummon, which the loader enforces: the last milestone that fits
    // wins. With milestones at 0, 50 and 200, a count of 120 passes the first two and returns the
    // rates of 50.
    for (const ChipSummonMilestone& milestone : SummonMilestones) {
        if (milestone.requireSummon <= summonCount) chosen = &milestone;
    }
    return chosen->rarityRates;
}

namespace {

using Json = nlohmann::json;

// Writes `out` only on success, so a caller's value survives a name that is not in the enum.
template <class E>
bool ReadEnum(const JsonFile& file, const Json& v, const std::string& place, E& out) {
    std::string text;
    if (!file.Text(v, place, text)) return false;
    const auto value = EnumFromName<E>(text);
    if (!value) {
        file.Error(place, "\"" + text + "\" is no " + std::string(EnumNames<E>::typeName));
        return false;
    }
    out = *value;
    return true;
}

bool ReadSize(const JsonFile& file, const Json& v, const std::string& place, Vector2Int& out) {
    int x = 0, y = 0;
    // The size is tested before the elements are indexed. Both numbers go into locals first, so a
    // pair with one bad half never reaches `out`.
    if (!v.is_array() || v.size() != 2 || !file.Integer(v[0], place, x) || !file.Integer(v[1], place, y)) {
        file.Error(place, "expected [x, y]");
        return false;
    }
    out = {x, y};
    return true;
}

// Names must match exactly, including upper and lower case.
bool ReadEnumDirection(const JsonFile& file, const Json& v, const std::string& place, SocketTileDirection& out) {
    std::string text;
    if (!file.Text(v, place, text)) return false;
    static const std::pair<const char*, SocketTileDirection> names[] = {{"Left", SocketTileDirection::Left},
                                                                        {"Right", SocketTileDirection::Right},
                                                                        {"Top", SocketTileDirection::Top},
                                                                        {"Bottom", SocketTileDirection::Bottom}};
    for (const auto& [name, dir] : names) {
        if (text == name) {
            out = dir;
            return true;
        }
    }
    file.Error(place, "\"" + text + "\" is no direction (Left, Right, Top, Bottom)");
    return false;
}

// Each section is read on its own, so a bad entry in one does not keep the others from loading.
// The tables passed in are expected to be fresh, because lists are appended to and not cleared.
void ReadSocketTable(const JsonFile& file, ChipSocketData& socket, ChipSocketPatternData& patterns,
                     ChipSummonData& summon) {
    const Json& root = file.root();
    Vector2Int size;
    // Both sizes are optional: when the key is absent, or a side is 0 or negative, the default of
    // the data class stays (5 x 5 for the board, 3 x 3 for a piece).
    if (root.contains("socketBoardSize") && ReadSize(file, root["socketBoardSize"], "socketBoardSize", size)) {
        if (size.x > 0 && size.y > 0)
            socket.socketBoardSize = size;
        else
            file.Error("socketBoardSize", "sizes must be positive");
    }
    if (root.contains("pieceGridSize") && ReadSize(file, root["pieceGridSize"], "pieceGridSize", size)) {
        if (size.x > 0 && size.y > 0)
            socket.pieceGridSize = size;
        else
            file.Error("pieceGridSize", "sizes must be positive");
    }
    if (const Json* pool = file.Member(root, "", "generatePieceChipPool"); pool && pool->is_array()) {
        for (size_t i = 0; i < pool->size(); ++i) {
            ChipType chip{};
            const std::string place = JsonFile::Place("generatePieceChipPool", i);
            if (!ReadEnum(file, (*pool)[i], place, chip)) continue;
            // None marks an empty cell in a grid, so it cannot serve as the colour of a chip.
            if (chip == ChipType::None ||
                std::find(socket.generatePieceChipPool.begin(), socket.generatePieceChipPool.end(), chip) !=
                    socket.generatePieceChipPool.end()) {
                file.Error(place, "a colour must be a real one and stand once");
                continue;
            }
            socket.generatePieceChipPool.push_back(chip);
        }
    }
    if (const Json* counts = file.Member(root, "", "chipCountByRarity"); counts && counts->is_object()) {
        for (auto it = counts->begin(); it != counts->end(); ++it) {
            const std::string place = JsonFile::Place("chipCountByRarity", it.key());
            const auto tier = EnumFromName<ItemTier>(it.key());
            int n = 0;
            if (!tier)
                file.Error(place, "no such rarity");
            else if (file.Integer(it.value(), place, n))
                socket.chipCountByRarity[*tier] = n;
        }
    }
    if (const Json* strips = file.Member(root, "", "tileUnlockData"); strips && strips->is_array()) {
        for (size_t i = 0; i < strips->size(); ++i) {
            const std::string place = JsonFile::Place("tileUnlockData", i);
            const Json& s = (*strips)[i];
            SocketTileAdsLockData strip;
            const Json* start = file.Member(s, place, "startTile");
            const Json* dir = file.Member(s, place, "direction");
            const Json* count = file.Member(s, place, "count");
            // The null tests come first because the reads after them dereference these pointers.
            // The first failure drops the whole strip, so no strip is stored with only some of its
            // values.
            if (!start || !dir || !count ||
                !ReadSize(file, *start, JsonFile::Place(place, "startTile"), strip.startTile) ||
                !ReadEnumDirection(file, *dir, JsonFile::Place(place, "direction"), strip.direction) ||
                !file.Integer(*count, JsonFile::Place(place, "count"), strip.count))
                continue;
            socket.tileUnlockData.push_back(strip);
        }
    }
    if (const Json* stats = file.Member(root, "", "chipBonusStatDict"); stats && stats->is_object()) {
        for (auto it = stats->begin(); it != stats->end(); ++it) {
            const std::string place = JsonFile::Place("chipBonusStatDict", it.key());
            const auto chip = EnumFromName<ChipType>(it.key());
            BonusStatsType stat{};
            if (!chip)
                file.Error(place, "no such colour");
            else if (ReadEnum(file, it.value(), place, stat))
                socket.chipBonusStatDict[*chip] = stat;
        }
    }
    // A missing key leaves the member at its default of 0.
    auto integer = [&](const char* key, int& out) {
        if (const Json* v = file.Member(root, "", key)) file.Integer(*v, key, out);
    };
    integer("summonX1Price", summon.summonX1Price);
    integer("summonX6Price", summon.summonX6Price);
    integer("summonAdsPerDay", summon.summonAdsPerDay);
    if (root.contains("invalidPiecePatterns") && root["invalidPiecePatterns"].is_object()) {
        const Json& all = root["invalidPiecePatterns"];
        for (auto it = all.begin(); it != all.end(); ++it) {
            const std::string place = JsonFile::Place("invalidPiecePatterns", it.key());
            int count = 0;
            try {
                // JSON object keys are text, so the chip count has to be converted; std::stoi
                // throws both for text without a number and for one too large, and either skips
                // this key alone.
                count = std::stoi(it.key());
            } catch (...) {
                file.Error(place, "the key must be a chip count");
                continue;
            }
            if (!it.value().is_array()) {
                file.Error(place, "expected a list of shapes");
                continue;
            }
            for (size_t k = 0; k < it.value().size(); ++k) {
                std::vector<std::string> rows;
                const std::string shapePlace = JsonFile::Place(place, k);
                if (!file.TextList(it.value()[k], shapePlace, rows) || rows.empty()) continue;
                // Rows are written top row first; '#' is an occupied cell.
                const size_t height = rows.size();
                size_t width = 0;
                // The longest row sets the width. Cells that shorter rows do not write stay false,
                // that is empty.
                for (const auto& r : rows)
                    width = std::max(width, r.size());
                ChipSocketPatternData::Pattern pattern(width, std::vector<bool>(height, false));
                // Turns text rows into [x][y] with y upwards: in a shape of height 3, text row 0
                // goes to y = 2 and row 2 to y = 0. The rows "#." and "##" fill (0, 1), (0, 0) and
                // (1, 0) and leave (1, 1) empty.
                for (size_t row = 0; row < height; ++row) {
                    for (size_t x = 0; x < rows[row].size(); ++x)
                        pattern[x][height - 1 - row] = rows[row][x] == '#';
                }
                patterns.invalidPiecePatterns[count].push_back(std::move(pattern));
            }
        }
    }
}

}  // namespace

// The three pointers are set even when loading fails. If the JSON file cannot be loaded, its part
// keeps the defaults and the sheets are still read.
ChipSocketTables LoadChipSocketTables(const std::string& sheetsFolder, const std::string& tableFile) {
    ChipSocketTables tables{std::make_shared<ChipSocketData>(), std::make_shared<ChipSocketPatternData>(),
                            std::make_shared<ChipSummonData>()};
    JsonFile file(tableFile);
    if (file.Load()) ReadSocketTable(file, *tables.socket, *tables.patterns, *tables.summon);

    const std::string boardsFile = SheetPath<RawSocketBoardData>(sheetsFolder);
    for (const RawSocketBoard& row : ReadSheetRows(boardsFile, RawSocketBoardData::Schema())) {
        // A new level must be exactly one above the highest so far, which keeps level L at index L
        // - 1 as GetBoardData expects. With two levels loaded, a row of level 3 opens the next
        // one, while a row of level 4 is skipped.
        if (row.Level < 1 || row.Level > tables.socket->GetBoardMaxLevel() + 1) {
            Log::Errorf("{}: board level {} does not follow level {}; row skipped", boardsFile, row.Level,
                        tables.socket->GetBoardMaxLevel());
            continue;
        }
        // The first row of a level creates it and supplies the upgrade resource and cost; the rows
        // after it only add bonuses.
        if (row.Level > tables.socket->GetBoardMaxLevel()) {
            SocketBoardData level;
            level.level = row.Level;
            level.upgradeResource = row.UpgradeResource;
            level.upgradeCost = row.UpgradeCost;
            tables.socket->boardData.push_back(level);
        }
        // Taken after the push above, since growing the vector may move its elements and leave an
        // earlier reference dangling.
        SocketBoardData& level = tables.socket->boardData.back();
        // The two bonus columns are independent: a row may fill either, both or neither, and None
        // means that the row adds no such entry.
        if (row.ChipType != ChipType::None) level.chipBonusData.push_back({row.ChipType, row.Value});
        if (row.FullBoardBonusType != BonusStatsType::None)
            level.fullBoardBonusData.push_back({row.FullBoardBonusType, row.FullBoardBonusValue});
    }
    // Rows are taken in sheet order without filtering, because a row's position tells which board
    // it belongs to.
    for (const RawSocketBoardUnlock& row :
         ReadSheetRows(SheetPath<RawSocketBoardUnlockData>(sheetsFolder), RawSocketBoardUnlockData::Schema()))
        tables.socket->unlockBoardData.push_back({row.UnlockResource, row.Quantity});

    const std::string summonFile = SheetPath<RawSummonChipData>(sheetsFolder);
    for (const RawSummonChip& row : ReadSheetRows(summonFile, RawSummonChipData::Schema())) {
        auto& milestones = tables.summon->SummonMilestones;
        // A change of level starts a new milestone, and its first row sets requireSummon. The rows
        // that follow with the same level only add a rarity rate.
        if (milestones.empty() || milestones.back().level != row.Level) {
            // Keeps the ascending order GetSummonRates needs. If a milestone of 30 were stored
            // after one of 50, a count of 60 would end on the rates of 30. Equal requirements are
            // accepted, and the later milestone then wins.
            if (!milestones.empty() && row.RequireSummon < milestones.back().requireSummon) {
                Log::Errorf("{}: summon milestone {} requires fewer summons than the one before; row skipped",
                            summonFile, row.Level);
                continue;
            }
            milestones.push_back({row.Level, row.RequireSummon, {}});
        }
        milestones.back().rarityRates.push_back({row.Rarity, row.Rate});
    }
    return tables;
}

}  // namespace rh
