#pragma once
// The chip-socket boards at run time: the live boards, the placement rule, the bonus totals that the
// bonus calculator reads (the chip-socket source), and the making of pieces (generated shapes, summons,
// compose) with the filtered query of the collection.
//
// Every chip on an unlocked board adds its level's per-chip percent to its colour's stat; a board whose
// every tile is filled adds its level's full-board bonuses too. Locked boards add nothing.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/BigInteger.h"
#include "framework/utils/WeightedRandomizer.h"
#include "station/ChipFilter.h"
#include "station/RarityFilter.h"
#include "station/chips/ChipSocketModel.h"

namespace rh {

class ChipSocketProfile;

class ChipSocketManager {
public:
    ChipSocketManager();
    ChipSocketManager(const ChipSocketManager&) = delete;
    ChipSocketManager& operator=(const ChipSocketManager&) = delete;

    // Live boards for the profile's boards, in order, then the totals. Once the profiles are loaded.
    void Init();
    void UpdateAllBonuses();
    BigInteger GetBonusStats(BonusStatsType bonusStatType) const;
    bool IsFeatureOpened() const;
    // Null (logged) for an index outside the boards.
    SocketBoardRuntimeInfo* GetBoardInfo(int index);
    int BoardCount() const { return static_cast<int>(boardInfos.size()); }

    // Whether every chip of the piece, with its centre cell on `centerCoord`, fits; with the piece's origin.
    std::pair<bool, Vector2Int> CanPlacePieceInBoard(const SocketBoardRuntimeInfo& boardInfo,
                                                     const ChipPieceInfo& piece, Vector2Int centerCoord) const;
    // Callers test first. Takes the colour counts again; the totals are the caller's to recompute.
    void PlacePiece(SocketBoardRuntimeInfo& boardInfo, const std::shared_ptr<ChipPieceInfo>& piece,
                    Vector2Int centerCoord);
    // Frees the piece's tiles; the caller reloads the colour counts.
    void TakeOffPiece(SocketBoardRuntimeInfo& boardInfo, const ChipPiecePlacementFullInfo& placement);

    static Vector2Int GetCoordByDirection(Vector2Int startCoord, SocketTileDirection direction, int k);
    static bool InInGrid(Vector2Int coord, Vector2Int gridSize);

    // ---- making pieces ----
    // A connected random shape of `numFilledCells` chips grown from cell (W mod 2, H mod 2), or none
    // (logged) for bad sizes or an empty pool.
    std::optional<ChipGrid> GenerateChipGrid(Vector2Int gridSize, int numFilledCells,
                                             const std::vector<ChipType>& chipPool);
    static ChipType GetRandomChip(const std::vector<ChipType>& chipPool);
    bool IsInvalidChipGrid(const ChipGrid& chipGrid, int chipCount) const;
    // A new piece of that rarity (not yet in the collection), or null when it cannot be made.
    std::shared_ptr<ChipPieceInfo> GeneratePiece(ItemTier rarity);
    static void PrintPiece(const ChipPieceInfo& pieceInfo);
    // `count` new pieces, added to the collection; rarities drawn from the milestone reached before.
    std::vector<std::shared_ptr<ChipPieceInfo>> CreatePieces(int count, bool addSummonCount);
    // One piece of the next rarity (Legendary stays) in place of the inputs; null (inputs kept) on failure.
    std::shared_ptr<ChipPieceInfo> ComposePiece(const std::vector<std::shared_ptr<ChipPieceInfo>>& pieceInfos);
    // The summons of the summon screen. Paid: one piece for summonX1Price chips or six for summonX6Price
    // (any other count is refused), the chips taken first (short, the wallet's tooltip shows and nothing
    // else happens); both count towards the milestones.
    std::vector<std::shared_ptr<ChipPieceInfo>> SummonWithChips(int count);
    // Advertisement: allowed while today's count is below summonAdsPerDay; after the advertisement completed,
    // the day's count grows, then one piece is made (not counted towards the milestones).
    bool CanSummonByAds() const;
    std::vector<std::shared_ptr<ChipPieceInfo>> SummonAfterAds();
    // Pieces of the collection inside both filters, highest rarity first, then ascending id.
    std::vector<std::shared_ptr<ChipPieceInfo>> GetPiecesByFilter(RarityFilter rarityFilter,
                                                                  ChipFilter chipFilter) const;

    std::vector<SocketBoardRuntimeInfo> boardInfos;
    WeightedRandomizer<ItemTier> chipRandomizer{5};
    std::vector<Vector2Int> adjacentOffsets{{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    std::map<BonusStatsType, int> allBoardFullBonusDict;
    std::map<ChipType, BoardChipDetail> allBoardChipBonusDict;
    std::vector<ChipType> chipBonusOrder;  // the order in which allBoardChipBonusDict was filled
    std::map<BonusStatsType, BigInteger> statBonusDict;

private:
    void CalculateAllBoardFullBonuses();
    void CalculateTotalChipBonuses();
    void CalculateAllBonus();
};

}  // namespace rh
