#pragma once
// The rules of the chip-socket screens that do not depend on a drawn screen: where a dragged piece lands,
// the texts of the bonus widgets, the summon screen and the collection's pages, the filter options, the
// connectors between the cells of one piece and the overlays of the advertisement-locked strips.
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"
#include "progression/BonusStatsType.h"
#include "station/ChipFilter.h"
#include "station/RarityFilter.h"
#include "station/chips/ChipSocketModel.h"

namespace rh::socket_view {

// (-1, -1): no cell is previewed.
inline constexpr Vector2Int NO_CELL{-1, -1};

// The cell under a point of the board (measured from the board's lower-left corner): the offset from the
// centre of tile (0, 0) in tiles, each axis rounded to the nearest integer, halves to the even neighbour.
Vector2Int CandidateCell(Vector2 fromLowerLeft, Vector2 firstTileCentre, Vector2 tileSize);

// The centre of tile (0, 0) relative to the board's own origin, so that the tiles are centred on it.
Vector2 FirstTileOffset(Vector2Int boardSize, Vector2 tileSize);

// "Total Attack <color=green>+5%</color>"
std::string FullBoardBonusText(BonusStatsType stat, bool green, int value);
// "<color=green>+5%</color>"
std::string ChipBonusText(bool green, int bonus);
// The chip balance: in full below 9999, in the short form from 9999 up.
std::string ChipAmountText(const BigInteger& chips);
// "left / per day"; never a negative count.
std::string AdsSummonText(int adsPerDay, int usedToday);
// "page / pages", "0/0" without pages.
std::string PageText(int pageIndex, int totalPages);
int PageCount(int pieceCount, int perPage);

// The options of the two filter pickers: colours Red, Yellow, Green, Purple, All (4); rarities Common to
// Legendary, All (5). An option outside the list means All.
ChipFilter ChipFilterFromOption(int option);
RarityFilter RarityFilterFromOption(int option);
int ChipFilterToInt(ChipFilter filter);
int RarityFilterToInt(RarityFilter filter);
RarityFilter RarityFlag(ItemTier rarity);

// A connector between cell `cell` and its right neighbour (turned a quarter) or its upper neighbour (not).
struct Connector {
    Vector2Int cell;
    bool turned = false;
    friend bool operator==(const Connector&, const Connector&) = default;
};
std::vector<Connector> Connectors(const SocketBoardRuntimeInfo& board);

// Where the overlay of a strip lies on the board (centre relative to the board's origin, size).
struct StripRect {
    Vector2 centre;
    Vector2 size;
};
StripRect StripOverlay(const SocketTileAdsLockData& strip, Vector2 firstTile, Vector2 tileSize);

// The cell of a piece's chip image k in a grid `pieceWidth` wide.
inline Vector2Int PieceCellOfImage(int k, int pieceWidth) {
    return {k % pieceWidth, k / pieceWidth};
}

}  // namespace rh::socket_view
