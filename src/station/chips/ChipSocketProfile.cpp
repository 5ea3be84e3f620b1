/*
 * Keeps the player's chip pieces and socket boards between sessions by writing them to key-value
 * lists and rebuilding linked objects from them. A load reads the counters, then the pieces, then
 * the boards, because a board's placements are resolved to piece objects through pieceInfoDict.
 * Damaged entries are replaced by a default or skipped, so that the rest still loads. The pieces
 * are held twice, in a list that keeps their order and in a map by id, so both have to change
 * together; AddPiece and RemovePiece do that.
 */
#include "station/chips/ChipSocketProfile.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "shell/GameManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

constexpr const char* PIECE_ID_MAX = "piece_id_max";
constexpr const char* CHIP_SUMMON_COUNT = "chip_summon_count";
constexpr const char* CHIP_SUMMON_ADS = "chip_summon_ads";
constexpr const char* SOCKET_BOARD_UNLOCKS = "socket_board_unlocks";
constexpr const char* SOCKET_BOARD_LEVELS = "socket_board_levels";
constexpr const char* SOCKET_BOARD_ADS = "socket_board_ads";
constexpr const char* BOARD_PIECE = "board_piece";
constexpr const char* PIECE_IDS = "piece_ids";
constexpr const char* PIECE_RARITIES = "piece_rarities";
constexpr const char* PIECE_CHIP = "piece_chip";
constexpr bool SECOND_STORE = true;

// The 3x3 fallback applies when the table is missing, so that saved cells can still be laid out.
Vector2Int PieceSize() {
    const ChipSocketData* data = GameManager::Data<ChipSocketData>();
    return data ? data->pieceGridSize : Vector2Int{3, 3};
}

}  // namespace

// The map entry is written first because the list takes the pointer by move. An id already in the
// map would be overwritten there yet appear twice in the list, so callers must pass an unused id:
// GetPieceId hands out new ones and LoadAllChips tests for repeats.
void ChipSocketProfile::AddPiece(std::shared_ptr<ChipPieceInfo> piece) {
    if (!piece) return;
    pieceInfoDict[piece->id] = piece;
    pieceInfos.push_back(std::move(piece));
}

void ChipSocketProfile::RemovePiece(const ChipPieceInfo& piece) {
    // `piece` may refer to the object whose last owner is erased here, so its id is copied before
    // anything is removed.
    const int id = piece.id;
    pieceInfos.erase(std::remove_if(pieceInfos.begin(), pieceInfos.end(), [id](const auto& p) { return p->id == id; }),
                     pieceInfos.end());
    pieceInfoDict.erase(id);
}

// The raw pointer is valid while some owner holds the piece; a caller that must outlast a removal
// needs GetPieceShared.
ChipPieceInfo* ChipSocketProfile::GetPieceInfo(int id) const {
    return GetPieceShared(id).get();
}

std::shared_ptr<ChipPieceInfo> ChipSocketProfile::GetPieceShared(int id) const {
    auto it = pieceInfoDict.find(id);
    return it == pieceInfoDict.end() ? nullptr : it->second;
}

void ChipSocketProfile::Save() {
    KeyValueStore& store = PlayerStores::Progress();
    store.SetInt(PIECE_ID_MAX, maxPieceId);
    store.SetInt(CHIP_SUMMON_COUNT, summonCount);
    store.SetInt(CHIP_SUMMON_ADS, todaySummonAdsCount);
    SaveAllBoards();
    SaveAllPieces();
}

void ChipSocketProfile::SaveAllBoards() {
    // Unlock flags and levels are stored by position, the per-board keys by index. The two agree
    // because LoadAllBoards gives a board its position as index.
    std::vector<bool> unlocks;
    std::vector<int> levels;
    for (const auto& board : boardInfos) {
        std::vector<bool> strips;
        for (const SocketTileAdsLockInfo& lock : board->adsLocks)
            strips.push_back(lock.isUnlock);
        PlayerPrefsExtension::SetList<bool>(IndexedKey(SOCKET_BOARD_ADS, board->index), strips, SECOND_STORE);
        nlohmann::json placements = nlohmann::json::array();
        for (const ChipPiecePlacementFullInfo& p : board->pieces)
            placements.push_back({{"pieceId", p.pieceId}, {"coord", {{"x", p.coord.x}, {"y", p.coord.y}}}});
        PlayerStores::Progress().SetString(IndexedKey(BOARD_PIECE, board->index), placements.dump());
        unlocks.push_back(board->isUnlock);
        levels.push_back(board->level);
    }
    PlayerPrefsExtension::SetListInt(SOCKET_BOARD_LEVELS, levels, SECOND_STORE);
    PlayerPrefsExtension::SetList<bool>(SOCKET_BOARD_UNLOCKS, unlocks, SECOND_STORE);
}

