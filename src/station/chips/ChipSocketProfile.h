#pragma once
// The chip sockets' saved state, all in the progress store: the piece collection (ids, rarities, cells),
// the next piece id, the summon counters, and for every board its unlock flag, level, unlocked strips and
// placed pieces.
//
// Keys: "piece_id_max", "chip_summon_count", "chip_summon_ads", "socket_board_unlocks" (boolean list),
// "socket_board_levels" (integer list), "socket_board_ads_{i}" (boolean list per board),
// "board_piece_{i}" (JSON [{"pieceId":n,"coord":{"x":x,"y":y}}, ...]), "piece_ids", "piece_rarities"
// (parallel integer lists) and "piece_chip_{id}" (the piece's cells, row 0 first and x fastest).
// Loads after the player's profile (the daily reset of the advertisement summons reads its last session).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/IProfile.h"
#include "station/chips/ChipSocketModel.h"

namespace rh {

class ChipSocketProfile : public IProfile {
public:
    std::vector<std::shared_ptr<SocketBoardInfo>> boardInfos;
    std::vector<std::shared_ptr<ChipPieceInfo>> pieceInfos;
    std::map<int, std::shared_ptr<ChipPieceInfo>> pieceInfoDict;
    int summonCount = 0;
    int maxPieceId = 0;
    int todaySummonAdsCount = 0;

    void Save() override;
    void Load() override;

    int GetPieceId() { return maxPieceId++; }
    void AddPiece(std::shared_ptr<ChipPieceInfo> piece);
    void RemovePiece(const ChipPieceInfo& piece);
    ChipPieceInfo* GetPieceInfo(int id) const;
    std::shared_ptr<ChipPieceInfo> GetPieceShared(int id) const;

    static std::string IndexedKey(const char* baseKey, int index) {
        return std::string(baseKey) + "_" + std::to_string(index);
    }

private:
    void SaveAllBoards();
    void SaveAllPieces();
    void LoadAllChips();
    void LoadAllBoards();
    std::shared_ptr<SocketBoardInfo> LoadSingleBoardInfo(int index, bool isUnlock, int level);
};

}  // namespace rh
