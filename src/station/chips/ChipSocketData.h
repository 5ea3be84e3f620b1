#pragma once
// The authored tables of the chip sockets: board and piece sizes, the colours a chip may take, chips per
// piece by rarity, the advertisement-locked tile strips, the stat of each colour, the board unlock prices and
// the board levels (per-chip bonus by colour, full-board bonuses); the forbidden piece shapes; the summon
// prices, the daily advertisement summons and the rarity milestones.
//
// Coordinates are (x, y): x to the right, y upwards, row 0 at the bottom.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "progression/BonusStatsType.h"
#include "shell/GameData.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"
#include "station/ChipType.h"

namespace rh {

struct Vector2Int {
    int x = 0;
    int y = 0;
    friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
    Vector2Int operator+(const Vector2Int& o) const { return {x + o.x, y + o.y}; }
    Vector2Int operator-(const Vector2Int& o) const { return {x - o.x, y - o.y}; }
};

enum class SocketTileDirection : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// An advertisement-locked strip: the cells startTile + k * direction for k = 0 .. count - 1 (cells outside the
// board are ignored).
struct SocketTileAdsLockData {
    Vector2Int startTile;
    SocketTileDirection direction = SocketTileDirection::Right;
    int count = 0;
};

struct ChipBonusData {
    ChipType chip = ChipType::None;
    int bonus = 0;  // percent per chip of that colour
};

struct FullBoardBonusData {
    BonusStatsType bonusType = BonusStatsType::None;
    int bonusValue = 0;  // percent
};

struct SocketBoardData {
    int level = 0;  // informative: the row's position decides
    ItemType upgradeResource = ItemType::Diamond;
    int upgradeCost = 0;  // diamonds to reach this level
    std::vector<ChipBonusData> chipBonusData;
    std::vector<FullBoardBonusData> fullBoardBonusData;
};

struct SocketBoardUnlockData {
    ItemType UnlockResource = ItemType::Diamond;  // the icon beside the price
    int Quantity = 0;                             // diamonds; 0 or less: open from the start
};

struct BoardChipDetail {
    ChipType chip = ChipType::None;
    int count = 0;
    BonusStatsType bonusType = BonusStatsType::None;
    int bonus = 0;
};

class ChipSocketData : public GameData {
public:
    Vector2Int socketBoardSize{5, 5};
    Vector2Int pieceGridSize{3, 3};
    std::vector<ChipType> generatePieceChipPool;
    std::map<ItemTier, int> chipCountByRarity;
    std::vector<SocketTileAdsLockData> tileUnlockData;
    std::map<ChipType, BonusStatsType> chipBonusStatDict;
    std::vector<SocketBoardUnlockData> unlockBoardData;  // one row per board
    std::vector<SocketBoardData> boardData;              // row L - 1 is board level L

    BonusStatsType GetBonusStatType(ChipType chip) const;
    const SocketBoardData* GetBoardData(int level) const;
    int GetChipPerPiece(ItemTier rarity) const;
    const std::vector<ChipBonusData>* GetChipBonusByLevel(int level) const;
    const std::vector<FullBoardBonusData>* GetFullBoardBonuses(int level) const;
    int GetBoardMaxLevel() const { return static_cast<int>(boardData.size()); }
    std::map<ChipType, BoardChipDetail> GetChipBaseBonus(int level) const;
};

// Forbidden piece shapes by chip count (true = occupied cell), compared over the shape's own extent.
class ChipSocketPatternData : public GameData {
public:
    using Pattern = std::vector<std::vector<bool>>;  // [x][y]
    std::map<int, std::vector<Pattern>> invalidPiecePatterns;

    using Grid = std::vector<std::vector<ChipType>>;  // [x][y]
    bool IsInvalidPattern(const Grid& chipGrid, int chipCount) const;
    // Cells of the pattern outside the grid count as empty.
    static bool IsSamePattern(const Grid& chipGrid, const Pattern& pattern);
};

struct ChipSummonRate {
    ItemTier rarity = ItemTier::Common;
    int rate = 0;
};

struct ChipSummonMilestone {
    int level = 0;  // informative
    int requireSummon = 0;
    std::vector<ChipSummonRate> rarityRates;
};

class ChipSummonData : public GameData {
public:
    int summonX1Price = 0;
    int summonX6Price = 0;
    int summonAdsPerDay = 0;
    std::vector<ChipSummonMilestone> SummonMilestones;  // ascending requireSummon

    // The last milestone reached by `summonCount` (the first when none is); empty when there is none.
    std::vector<ChipSummonRate> GetSummonRates(int summonCount) const;
};

struct ChipSocketTables {
    std::shared_ptr<ChipSocketData> socket;
    std::shared_ptr<ChipSocketPatternData> patterns;
    std::shared_ptr<ChipSummonData> summon;
};

// The board levels, board unlocks and summon milestones from their sheets, the rest from the JSON table
// file. Every problem is logged; the bad part is left out.
ChipSocketTables LoadChipSocketTables(const std::string& sheetsFolder, const std::string& tableFile);

}  // namespace rh
