/*
 * Runs the chip-socket feature: it keeps the runtime boards, adds up the stats they give, and
 * makes the chip pieces placed on them. Init builds the boards from the profile and ends in
 * UpdateAllBonuses, which fills the totals that GetBonusStats later reads. A caller places a piece
 * by asking CanPlacePieceInBoard first and then calling PlacePiece with the same centre. New
 * pieces come from GeneratePiece, reached through summoning or composing, and those callers add
 * them to the profile.
 */
#include "station/ChipSocketManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/utils/ArrayAndListExtensions.h"
#include "framework/utils/GameExtension.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "station/chips/ChipSocketProfile.h"

namespace rh {

namespace {
// Looked up anew at each use and tested for null by the callers, as is the table below.
ChipSocketProfile* Profile() {
    return GameManager::Profile<ChipSocketProfile>();
}
const ChipSocketData* SocketData() {
    return GameManager::Data<ChipSocketData>();
}
}  // namespace

ChipSocketManager::ChipSocketManager() = default;

// Starts over from the profile. Clearing the vector destroys the old runtime boards, so pointers
// obtained from GetBoardInfo must not be kept across a call. Without a profile or table there are
// no boards, and the totals are still recalculated.
void ChipSocketManager::Init() {
    boardInfos.clear();
    const ChipSocketProfile* profile = Profile();
    const ChipSocketData* data = SocketData();
    if (profile && data) {
        boardInfos.reserve(profile->boardInfos.size());
        for (const auto& info : profile->boardInfos)
            boardInfos.emplace_back(info, data->socketBoardSize, this);
    }
    UpdateAllBonuses();
}

// The order matters: the last step merges the two dictionaries that the first two fill. Until this
// runs again, GetBonusStats answers with the old totals.
void ChipSocketManager::UpdateAllBonuses() {
    CalculateAllBoardFullBonuses();
    CalculateTotalChipBonuses();
    CalculateAllBonus();
}

// Bonuses of the same type add up across the unlocked boards: two boards giving 5 each make 10. A
// locked board counts for nothing.
void ChipSocketManager::CalculateAllBoardFullBonuses() {
    allBoardFullBonusDict.clear();
    for (const SocketBoardRuntimeInfo& board : boardInfos) {
        if (!board.info->isUnlock) continue;
        if (const auto* bonuses = board.GetFullBoardBonuses(board.info->level, true)) {
            for (const FullBoardBonusData& b : *bonuses)
                allBoardFullBonusDict[b.bonusType] += b.bonusValue;
        }
    }
}

// Sums the chips of the unlocked boards by chip type, with chipBonusOrder recording the order in
// which the entries were made.
void ChipSocketManager::CalculateTotalChipBonuses() {
    allBoardChipBonusDict.clear();
    chipBonusOrder.clear();
    const ChipSocketData* data = SocketData();
    if (data) {
        // Chips of the pool get an entry with zero count and bonus up front, so they are listed
        // even when no board holds one, and in the order of the pool.
        for (ChipType chip : data->generatePieceChipPool) {
            allBoardChipBonusDict[chip] = BoardChipDetail{chip, 0, data->GetBonusStatType(chip), 0};
            chipBonusOrder.push_back(chip);
        }
    }
    for (const SocketBoardRuntimeInfo& board : boardInfos) {
        if (!board.info->isUnlock) continue;
        for (const auto& [chip, detail] : board.GetChipBonuses(board.info->level)) {
            auto it = allBoardChipBonusDict.find(chip);
            // A chip on a board that is not in the pool gets its entry here, behind the pool
            // chips, with the bonus type the board reports.
            if (it == allBoardChipBonusDict.end()) {
                it = allBoardChipBonusDict.emplace(chip, BoardChipDetail{chip, 0, detail.bonusType, 0}).first;
                chipBonusOrder.push_back(chip);
            }
            it->second.bonus += detail.bonus;
            it->second.count += detail.count;
        }
    }
}

// Several sources may feed one stat. With 10 from full boards and two chip types adding 4 and 6 to
// the same stat, the total is 20.
void ChipSocketManager::CalculateAllBonus() {
    statBonusDict.clear();
    for (const auto& [stat, value] : allBoardFullBonusDict)
        statBonusDict[stat] += BigInteger(value);
    for (const auto& [chip, detail] : allBoardChipBonusDict)
        statBonusDict[detail.bonusType] += BigInteger(detail.bonus);
}

// A stat that nothing feeds has no entry and gives a default BigInteger, so callers need no check
// of their own.
BigInteger ChipSocketManager::GetBonusStats(BonusStatsType bonusStatType) const {
    auto it = statBonusDict.find(bonusStatType);
    return it == statBonusDict.end() ? BigInteger() : it->second;
}

// The unlock stage itself counts: with an unlock at stage 10, stage 10 is open and 9 is not. A
// missing profile or config means closed.
bool ChipSocketManager::IsFeatureOpened() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    return player && config && player->currentGameStage >= config->stageUnlockChipSocket;
}