void ChipSocketProfile::SaveAllPieces() {
    // An empty collection is written too: otherwise the lists of the last save would load back.
    std::vector<int> ids;
    std::vector<int> rarities;
    for (const auto& piece : pieceInfos) {
        const Vector2Int size{static_cast<int>(piece->chips.size()),
                              piece->chips.empty() ? 0 : static_cast<int>(piece->chips[0].size())};
        std::vector<int> cells;
        cells.reserve(static_cast<size_t>(size.x * size.y));
        // Cells are written row by row, so cell (x,y) lands at y * width + x; in a piece 3 wide,
        // (2,1) becomes entry 5. LoadAllChips reverses this with % and /, so the two must change
        // together.
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x)
                cells.push_back(static_cast<int>(piece->chips[static_cast<size_t>(x)][static_cast<size_t>(y)]));
        }
        PlayerPrefsExtension::SetListInt(IndexedKey(PIECE_CHIP, piece->id), cells, SECOND_STORE);
        ids.push_back(piece->id);
        rarities.push_back(static_cast<int>(piece->rarity));
    }
    PlayerPrefsExtension::SetListInt(PIECE_IDS, ids, SECOND_STORE);
    PlayerPrefsExtension::SetListInt(PIECE_RARITIES, rarities, SECOND_STORE);
}

void ChipSocketProfile::Load() {
    const KeyValueStore& store = PlayerStores::Progress();
    maxPieceId = ProfileDataUtils::GetInt(store, PIECE_ID_MAX, 0);
    summonCount = ProfileDataUtils::GetInt(store, CHIP_SUMMON_COUNT, 0);
    todaySummonAdsCount = ProfileDataUtils::GetInt(store, CHIP_SUMMON_ADS, 0);
    // The count of advertisement summons starts again at 0 if the last session ended on another
    // date. Without a recorded session end the stored count is kept.
    if (const PlayerProfile* player = GameManager::Profile<PlayerProfile>(); player && player->lastSessionEndTime) {
        if (player->lastSessionEndTime->Date() != QX_DateTime::Now().Date()) todaySummonAdsCount = 0;
    }
    // Pieces come first: LoadSingleBoardInfo looks placements up among them and would skip them
    // all if the collection were still empty.
    LoadAllChips();
    LoadAllBoards();
}

void ChipSocketProfile::LoadAllChips() {
    pieceInfos.clear();
    pieceInfoDict.clear();
    const auto ids = PlayerPrefsExtension::GetListInt(PIECE_IDS, SECOND_STORE);
    // Leaves both containers empty and maxPieceId as it was read.
    if (!ids || ids->empty()) return;
    const auto rarities = PlayerPrefsExtension::GetListInt(PIECE_RARITIES, SECOND_STORE);
    // The grid size comes from the table, not from the save; cells the save lacks stay None.
    const Vector2Int size = PieceSize();
    int highestId = -1;
    for (size_t k = 0; k < ids->size(); ++k) {
        const int id = (*ids)[k];
        if (pieceInfoDict.count(id)) {
            Log::Errorf("Saved piece {} is listed twice; the later entry is left out", id);
            continue;
        }
        auto piece = std::make_shared<ChipPieceInfo>();
        piece->id = id;
        int rarity = 0;
        if (!rarities || k >= rarities->size()) {
            Log::Errorf("Saved piece {} has no rarity; it loads as Common", id);
        } else if ((*rarities)[k] < 0 || (*rarities)[k] > static_cast<int>(ItemTier::Legendary)) {
            Log::Errorf("Saved piece {} has rarity {}, no rarity; it loads as Common", id, (*rarities)[k]);
        } else {
            rarity = (*rarities)[k];
        }
        piece->rarity = static_cast<ItemTier>(rarity);
        piece->chips = MakeChipGrid(size);
        const std::string cellKey = IndexedKey(PIECE_CHIP, id);
        if (const auto cells = PlayerPrefsExtension::GetListInt(cellKey, SECOND_STORE)) {
            if (static_cast<int>(cells->size()) > size.x * size.y)
                Log::Errorf("Saved value \"{}\" holds {} cells, more than a piece has; the rest is left out", cellKey,
                            cells->size());
            for (size_t p = 0; p < cells->size() && static_cast<int>(p) < size.x * size.y; ++p) {
                const int value = (*cells)[p];
                if (value < 0 || value > static_cast<int>(ChipType::Purple)) {
                    Log::Errorf("Saved value \"{}\" cell {} = {} is no chip colour; the cell is left empty", cellKey, p,
                                value);
                    continue;
                }
                // In a piece 3 wide, entry 5 goes to column 5 % 3 = 2 and row 5 / 3 = 1.
                piece->chips[p % static_cast<size_t>(size.x)][p / static_cast<size_t>(size.x)] =
                    static_cast<ChipType>(value);
            }
        }
        highestId = std::max(highestId, id);
        AddPiece(std::move(piece));
    }
    // maxPieceId is the next id to hand out, so it has to lie above the highest loaded one: with
    // pieces 4 and 9 and a saved 7, it becomes 10.
    if (maxPieceId <= highestId) {
        // A new piece must never take the id of one the player has.
        Log::Errorf("Saved \"{}\" = {} is not above the highest piece id {}; using {}", PIECE_ID_MAX, maxPieceId,
                    highestId, highestId + 1);
        maxPieceId = highestId + 1;
    }
}

