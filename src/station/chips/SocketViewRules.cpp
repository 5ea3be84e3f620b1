/*
 * Stateless helpers turn board geometry, counts and filter options into cells, rectangles and
 * display strings. FirstTileOffset places tile (0, 0) relative to the board's origin, and
 * StripOverlay builds on such a point to cover a run of tiles. CandidateCell goes the other way,
 * from a point to a cell; its point and first-tile centre must share one frame, the lower-left
 * corner. The filter conversions form pairs whose numbers must agree in both directions.
 */
#include "station/chips/SocketViewRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/utils/EnumNames.h"
#include "framework/utils/NumberConverter.h"

namespace rh::socket_view {

namespace {

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(float v) {
    // Floor, unlike a plain cast, keeps the fraction in [0, 1) for negative input too: -1.5 gives
    // floor -2 and fraction 0.5, and since -2 is even it stays -2.
    const double floor = std::floor(static_cast<double>(v));
    const double frac = static_cast<double>(v) - floor;
    int result = static_cast<int>(floor);
    if (frac > 0.5 || (frac == 0.5 && (result % 2 != 0))) ++result;
    return result;
}

const char* ColourWord(bool green) {
    return green ? "green" : "grey";
}

}  // namespace

// The cell is not limited to the board, so a point outside gives a negative or too large
// coordinate that the caller must check. With tiles 120 wide and the first centre at 60, x = 290
// gives 230 / 120 = 1.92, cell 2. A zero tile size yields 0 instead of a division by zero.
Vector2Int CandidateCell(Vector2 fromLowerLeft, Vector2 firstTileCentre, Vector2 tileSize) {
    const Vector2 d = fromLowerLeft - firstTileCentre;
    const float x = tileSize.x != 0 ? d.x / tileSize.x : 0.0f;
    const float y = tileSize.y != 0 ? d.y / tileSize.y : 0.0f;
    return {RoundHalfToEven(x), RoundHalfToEven(y)};
}

// Half a tile minus half the board: 5 tiles of 120 give 60 - 300 = -240, so the centres run from
// -240 to 240 around the origin.
Vector2 FirstTileOffset(Vector2Int boardSize, Vector2 tileSize) {
    return {tileSize.x / 2 - static_cast<float>(boardSize.x) * tileSize.x / 2,
            tileSize.y / 2 - static_cast<float>(boardSize.y) * tileSize.y / 2};
}

std::string FullBoardBonusText(BonusStatsType stat, bool green, int value) {
    return fmt::format("Total {} <color={}>+{}%</color>", EnumToString(stat), ColourWord(green), value);
}

std::string ChipBonusText(bool green, int bonus) {
    return fmt::format("<color={}>+{}%</color>", ColourWord(green), bonus);
}

std::string ChipAmountText(const BigInteger& chips) {
    if (chips < BigInteger(9999)) return chips.ToString();
    return NumberConverter::ToStringN0(chips, NumberLengthType::Short);
}

// Only the remaining count is clamped: 3 per day with 5 used reads "0 / 3".
std::string AdsSummonText(int adsPerDay, int usedToday) {
    return fmt::format("{} / {}", std::max(0, adsPerDay - usedToday), adsPerDay);
}

// The index counts from zero, the text from one: index 0 of 3 pages reads "1/3".
std::string PageText(int pageIndex, int totalPages) {
    if (totalPages <= 0) return "0/0";
    return fmt::format("{}/{}", pageIndex + 1, totalPages);
}

// Adding perPage - 1 rounds the division up: 17 pieces at 8 per page give 24 / 8 = 3 pages, while
// 16 give 23 / 8 = 2. The guard also prevents division by zero.
int PageCount(int pieceCount, int perPage) {
    if (perPage <= 0 || pieceCount <= 0) return 0;
    return (pieceCount + perPage - 1) / perPage;
}

ChipFilter ChipFilterFromOption(int option) {
    switch (option) {
        case 0:
            return ChipFilter::Red;
        case 1:
            return ChipFilter::Yellow;
        case 2:
            return ChipFilter::Green;
        case 3:
            return ChipFilter::Purple;
        default:
            return ChipFilter::All;
    }
}

RarityFilter RarityFilterFromOption(int option) {
    switch (option) {
        case 0:
            return RarityFilter::Common;
        case 1:
            return RarityFilter::Uncommon;
        case 2:
            return RarityFilter::Rare;
        case 3:
            return RarityFilter::Epic;
        case 4:
            return RarityFilter::Legendary;
        default:
            return RarityFilter::All;
    }
}

// Inverse of ChipFilterFromOption; a change to the option order must be made in both. Any value
// that is not one of the four single colours selects option 4.
int ChipFilterToInt(ChipFilter filter) {
    switch (filter) {
        case ChipFilter::Red:
            return 0;
        case ChipFilter::Yellow:
            return 1;
        case ChipFilter::Green:
            return 2;
        case ChipFilter::Purple:
            return 3;
        default:
            return 4;
    }
}

int RarityFilterToInt(RarityFilter filter) {
    switch (filter) {
        case RarityFilter::Common:
            return 0;
        case RarityFilter::Uncommon:
            return 1;
        case RarityFilter::Rare:
            return 2;
        case RarityFilter::Epic:
            return 3;
        case RarityFilter::Legendary:
            return 4;
        default:
            return 5;
    }
}

// An out-of-range tier is clamped to the nearest end, so the shift yields a single bit: tier 3
// gives 8. The cast relies on RarityFilter numbering its rarities by the same bits.
RarityFilter RarityFlag(ItemTier rarity) {
    const int tier = std::clamp(static_cast<int>(rarity), 0, 4);
    return static_cast<RarityFilter>(1 << tier);
}

// Each cell looks only right and up, so a touching pair is reported once, from its left or lower
// cell. A piece on (0,0), (1,0) and (1,1) gives a turned connector at (0,0) and an unturned one at
// (1,0).
std::vector<Connector> Connectors(const SocketBoardRuntimeInfo& board) {
    std::vector<Connector> result;
    const int w = static_cast<int>(board.grid.size());
    for (int x = 0; x < w; ++x) {
        const int h = static_cast<int>(board.grid[static_cast<size_t>(x)].size());
        for (int y = 0; y < h; ++y) {
            const int id = board.Tile({x, y}).pieceId;
            // A negative id marks a cell without a piece; without this skip, neighbouring empty
            // cells would match each other.
            if (id < 0) continue;
            // Columns may differ in height, so the right neighbour's own column is measured before
            // its tile is read.
            if (x + 1 < w && y < static_cast<int>(board.grid[static_cast<size_t>(x + 1)].size()) &&
                board.Tile({x + 1, y}).pieceId == id)
                result.push_back({{x, y}, true});
            if (y + 1 < h && board.Tile({x, y + 1}).pieceId == id) result.push_back({{x, y}, false});
        }
    }
    return result;
}

StripRect StripOverlay(const SocketTileAdsLockData& strip, Vector2 firstTile, Vector2 tileSize) {
    StripRect r{{firstTile.x + static_cast<float>(strip.startTile.x) * tileSize.x,
                 firstTile.y + static_cast<float>(strip.startTile.y) * tileSize.y},
                tileSize};
    // Tiles beyond the start tile; a count below 1 is treated as a single tile.
    const float more = static_cast<float>(std::max(strip.count, 1) - 1);
    const float count = more + 1;
    switch (strip.direction) {
        case SocketTileDirection::Left:
            // The rectangle starts on the start tile, so it must shift by half the added length to
            // keep that end fixed. Three tiles of 120 make it 360 long with the centre moved by
            // 120.
            r.centre.x -= tileSize.x * more / 2;
            r.size.x = tileSize.x * count;
            break;
        case SocketTileDirection::Right:
            r.centre.x += tileSize.x * more / 2;
            r.size.x = tileSize.x * count;
            break;
        case SocketTileDirection::Top:
            r.centre.y += tileSize.y * more / 2;
            r.size.y = tileSize.y * count;
            break;
        case SocketTileDirection::Bottom:
            r.centre.y -= tileSize.y * more / 2;
            r.size.y = tileSize.y * count;
            break;
    }
    return r;
}

}  // namespace rh::socket_view