// The pointer leads into the boardInfos vector and lasts until the next Init. An index out of
// range is logged and gives null.
SocketBoardRuntimeInfo* ChipSocketManager::GetBoardInfo(int index) {
    if (index < 0 || index >= BoardCount()) {
        Log::Errorf("ChipSocketManager: no board {}", index);
        return nullptr;
    }
    return &boardInfos[static_cast<size_t>(index)];
}

// Tests each chip cell of the piece against the board and stops at the first refusal. Empty cells
// are skipped, so gaps in the shape may overlap anything. The origin is returned in both cases.
std::pair<bool, Vector2Int> ChipSocketManager::CanPlacePieceInBoard(const SocketBoardRuntimeInfo& boardInfo,
                                                                    const ChipPieceInfo& piece,
                                                                    Vector2Int centerCoord) const {
    const int w = static_cast<int>(piece.chips.size());
    const int h = w > 0 ? static_cast<int>(piece.chips[0].size()) : 0;
    // The origin is the cell where the piece's 0, 0 lands. The halves round down: a 3 by 3 piece
    // centred on 4, 4 starts at 3, 3, and a 4 by 4 one at 2, 2.
    const Vector2Int origin = centerCoord - Vector2Int{w / 2, h / 2};
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const ChipType chip = piece.chips[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (chip == ChipType::None) continue;
            if (!boardInfo.CanPlaceChip(origin + Vector2Int{i, j}, boardInfo.boardSize, chip, piece.id))
                return {false, origin};
        }
    }
    return {true, origin};
}

// Writes without asking: cells outside the board are skipped and occupied tiles are overwritten.
// The caller must have had a yes from CanPlacePieceInBoard, and must take a piece off before
// placing it elsewhere, since each call adds a placement.
void ChipSocketManager::PlacePiece(SocketBoardRuntimeInfo& boardInfo, const std::shared_ptr<ChipPieceInfo>& piece,
                                   Vector2Int centerCoord) {
    if (!piece) return;
    const int w = static_cast<int>(piece->chips.size());
    const int h = w > 0 ? static_cast<int>(piece->chips[0].size()) : 0;
    // Must round exactly as in CanPlacePieceInBoard, or the chips land on other tiles than the
    // ones tested.
    const Vector2Int origin = centerCoord - Vector2Int{w / 2, h / 2};
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const ChipType chip = piece->chips[static_cast<size_t>(i)][static_cast<size_t>(j)];
            const Vector2Int c = origin + Vector2Int{i, j};
            if (chip == ChipType::None || !InInGrid(c, boardInfo.boardSize)) continue;
            boardInfo.Tile(c).chip = chip;
            boardInfo.Tile(c).pieceId = piece->id;
        }
    }
    piece->isEquipped = true;
    // The placement records the centre and not the origin, so whoever reads it back has to
    // subtract the same halves.
    boardInfo.info->pieces.push_back({piece->id, centerCoord, piece});
    // Comes after the tiles are written, so that the board's count sees the new chips.
    boardInfo.ReloadChipCount();
}

void ChipSocketManager::TakeOffPiece(SocketBoardRuntimeInfo& boardInfo, const ChipPiecePlacementFullInfo& placement) {
    // Copied because the placement may be an element of the very list that is erased from below.
    // For the same reason its info is used before the erase.
    const int pieceId = placement.pieceId;
    // The tiles are found by piece id over the whole grid, so neither the shape nor the centre is
    // needed. An id of -1 marks a free tile.
    for (auto& column : boardInfo.grid) {
        for (TileInfo& tile : column) {
            if (tile.pieceId == pieceId) {
                tile.chip = ChipType::None;
                tile.pieceId = -1;
            }
        }
    }
    if (placement.info) placement.info->isEquipped = false;
    auto& pieces = boardInfo.info->pieces;
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [pieceId](const ChipPiecePlacementFullInfo& p) { return p.pieceId == pieceId; }),
                 pieces.end());
}

