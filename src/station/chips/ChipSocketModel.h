#pragma once
// Chip pieces and socket boards in memory. The profile owns the saved records (boards, pieces); a live
// board and every placement point at those same objects, so a change made through a live board is what the
// profile saves next.
#include <map>
#include <memory>
#include <vector>

#include "station/ChipSocketEvents.h"
#include "station/chips/ChipSocketData.h"

namespace rh {

using ChipGrid = std::vector<std::vector<ChipType>>;  // [x][y]

ChipGrid MakeChipGrid(Vector2Int size);

struct TileInfo {
    ChipType chip = ChipType::None;
    int pieceId = -1;
    bool isUnlock = true;
    bool IsFilled() const { return isUnlock && chip != ChipType::None; }
};

struct ChipPieceInfo {
    int id = 0;
    bool isEquipped = false;
    bool isComposeSelected = false;  // marked in the compose screen; never saved
    ItemTier rarity = ItemTier::Common;
    ChipGrid chips;
    int ChipCount() const;
};

struct SocketTileAdsLockInfo {
    int index = 0;
    bool isUnlock = false;
    SocketTileAdsLockData data;
};

struct ChipPiecePlacementFullInfo {
    int pieceId = 0;
    Vector2Int coord;  // board cell under the piece's centre cell
    std::shared_ptr<ChipPieceInfo> info;
};

struct SocketBoardInfo {
    int index = 0;
    int level = 1;
    bool isUnlock = false;
    SocketBoardUnlockData unlockData;
    std::vector<SocketTileAdsLockInfo> adsLocks;
    std::vector<ChipPiecePlacementFullInfo> pieces;
};

class ChipSocketManager;

class SocketBoardRuntimeInfo {
public:
    // Builds the live board: empty tiles, then the locked strips, then the saved placements (one that no
    // longer fits is dropped and its piece is free again), then the colour counts.
    SocketBoardRuntimeInfo(std::shared_ptr<SocketBoardInfo> boardInfo, Vector2Int boardSize,
                           ChipSocketManager* owner = nullptr);

    // False for no colour, a cell outside the grid or a locked tile; true for an empty tile or one that
    // already holds `pieceId`.
    bool CanPlaceChip(Vector2Int coord, Vector2Int gridSize, ChipType placeChip, int pieceId) const;
    void ReloadChipCount();
    bool IsFull() const;
    bool IsMaxLevel() const;
    std::map<ChipType, BoardChipDetail> GetChipBonuses(int level) const;
    // The level's full-board bonuses; null when `checkIfFull` and the board is not full, or without a row.
    const std::vector<FullBoardBonusData>* GetFullBoardBonuses(int level, bool checkIfFull) const;
    void UnlockAdsTile(int index);
    // One level up (refused at the last level), the totals recomputed, then BoardUpgradeEvent.
    bool Upgrade();

    const TileInfo& Tile(Vector2Int c) const { return grid[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]; }
    TileInfo& Tile(Vector2Int c) { return grid[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]; }
    int ChipCount(ChipType chip) const;

    std::vector<std::vector<TileInfo>> grid;  // [x][y]
    std::shared_ptr<SocketBoardInfo> info;
    std::map<ChipType, int> chipCountDict;
    Vector2Int boardSize;
    BoardUpgradeEvent upgradeEvent;
    ChipSocketManager* owner = nullptr;

private:
    void SetAdsLockState();
    void SetPiecesIntoBoard();
    void SetStripLock(const SocketTileAdsLockData& strip, bool isUnlock);
};

}  // namespace rh
