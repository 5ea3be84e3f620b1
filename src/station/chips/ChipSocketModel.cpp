/*
 * Turns a board's saved record into a live grid of tiles and answers questions about it: whether a
 * chip fits, how many chips of a colour lie on it and what bonuses they give. The constructor
 * locks the strips before it writes the placed pieces, because the fit test reads the lock flags,
 * and counts colours last, from the placements that survived. The record and the grid hold the
 * same facts in two forms, so they have to be changed together. The colour counts are a cache that
 * ReloadChipCount rebuilds after the list of pieces has changed.
 */
#include "station/chips/ChipSocketModel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "shell/GameManager.h"
#include "station/ChipSocketManager.h"

namespace rh {

ChipGrid MakeChipGrid(Vector2Int size) {
    // A negative size is clamped to zero before the cast; as size_t, -1 would become a huge count.
    return ChipGrid(static_cast<size_t>(std::max(0, size.x)),
                    std::vector<ChipType>(static_cast<size_t>(std::max(0, size.y)), ChipType::None));
}

int ChipPieceInfo::ChipCount() const {
    int n = 0;
    for (const auto& column : chips)
        n += static_cast<int>(
            std::count_if(column.begin(), column.end(), [](ChipType c) { return c != ChipType::None; }));
    return n;
}

namespace {
// The height is read from the first column, so the columns are expected to have equal length.
Vector2Int PieceGridSize(const ChipPieceInfo& piece) {
    return {static_cast<int>(piece.chips.size()), piece.chips.empty() ? 0 : static_cast<int>(piece.chips[0].size())};
}
}  // namespace

SocketBoardRuntimeInfo::SocketBoardRuntimeInfo(std::shared_ptr<SocketBoardInfo> boardInfo, Vector2Int size,
                                               ChipSocketManager* ownerManager)
    : info(std::move(boardInfo)), boardSize(size), owner(ownerManager) {
    grid.assign(static_cast<size_t>(std::max(0, size.x)),
                std::vector<TileInfo>(static_cast<size_t>(std::max(0, size.y))));
    // Must come before the steps below, which read info without a test.
    if (!info) info = std::make_shared<SocketBoardInfo>();
    SetAdsLockState();
    SetPiecesIntoBoard();
    ReloadChipCount();
}

void SocketBoardRuntimeInfo::SetStripLock(const SocketTileAdsLockData& strip, bool isUnlock) {
    for (int k = 0; k < strip.count; ++k) {
        const Vector2Int c = ChipSocketManager::GetCoordByDirection(strip.startTile, strip.direction, k);
        if (ChipSocketManager::InInGrid(c, boardSize)) Tile(c).isUnlock = isUnlock;
    }
}

void SocketBoardRuntimeInfo::SetAdsLockState() {
    for (const SocketTileAdsLockInfo& lock : info->adsLocks) {
        if (!lock.isUnlock) SetStripLock(lock.data, false);
    }
}

void SocketBoardRuntimeInfo::SetPiecesIntoBoard() {
    std::vector<size_t> dropped;
    for (size_t p = 0; p < info->pieces.size(); ++p) {
        ChipPiecePlacementFullInfo& placement = info->pieces[p];
        if (!placement.info) {
            dropped.push_back(p);
            continue;
        }
        const ChipPieceInfo& piece = *placement.info;
        const Vector2Int pieceSize = PieceGridSize(piece);
        // The halves round down: a 3x3 piece at (2,2) starts at (1,1) and covers 1 to 3 on both
        // axes.
        const Vector2Int origin = placement.coord - Vector2Int{pieceSize.x / 2, pieceSize.y / 2};
        // Remembers the tiles this piece has filled, so that a cell that fails later can undo them
        // and no half piece stays.
        std::vector<Vector2Int> written;
        bool fits = true;
        for (int i = 0; i < pieceSize.x && fits; ++i) {
            for (int j = 0; j < pieceSize.y; ++j) {
                const ChipType chip = piece.chips[static_cast<size_t>(i)][static_cast<size_t>(j)];
                if (chip == ChipType::None) continue;
                const Vector2Int c = origin + Vector2Int{i, j};
                if (!CanPlaceChip(c, boardSize, chip, piece.id)) {
                    fits = false;
                    break;
                }
                Tile(c).chip = chip;
                Tile(c).pieceId = piece.id;
                written.push_back(c);
            }
        }
        if (!fits) {
            for (const Vector2Int& c : written) {
                Tile(c).chip = ChipType::None;
                Tile(c).pieceId = -1;
            }
            placement.info->isEquipped = false;
            dropped.push_back(p);
        }
    }
    // Indices are erased from the highest down; with 1 and 3 dropped, erasing 1 first would move
    // entry 3 to place 2.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
        info->pieces.erase(info->pieces.begin() + static_cast<std::ptrdiff_t>(*it));
}

bool SocketBoardRuntimeInfo::CanPlaceChip(Vector2Int coord, Vector2Int gridSize, ChipType placeChip,
                                          int pieceId) const {
    if (placeChip == ChipType::None) return false;
    if (!ChipSocketManager::InInGrid(coord, gridSize) || !ChipSocketManager::InInGrid(coord, boardSize)) return false;
    const TileInfo& tile = Tile(coord);
    if (!tile.isUnlock) return false;
    // Accepting the piece's own id lets a piece be tested over tiles it already holds.
    return tile.chip == ChipType::None || tile.pieceId == pieceId;
}

void SocketBoardRuntimeInfo::ReloadChipCount() {
    chipCountDict.clear();
    for (const ChipPiecePlacementFullInfo& placement : info->pieces) {
        if (!placement.info) continue;
        for (const auto& column : placement.info->chips) {
            for (ChipType chip : column) {
                if (chip != ChipType::None) ++chipCountDict[chip];
            }
        }
    }
}

int SocketBoardRuntimeInfo::ChipCount(ChipType chip) const {
    auto it = chipCountDict.find(chip);
    return it == chipCountDict.end() ? 0 : it->second;
}

// A locked tile does not count as filled, so a board with a locked strip is not full. A grid
// without tiles counts as full.
bool SocketBoardRuntimeInfo::IsFull() const {
    for (const auto& column : grid) {
        for (const TileInfo& tile : column) {
            if (!tile.IsFilled()) return false;
        }
    }
    return true;
}

// Without the table the board counts as being at its last level, so Upgrade refuses.
bool SocketBoardRuntimeInfo::IsMaxLevel() const {
    const ChipSocketData* data = GameManager::Data<ChipSocketData>();
    return !data || info->level >= data->GetBoardMaxLevel();
}

std::map<ChipType, BoardChipDetail> SocketBoardRuntimeInfo::GetChipBonuses(int level) const {
    std::map<ChipType, BoardChipDetail> result;
    const ChipSocketData* data = GameManager::Data<ChipSocketData>();
    const auto* entries = data ? data->GetChipBonusByLevel(level) : nullptr;
    if (!entries) return result;
    for (const ChipBonusData& entry : *entries) {
        const int count = ChipCount(entry.chip);
        // The chips counted now are multiplied by the bonus of the asked level: 4 chips at a bonus
        // of 3 give 12.
        result[entry.chip] =
            BoardChipDetail{entry.chip, count, data->GetBonusStatType(entry.chip), count * entry.bonus};
    }
    return result;
}

const std::vector<FullBoardBonusData>* SocketBoardRuntimeInfo::GetFullBoardBonuses(int level, bool checkIfFull) const {
    const ChipSocketData* data = GameManager::Data<ChipSocketData>();
    if (!data) return nullptr;
    if (checkIfFull && !IsFull()) return nullptr;
    return data->GetFullBoardBonuses(level);
}

// The flag in the record is what gets saved and the tiles are what the fit test reads, so both
// change here. A second call for an open strip does nothing.
void SocketBoardRuntimeInfo::UnlockAdsTile(int index) {
    if (index < 0 || index >= static_cast<int>(info->adsLocks.size())) {
        Log::Errorf("UnlockAdsTile: board {} has no strip {}", info->index, index);
        return;
    }
    SocketTileAdsLockInfo& lock = info->adsLocks[static_cast<size_t>(index)];
    if (lock.isUnlock) return;
    lock.isUnlock = true;
    SetStripLock(lock.data, true);
}

bool SocketBoardRuntimeInfo::Upgrade() {
    if (IsMaxLevel()) {
        // Past the last level row the board would have no bonuses at all.
        Log::Warningf("Board {} is at its last level {}; not upgraded", info->index, info->level);
        return false;
    }
    ++info->level;
    // The level goes up before the owner updates its bonuses, and the event is sent last, so that
    // listeners find both up to date. Payment is the caller's part.
    if (owner) owner->UpdateAllBonuses();
    upgradeEvent.boarId = info->index;
    upgradeEvent.level = info->level;
    upgradeEvent.Trigger();
    return true;
}

}  // namespace rh