// Top is y up, so k = 2 from 2, 3 gives 2, 5. The result is not held inside a board; InInGrid
// tells whether it is a real tile.
Vector2Int ChipSocketManager::GetCoordByDirection(Vector2Int startCoord, SocketTileDirection direction, int k) {
    switch (direction) {
        case SocketTileDirection::Left:
            return {startCoord.x - k, startCoord.y};
        case SocketTileDirection::Right:
            return {startCoord.x + k, startCoord.y};
        case SocketTileDirection::Top:
            return {startCoord.x, startCoord.y + k};
        case SocketTileDirection::Bottom:
            return {startCoord.x, startCoord.y - k};
    }
    return startCoord;
}

// Coordinates count from zero and the size is exclusive: on a 5 by 5 grid, 4 is in and 5 is out.
bool ChipSocketManager::InInGrid(Vector2Int coord, Vector2Int gridSize) {
    return coord.x >= 0 && coord.x < gridSize.x && coord.y >= 0 && coord.y < gridSize.y;
}

// ---- making pieces ----

ChipType ChipSocketManager::GetRandomChip(const std::vector<ChipType>& chipPool) {
    return ArrayAndListExtensions::GetRandomElement(chipPool);
}

// Grows a random connected shape of numFilledCells cells, starting from one cell and adding a free
// neighbour at a time. Each new cell gets its own random chip, so a piece may mix types.
// Parameters that cannot work are logged and give nullopt.
std::optional<ChipGrid> ChipSocketManager::GenerateChipGrid(Vector2Int gridSize, int numFilledCells,
                                                            const std::vector<ChipType>& chipPool) {
    const int w = gridSize.x, h = gridSize.y;
    // The product is taken in 64 bits: 50000 by 50000 is 2500000000 cells, more than a 32-bit int
    // holds.
    if (w < 1 || h < 1 || numFilledCells < 1 || static_cast<int64_t>(w) * h < numFilledCells) {
        Log::Error(
            "Invalid grid parameters. Please ensure positive grid sizes and a number of filled cells within grid "
            "bounds.");
        return std::nullopt;
    }
    if (chipPool.empty()) {
        Log::Error("Please provide a non-empty list of colors for cell colors.");
        return std::nullopt;
    }
    ChipGrid grid = MakeChipGrid(gridSize);
    std::vector<std::vector<bool>> visited(static_cast<size_t>(w), std::vector<bool>(static_cast<size_t>(h), false));
    const Vector2Int start{w % 2, h % 2};
    std::vector<Vector2Int> frontier{start};
    visited[static_cast<size_t>(start.x)][static_cast<size_t>(start.y)] = true;
    grid[static_cast<size_t>(start.x)][static_cast<size_t>(start.y)] = GetRandomChip(chipPool);
    if (numFilledCells < 2) return grid;
    int placed = 1;
    while (!frontier.empty()) {
        // Shuffled each round because the loop below takes the first free neighbour; with a fixed
        // order the shapes would lean towards the first offsets. This reorders adjacentOffsets
        // itself, so nothing may rely on its order.
        ArrayAndListExtensions::ShuffleList(adjacentOffsets);
        const int pick = Random::Range(0, static_cast<int>(frontier.size()));
        const Vector2Int f = frontier[static_cast<size_t>(pick)];
        bool grown = false;
        for (const Vector2Int& d : adjacentOffsets) {
            const Vector2Int c = f + d;
            if (!InInGrid(c, gridSize) || visited[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)]) continue;
            frontier.push_back(c);
            // Marked as soon as it is filled, so no cell is filled twice and placed counts
            // distinct cells.
            visited[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)] = true;
            grid[static_cast<size_t>(c.x)][static_cast<size_t>(c.y)] = GetRandomChip(chipPool);
            grown = true;
            if (++placed == numFilledCells) return grid;
            // One new cell per round, then another frontier cell is drawn. This lets the shape
            // branch from different cells instead of first surrounding one.
            break;
        }
        // Visited cells are never freed, so a cell without a free neighbour can never grow again
        // and leaves the frontier for good.
        if (!grown) frontier.erase(frontier.begin() + pick);
    }
    return grid;  // not reached: the visited cells stay connected inside the rectangle
}