void ChipSocketProfile::LoadAllBoards() {
    boardInfos.clear();
    const ChipSocketData* data = GameManager::Data<ChipSocketData>();
    if (!data) {
        Log::Error("ChipSocketProfile: no ChipSocketData table; no boards");
        return;
    }
    std::vector<bool> flags =
        PlayerPrefsExtension::GetList<bool>(SOCKET_BOARD_UNLOCKS, SECOND_STORE).value_or(std::vector<bool>{});
    std::vector<int> levels;
    // Levels are read just when there are flags; a save without flags leaves the boards at level
    // 1.
    if (!flags.empty())
        levels = PlayerPrefsExtension::GetListInt(SOCKET_BOARD_LEVELS, SECOND_STORE).value_or(std::vector<int>{});
    // The table decides how many boards there are. A board it has beyond the saved flags starts
    // from the table's defaults, and saved entries beyond the table are not loaded.
    const size_t boards = data->unlockBoardData.size();
    // std::clamp needs an upper bound that is not below the lower one, hence at least 1.
    const int maxLevel = std::max(1, data->GetBoardMaxLevel());
    for (size_t i = 0; i < boards; ++i) {
        // Without a saved flag, a board that costs nothing is open from the start; a saved flag
        // overrides this.
        bool isUnlock = data->unlockBoardData[i].Quantity <= 0;
        int level = 1;
        if (i < flags.size()) {
            isUnlock = flags[i];
            if (i < levels.size()) {
                level = levels[i];
            } else {
                Log::Errorf("Saved board {} has no level; it loads at level 1", i);
            }
            if (level < 1 || level > maxLevel) {
                const int held = std::clamp(level, 1, maxLevel);
                Log::Errorf("Saved board {} level {} is outside 1..{}; using {}", i, level, maxLevel, held);
                level = held;
            }
        }
        boardInfos.push_back(LoadSingleBoardInfo(static_cast<int>(i), isUnlock, level));
    }
}

// The table is used without a test because LoadAllBoards has made it; index must lie inside
// unlockBoardData.
std::shared_ptr<SocketBoardInfo> ChipSocketProfile::LoadSingleBoardInfo(int index, bool isUnlock, int level) {
    const ChipSocketData* data = GameManager::Data<ChipSocketData>();
    auto board = std::make_shared<SocketBoardInfo>();
    board->index = index;
    board->level = level;
    board->isUnlock = isUnlock;
    board->unlockData = data->unlockBoardData[static_cast<size_t>(index)];
    const std::vector<bool> strips =
        PlayerPrefsExtension::GetList<bool>(IndexedKey(SOCKET_BOARD_ADS, index), SECOND_STORE)
            .value_or(std::vector<bool>{});
    // Strips follow the table's order, and one without a saved flag stays locked.
    for (size_t s = 0; s < data->tileUnlockData.size(); ++s)
        board->adsLocks.push_back({static_cast<int>(s), s < strips.size() && strips[s], data->tileUnlockData[s]});

    const std::string key = IndexedKey(BOARD_PIECE, index);
    const std::string text = PlayerStores::Progress().GetString(key);
    if (text.empty()) return board;
    // The false argument makes parse return a discarded value rather than throw; that value is no
    // array, so the next test catches it.
    const nlohmann::json placements = nlohmann::json::parse(text, nullptr, false);
    if (!placements.is_array()) {
        Log::Errorf("Saved value \"{}\" is no list of placements; the board loads empty and its pieces stay free", key);
        return board;
    }
    for (const auto& entry : placements) {
        const bool wellFormed = entry.is_object() && entry.contains("pieceId") &&
                                entry["pieceId"].is_number_integer() && entry.contains("coord") &&
                                entry["coord"].is_object() && entry["coord"].contains("x") &&
                                entry["coord"]["x"].is_number_integer() && entry["coord"].contains("y") &&
                                entry["coord"]["y"].is_number_integer();
        if (!wellFormed) {
            Log::Errorf("Saved value \"{}\" holds a placement that cannot be read: {}", key, entry.dump());
            continue;
        }
        const int pieceId = entry["pieceId"].get<int>();
        auto piece = GetPieceShared(pieceId);
        // A placement is skipped if its piece does not exist or an earlier placement has taken it.
        // Loaded pieces start as not equipped, so the flag keeps one piece from lying in two
        // places.
        if (!piece || piece->isEquipped) continue;
        piece->isEquipped = true;
        // Coordinates are not compared with the board here; the SocketBoardRuntimeInfo constructor
        // drops a placement that does not fit and clears isEquipped.
        board->pieces.push_back({pieceId, {entry["coord"]["x"].get<int>(), entry["coord"]["y"].get<int>()}, piece});
    }
    return board;
}

}  // namespace rh
