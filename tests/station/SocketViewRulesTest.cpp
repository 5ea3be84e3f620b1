// The chip-socket screens' rules that need no drawn screen: where a dragged piece lands, the widget and
// summon texts, the collection's pages and filter options, connectors and strip overlays.
#include <gtest/gtest.h>

#include <memory>

#include "station/chips/SocketViewRules.h"
#include "station/hub/TrainStation.h"

namespace rh {
namespace {

namespace sv = socket_view;

// Feeds plain numbers and strings into the socket_view functions and compares the results, so no
// widget or scene is needed. Most tests walk a small table of cases. The connector test instead
// fills in a board by hand and compares the whole list, so the order of the connectors matters
// too. Geometry is in board units with y pointing up, and cells count from the lower-left tile.
TEST(SocketViewRulesTest, ADraggedPieceLandsOnTheNearestCellAndHalvesGoToTheEvenCell) {
    // Tiles of 100 with tile (0, 0) centred at (50, 50) from the board's lower-left corner.
    struct Case {
        Vector2 point;
        Vector2Int cell;
    } cases[] = {
        {{50, 50}, {0, 0}},    {{149, 151}, {1, 1}}, {{200, 50}, {2, 0}},  // 1.5 -> 2
        {{300, 50}, {2, 0}},                                               // 2.5 -> 2
        {{400, 450}, {4, 4}},                                              // 3.5 -> 4, 4.0
        {{0, 50}, {0, 0}},                                                 // -0.5 -> 0
        {{-100, 50}, {-2, 0}},  // -1.5 -> -2: outside, refused by the fit test
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sv::CandidateCell(c.point, {50, 50}, {100, 100}), c.cell) << c.point.x << "," << c.point.y;
    }
    // The offset is that of the first tile's centre from the board's centre: with 5 tiles of 100,
    // (5 - 1) / 2 x 100 = 200 to the left and 200 down.
    EXPECT_EQ(sv::FirstTileOffset({5, 5}, {100, 100}), (Vector2{-200, -200})) << "tiles centred on the board";
}

TEST(SocketViewRulesTest, WidgetAndSummonTexts) {
    EXPECT_EQ(sv::FullBoardBonusText(BonusStatsType::Attack, true, 5), "Total Attack <color=green>+5%</color>");
    EXPECT_EQ(sv::FullBoardBonusText(BonusStatsType::GoldBonus, false, 0), "Total GoldBonus <color=grey>+0%</color>");
    EXPECT_EQ(sv::ChipBonusText(false, 3), "<color=grey>+3%</color>");
    EXPECT_EQ(sv::AdsSummonText(3, 1), "2 / 3");
    // Three allowed less five used would be -2, so the remainder is held at 0.
    EXPECT_EQ(sv::AdsSummonText(3, 5), "0 / 3") << "never a negative count";
    EXPECT_EQ(sv::ChipAmountText(BigInteger(9998)), "9998");
    // This pins only where the short form starts, not how it is spelled.
    EXPECT_NE(sv::ChipAmountText(BigInteger(9999)), "9999") << "short form from 9999 up";
    EXPECT_EQ(StationRefillText(125), "02:05");
    EXPECT_EQ(StationRefillText(0), "00:00");
}

TEST(SocketViewRulesTest, PagesOfTheCollection) {
    struct Case {
        int pieces, pages;
    } cases[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {17, 3}};
    // Pages are rounded up: 9 pieces at 8 a page need a second page, and no pieces give no page at
    // all.
    for (const Case& c : cases)
        EXPECT_EQ(sv::PageCount(c.pieces, 8), c.pages) << c.pieces;
    EXPECT_EQ(sv::PageText(0, 0), "0/0");
    // The page index counts from 0 but is shown from 1, while an empty collection reads 0/0 and
    // not 1/0.
    EXPECT_EQ(sv::PageText(1, 2), "2/2");
}

TEST(SocketViewRulesTest, FilterOptionsMapBothWaysAndAnythingElseIsAll) {
    for (int option = 0; option < 5; ++option)
        EXPECT_EQ(sv::ChipFilterToInt(sv::ChipFilterFromOption(option)), option);
    for (int option = 0; option < 6; ++option)
        EXPECT_EQ(sv::RarityFilterToInt(sv::RarityFilterFromOption(option)), option);
    EXPECT_EQ(sv::ChipFilterFromOption(-1), ChipFilter::All);
    EXPECT_EQ(sv::ChipFilterFromOption(9), ChipFilter::All);
    EXPECT_EQ(sv::RarityFilterFromOption(7), RarityFilter::All);
    EXPECT_EQ(sv::ChipFilterFromOption(3), ChipFilter::Purple) << "blue has no option of its own";
    EXPECT_EQ(sv::RarityFlag(ItemTier::Epic), RarityFilter::Epic);
    EXPECT_EQ(sv::RarityFlag(ItemTier::Common), RarityFilter::Common);
}

// The flag in a connector is true for a link to the right and false for a link upward. Cells (1,
// 1) and (2, 1) touch but differ in piece id, so they stay apart. Unset neighbours such as (0, 1)
// and (0, 2) must give no connector either.
TEST(SocketViewRulesTest, ConnectorsJoinOnlyNeighbouringCellsOfOnePiece) {
    SocketBoardRuntimeInfo board(std::make_shared<SocketBoardInfo>(), {3, 3});
    board.Tile({0, 0}).pieceId = 1;  // piece 1: (0,0)-(1,0) across, (1,0)-(1,1) up
    board.Tile({1, 0}).pieceId = 1;
    board.Tile({1, 1}).pieceId = 1;
    board.Tile({2, 1}).pieceId = 2;  // piece 2 beside piece 1: no connector between them
    board.Tile({2, 2}).pieceId = 2;
    const std::vector<sv::Connector> expected{{{0, 0}, true}, {{1, 0}, false}, {{2, 1}, false}};
    EXPECT_EQ(sv::Connectors(board), expected);
}

TEST(SocketViewRulesTest, StripOverlaysStretchAlongTheirDirection) {
    const Vector2 first{-200, -200};
    const Vector2 tile{100, 100};
    struct Case {
        SocketTileAdsLockData strip;
        Vector2 centre, size;
    } cases[] = {
        {{{0, 4}, SocketTileDirection::Right, 5}, {0, 200}, {500, 100}},
        {{{4, 0}, SocketTileDirection::Left, 3}, {100, -200}, {300, 100}},
        {{{0, 0}, SocketTileDirection::Top, 2}, {-200, -150}, {100, 200}},
        {{{1, 4}, SocketTileDirection::Bottom, 5}, {-100, 0}, {100, 500}},
    };
    // The strip's cell is its starting end, so the centre lies (length - 1) / 2 tiles further
    // along: Left from (4, 0) over 3 tiles starts at x = 200 and is centred at 100. The size stays
    // positive in every direction.
    for (const Case& c : cases) {
        const sv::StripRect r = sv::StripOverlay(c.strip, first, tile);
        EXPECT_EQ(r.centre, c.centre) << static_cast<int>(c.strip.direction);
        EXPECT_EQ(r.size, c.size) << static_cast<int>(c.strip.direction);
    }
}

}  // namespace
}  // namespace rh