// Without a pattern table no grid counts as invalid, and GeneratePiece keeps its first one.
bool ChipSocketManager::IsInvalidChipGrid(const ChipGrid& chipGrid, int chipCount) const {
    const ChipSocketPatternData* patterns = GameManager::Data<ChipSocketPatternData>();
    return patterns && patterns->IsInvalidPattern(chipGrid, chipCount);
}

// Makes a piece but does not store it: adding it to the profile is left to CreatePieces and
// ComposePiece. The id is drawn after the grid has succeeded, so a failure uses up none.
std::shared_ptr<ChipPieceInfo> ChipSocketManager::GeneratePiece(ItemTier rarity) {
    const ChipSocketData* data = SocketData();
    ChipSocketProfile* profile = Profile();
    if (!data || !profile) {
        Log::Error("GeneratePiece: no chip-socket table or profile");
        return nullptr;
    }
    const int n = data->GetChipPerPiece(rarity);
    auto grid = GenerateChipGrid(data->pieceGridSize, n, data->generatePieceChipPool);
    if (!grid) return nullptr;
    // At most five new tries, so six grids in all. If the last is still invalid it is used anyway,
    // which keeps a strict pattern table from blocking the summon.
    for (int attempt = 1; attempt <= 5 && IsInvalidChipGrid(*grid, n); ++attempt) {
        auto again = GenerateChipGrid(data->pieceGridSize, n, data->generatePieceChipPool);
        Log::Warningf("Regenerating chip grid. Attempt {}", attempt);
        if (again) grid = std::move(again);
    }
    auto piece = std::make_shared<ChipPieceInfo>();
    piece->id = profile->GetPieceId();
    piece->isEquipped = false;
    piece->rarity = rarity;
    piece->chips = std::move(*grid);
    PrintPiece(*piece);
    return piece;
}

void ChipSocketManager::PrintPiece(const ChipPieceInfo& pieceInfo) {
    std::string text = "Piece ID: " + std::to_string(pieceInfo.id);
    const int w = static_cast<int>(pieceInfo.chips.size());
    const int h = w > 0 ? static_cast<int>(pieceInfo.chips[0].size()) : 0;
    // The grid is indexed by column and then row with y up, so rows are printed from the highest
    // down to look as they do on the board.
    for (int y = h - 1; y >= 0; --y) {
        text += "\n|";
        for (int x = 0; x < w; ++x)
            text += std::string(EnumName(pieceInfo.chips[static_cast<size_t>(x)][static_cast<size_t>(y)])) + "|";
    }
    Log::Debug(text);
}

// Draws a rarity for each piece and stores what was made. A piece that fails is left out, so the
// result may be shorter than count.
std::vector<std::shared_ptr<ChipPieceInfo>> ChipSocketManager::CreatePieces(int count, bool addSummonCount) {
    std::vector<std::shared_ptr<ChipPieceInfo>> result;
    ChipSocketProfile* profile = Profile();
    const ChipSummonData* summon = GameManager::Data<ChipSummonData>();
    if (!profile) return result;
    // The rates come from the summon count before this batch. All pieces of a six-piece summon
    // thus share the same odds, even if the batch crosses a threshold.
    const std::vector<ChipSummonRate> rates =
        summon ? summon->GetSummonRates(profile->summonCount) : std::vector<ChipSummonRate>{};
    // The randomizer is a member and keeps its list between calls, so the old weights must go
    // before the new rates are entered.
    chipRandomizer.ClearElementList();
    for (const ChipSummonRate& rate : rates)
        chipRandomizer.AddOrUpdateValue(rate.rarity, rate.rate);
    chipRandomizer.AdjustWeight();
    for (int i = 0; i < count; ++i) {
        const ItemTier rarity = chipRandomizer.GetRandom();
        auto piece = GeneratePiece(rarity);
        if (!piece) continue;
        profile->AddPiece(piece);
        result.push_back(std::move(piece));
    }
    // Grows by the number asked for, not by the number made.
    if (addSummonCount) profile->summonCount += count;
    return result;
}

// Trades the given pieces for one new piece a tier above the first. The tiers of the other inputs
// are not compared, so the caller has to choose a matching set.
std::shared_ptr<ChipPieceInfo> ChipSocketManager::ComposePiece(
    const std::vector<std::shared_ptr<ChipPieceInfo>>& pieceInfos) {
    ChipSocketProfile* profile = Profile();
    if (!profile || pieceInfos.empty() || !pieceInfos.front()) return nullptr;
    const int first = static_cast<int>(pieceInfos.front()->rarity);
    // Capped at the top: Legendary inputs give a Legendary piece again instead of a value past the
    // end of the enum.
    const ItemTier target = static_cast<ItemTier>(std::min(first + 1, static_cast<int>(ItemTier::Legendary)));
    auto piece = GeneratePiece(target);
    // The inputs are removed after the new piece exists, so a failure here costs the player
    // nothing.
    if (!piece) return nullptr;
    profile->AddPiece(piece);
    for (const auto& input : pieceInfos) {
        if (input) profile->RemovePiece(*input);
    }
    return piece;
}

// The count is checked before the price is taken, so a refused call costs nothing. The six-piece
// price is a table value of its own, not six times the single one.
std::vector<std::shared_ptr<ChipPieceInfo>> ChipSocketManager::SummonWithChips(int count) {
    const ChipSummonData* summon = GameManager::Data<ChipSummonData>();
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!summon || !player) return {};
    if (count != 1 && count != 6) {
        Log::Errorf("SummonWithChips: {} pieces is no summon (1 or 6)", count);
        return {};
    }
    const int price = count == 1 ? summon->summonX1Price : summon->summonX6Price;
    if (!player->ConsumeChip(BigInteger(price))) return {};
    return CreatePieces(count, true);
}

// With 3 ads a day, counts 0, 1 and 2 allow another and 3 does not.
bool ChipSocketManager::CanSummonByAds() const {
    const ChipSummonData* summon = GameManager::Data<ChipSummonData>();
    const ChipSocketProfile* profile = Profile();
    return summon && profile && profile->todaySummonAdsCount < summon->summonAdsPerDay;
}

// Does not test the daily limit, so CanSummonByAds has to be asked before the ad is shown. The
// piece is made with the current rates but does not advance the summon count.
std::vector<std::shared_ptr<ChipPieceInfo>> ChipSocketManager::SummonAfterAds() {
    ChipSocketProfile* profile = Profile();
    if (!profile) return {};
    ++profile->todaySummonAdsCount;
    return CreatePieces(1, false);
}

// A piece passes when its rarity is in the rarity mask and at least one of its chips is in the
// chip mask. With Red and Green the mask is 5: a Green chip (4) matches, a Yellow one (2) does
// not. A piece without chips never passes, not even with All.
std::vector<std::shared_ptr<ChipPieceInfo>> ChipSocketManager::GetPiecesByFilter(RarityFilter rarityFilter,
                                                                                 ChipFilter chipFilter) const {
    std::vector<std::shared_ptr<ChipPieceInfo>> result;
    const ChipSocketProfile* profile = Profile();
    if (!profile) return result;
    const int rarityMask = static_cast<int>(rarityFilter);
    const int chipMask = static_cast<int>(chipFilter);
    for (const auto& piece : profile->pieceInfos) {
        const int rarityFlag = static_cast<int>(GameExtension::ToRarityFilter(piece->rarity));
        if ((rarityFlag & rarityMask) != rarityFlag) continue;
        bool chipMatch = false;
        for (const auto& column : piece->chips) {
            for (ChipType chip : column) {
                if (chip == ChipType::None) continue;
                const int flag = static_cast<int>(GameExtension::ToChipFilter(chip));
                if ((flag & chipMask) == flag) chipMatch = true;
            }
        }
        if (chipMatch) result.push_back(piece);
    }
    // Highest rarity first, and within a rarity the lower id first, so the list keeps a steady
    // order from call to call.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        if (a->rarity != b->rarity) return a->rarity > b->rarity;
        return a->id < b->id;
    });
    return result;
}

}  // namespace rh
