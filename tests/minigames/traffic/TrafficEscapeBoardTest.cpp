/*
 * Checks the traffic puzzle from its table rows to a wagon driving off. Table rows feed the reward
 * formula, the playability check and board generation, which lays rails, notes their crossings,
 * lists the rail ends as weighted start candidates and then places wagons. Generated boards are
 * checked by properties that hold for many seeds; hand-laid boards, built with the same steps
 * called one by one, pin down exact routes. Random is seeded before each generation so that a
 * failure can be repeated. The remaining tests cover the static helpers for arrows, smooth courses
 * and bumps, which need no board.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "minigames/traffic/TrafficEscapeBoard.h"
#include "minigames/traffic/TrafficEscapeData.h"

namespace rh {
namespace {

using TD = TE_TurningDirection;

// Rail counts are fixed because minimum and maximum get the same value, while the gaps stay
// ranges; giving equal gap limits as well makes the rail layout exact. The weights come in the
// order straight, left, right, U-turn left, U-turn right. Passing 0 wagons leaves a board with
// rails only.
RawTrafficEscape Row(int rows, int rowGapMin, int rowGapMax, int cols, int colGapMin, int colGapMax,
                     std::array<int, 5> weights, int wagons = 12, int run = 30, int emptySlot = 2) {
    RawTrafficEscape r{};
    r.Level = 1;
    r.MinRow = r.MaxRow = rows;
    r.MinRowDistance = rowGapMin;
    r.MaxRowDistance = rowGapMax;
    r.MinColumn = r.MaxColumn = cols;
    r.MinColumnDistance = colGapMin;
    r.MaxColumnDistance = colGapMax;
    r.GoStraightRate = weights[0];
    r.TurnLeftRate = weights[1];
    r.TurnRightRate = weights[2];
    r.UTurnLeftRate = weights[3];
    r.UTurnRightRate = weights[4];
    r.MaxWagonInMap = wagons;
    r.MaxRunDistance = run;
    r.MaxEmptySlot = emptySlot;
    r.BaseReward = 100;
    return r;
}

// The two cells must be direct neighbours, so a diagonal pair (1 + 1 = 2) or a doubled cell (0)
// fails at once. Neighbours share their row or their column, which is why comparing the rail with
// the first cell alone is enough.
bool OnOneRail(const TrafficEscapeBoard& b, const TE_WagonInfo& w) {
    const TE_Cell a = w.GridPosition[0], c = w.GridPosition[1];
    const int dr = std::abs(a.row - c.row), dc = std::abs(a.col - c.col);
    if (dr + dc != 1) return false;
    const bool horizontal = dr == 0;
    for (const TE_Railway& rail : b.SpawnedRailways()) {
        if (rail.IsHorizontal == horizontal && rail.RailwayIndex == (horizontal ? a.row : a.col)) return true;
    }
    return false;
}

TEST(TrafficEscapeData, RewardAddsTruncatedIncrementsThenBonus) {
    TrafficEscapeData data;
    RawTrafficEscape r0{}, r1{};
    r0.BaseReward = 100;
    r0.RewardIncreaseByLevel = 2.7f;
    r1.BaseReward = 300;
    r1.RewardIncreaseByLevel = 2.7f;
    data.rawData.rawTrafficEscapes = {r0, r1};
    struct Case {
        int level, bonus;
        long expected;
    };
    // Each row up to and including the level adds its increment cut to a whole number, so 2.7
    // counts as 2. Level 1 gives 100 + 2 + 2 = 104, and a bonus of 150 percent makes that 156.
    // Summing before cutting would give 105.
    for (const Case c : {Case{1, 100, 104}, Case{1, 150, 156}, Case{0, 100, 102},
                         // level 2 uses row 1's base; rows 2 and beyond read the last row
                         Case{2, 100, 306}, Case{5, 100, 300 + 6 * 2}}) {
        EXPECT_EQ(data.CalculateRewardAtLevel(c.level, c.bonus), BigInteger(c.expected))
            << "level " << c.level << " bonus " << c.bonus;
    }
    // The row index is clamped at both ends: 9 reads the last row and -3 the first.
    EXPECT_EQ(data.GetTrafficEscapeLevelData(9).BaseReward, 300);
    EXPECT_EQ(data.GetTrafficEscapeLevelData(-3).BaseReward, 100);
}

TEST(TrafficEscapeData, RowsThatCannotBeLaidAreRejected) {
    const RawTrafficEscape good = Row(2, 1, 4, 2, 1, 3, {1, 1, 1, 1, 1});
    EXPECT_TRUE(TrafficEscapeData::IsPlayable(good));
    // Every bad row is the good one with a single aspect spoilt, so a rejection can only come from
    // that aspect. A gap of 17 would put the first rail on row 17, past the last row 16, and a
    // column gap of 9 would put it past column 8.
    RawTrafficEscape rowBeyond = good;
    rowBeyond.MaxRowDistance = 17;
    RawTrafficEscape colBeyond = good;
    colBeyond.MaxColumnDistance = 9;
    RawTrafficEscape inverted = good;
    inverted.MinRow = 3;
    inverted.MaxRow = 1;
    RawTrafficEscape negativeWeight = good;
    negativeWeight.TurnLeftRate = -1;
    RawTrafficEscape noAttempts = good;
    noAttempts.MaxWagonInMap = 0;
    RawTrafficEscape noSteps = good;
    noSteps.MaxRunDistance = 0;
    for (const RawTrafficEscape& bad : {rowBeyond, colBeyond, inverted, negativeWeight, noAttempts, noSteps}) {
        std::string why;
        EXPECT_FALSE(TrafficEscapeData::IsPlayable(bad, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(TrafficEscapeBoard, OneRailEachWayGivesFourCandidatesAndOneCrossroad) {
    Random::InitState(7);
    TrafficEscapeBoard b;
    // Equal gap limits leave nothing to chance: five empty rows put the rail on row 5, three empty
    // columns put the other on column 3. With no wagons asked for, the candidates keep their
    // initial state.
    b.Generate(Row(1, 5, 5, 1, 3, 3, {1, 0, 0, 0, 0}, 0));
    ASSERT_EQ(b.SpawnedRailways().size(), 2u);
    EXPECT_TRUE(b.SpawnedRailways()[0].IsHorizontal);
    EXPECT_EQ(b.SpawnedRailways()[0].RailwayIndex, 5);
    EXPECT_FALSE(b.SpawnedRailways()[1].IsHorizontal);
    EXPECT_EQ(b.SpawnedRailways()[1].RailwayIndex, 3);
    EXPECT_EQ(b.CrossroadGridPos(), (std::set<TE_Cell>{{5, 3}}));
    const auto& candidates = b.StartCandidates().ElementList();
    ASSERT_EQ(candidates.size(), 4u);
    // A candidate is an end cell of a rail with the direction leading inward from it. The order,
    // row rail before column rail and low end before high end, is part of what is checked.
    EXPECT_EQ(candidates[0].Value, (TE_StartCandidate{{5, 0}, {0, 1}}));
    EXPECT_EQ(candidates[1].Value, (TE_StartCandidate{{5, 8}, {0, -1}}));
    EXPECT_EQ(candidates[2].Value, (TE_StartCandidate{{0, 3}, {1, 0}}));
    EXPECT_EQ(candidates[3].Value, (TE_StartCandidate{{16, 3}, {-1, 0}}));
    // A crossing cell refers to the column rail.
    EXPECT_EQ(b.RailAt({5, 3}), 1);
    EXPECT_EQ(b.RailAt({5, 2}), 0);
}

TEST(TrafficEscapeBoard, RailsFollowTheGapsAndStopAtTheEdge) {
    Random::InitState(3);
    TrafficEscapeBoard b;
    // Gaps of exactly 4: rows 4, 9, 14 (19 is off the board); columns 4 (9 is off).
    b.Generate(Row(10, 4, 4, 10, 4, 4, {1, 0, 0, 0, 0}, 0));
    std::vector<int> rows, cols;
    for (const auto& r : b.SpawnedRailways())
        (r.IsHorizontal ? rows : cols).push_back(r.RailwayIndex);
    EXPECT_EQ(rows, (std::vector<int>{4, 9, 14}));
    EXPECT_EQ(cols, (std::vector<int>{4}));
    // At least one rail each way even when none is asked for.
    b.Generate(Row(0, 2, 2, 0, 2, 2, {1, 0, 0, 0, 0}, 0));
    // The board still held four rails from the generation above, so a count of 2 also shows that
    // Generate starts afresh.
    EXPECT_EQ(b.SpawnedRailways().size(), 2u);
}

// Many seeds and turn mixes: wagons never overlap, stand on one rail, and the board always clears when they
// leave in the reverse order of placement.
TEST(TrafficEscapeBoard, GeneratedBoardsAreSoundAndClearInReverseOrder) {
    const std::array<std::array<int, 5>, 4> mixes{{{1, 0, 0, 0, 0}, {2, 1, 1, 1, 1}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 1}}};
    int boardsWithTurns = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        for (const auto& mix : mixes) {
            Random::InitState(seed);
            TrafficEscapeBoard b;
            // Reseeding for each mix gives all four the same random sequence, so seed and mix
            // together identify one of the 240 boards.
            b.Generate(Row(4, 1, 4, 3, 1, 3, mix, 20, 25, 3));
            const auto& wagons = b.SpawnedWagons();
            for (size_t i = 0; i < wagons.size(); ++i) {
                const TE_WagonInfo& w = wagons[i];
                ASSERT_TRUE(OnOneRail(b, w)) << "seed " << seed;
                for (TE_Cell c : w.GridPosition) {
                    ASSERT_FALSE(b.IsCellOutOfBound(c));
                    // A cell names one wagon only. If two wagons claimed the same cell, the lookup
                    // would return the wrong index for one of them.
                    ASSERT_EQ(b.WagonAt(c), static_cast<int>(i)) << "cells shared, seed " << seed;
                }
                // GridPosition[0] is the tail: one step in the driving direction must reach the
                // head.
                ASSERT_EQ(w.GridPosition[0] + w.InitialMovingDirection, w.HeadGridPosition);
                // Only the first mix meets this condition; with every turning weight at 0, no
                // wagon may carry an arrow.
                if (mix[0] == 1 && mix[1] == 0) ASSERT_EQ(w.TurningDirection, TD::Straight);
                // Counted per wagon over all boards. Without the final check on it, the test would
                // also pass if generation never produced a turn.
                if (w.TurningDirection != TD::Straight) ++boardsWithTurns;
            }
            for (int i = static_cast<int>(wagons.size()) - 1; i >= 0; --i) {
                // Wagon i leaves when only wagons 0 to i - 1 remain, the ones that stood there
                // when it was placed. A wagon that drives off frees its cells, which the next one
                // may need.
                ASSERT_TRUE(b.TryMovingWagon(i).free) << "seed " << seed << " wagon " << i;
            }
            EXPECT_EQ(b.RemainingWagonCount(), 0);
        }
    }
    EXPECT_GT(boardsWithTurns, 0);
}

TEST(TrafficEscapeBoard, StraightWagonsFaceTheirRailEnd) {
    Random::InitState(11);
    TrafficEscapeBoard b;
    b.Generate(Row(3, 2, 4, 2, 1, 3, {1, 0, 0, 0, 0}, 15));
    ASSERT_FALSE(b.SpawnedWagons().empty());
    for (const TE_WagonInfo& w : b.SpawnedWagons()) {
        // Driving off goes straight back out through the start cell.
        const TE_Cell toStart = w.StartGridPosition - w.HeadGridPosition;
        const TE_Cell d = w.InitialMovingDirection;
        // The cross product of 0 puts the start cell on the wagon's line, and the dot product of
        // at least 0 puts it ahead of or under the head. Facing (0, 1) with the head on (4, 5) and
        // the start on (4, 8), the difference (0, 3) gives 0 and 3.
        EXPECT_TRUE(toStart.row * d.col - toStart.col * d.row == 0 && toStart.row * d.row + toStart.col * d.col >= 0);
    }
}

TEST(TrafficEscapeBoard, CandidateBlockedAtItsEndIsNeverDrawnAgain) {
    Random::InitState(5);
    TrafficEscapeBoard b;
    // The steps are called singly here because a wagon has to stand on the board before
    // GenerateWagons runs. The rails come first, since the start candidates and crossings are
    // taken from them.
    b.SetCurrentLevelData(Row(1, 4, 4, 1, 4, 4, {1, 0, 0, 0, 0}, 100, 20, 1));
    b.AddRail(true, 4);
    b.AddRail(false, 4);
    b.FillRandomizerWagonStartPosition();
    b.FillCrossroadPoint();
    // A wagon on the left rail end blocks the candidate (4, 0) on its first cell.
    b.AddWagon(TD::Straight, {0, -1}, {4, 0}, {TE_Cell{4, 1}, TE_Cell{4, 0}});
    b.GenerateWagons();
    const auto* left = b.StartCandidates().TryGetValue({{4, 0}, {0, 1}});
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Weight, 0);
    // With 100 attempts every candidate ends disabled and later attempts are skipped.
    EXPECT_EQ(b.StartCandidates().TotalWeight(), 0);
    // Index 0 is the wagon placed by hand, whose start cell is (4, 0) itself, so the check begins
    // with the generated ones.
    for (size_t i = 1; i < b.SpawnedWagons().size(); ++i)
        EXPECT_NE(b.SpawnedWagons()[i].StartGridPosition, (TE_Cell{4, 0}));
}

TEST(TrafficEscapeBoard, TurnsOfAWalkMirrorIntoTheArrow) {
    // Cells and directions are the same dummy values in every step, so the result can depend on
    // the turns alone.
    auto walk = [](std::vector<TD> turns) {
        std::vector<TE_WagonBacktracking> w;
        for (TD t : turns)
            w.push_back({{0, 0}, {0, 1}, t});
        return w;
    };
    struct Case {
        std::vector<TD> turns;
        TD expected;
    };
    // The walk runs from the rail end inward and the wagon drives it backwards, so a right turn in
    // the walk is a left turn on the way out. Two equal turns make a U-turn, even with a straight
    // step between them.
    for (const Case& c : {Case{{TD::Straight, TD::Straight}, TD::Straight}, Case{{TD::Straight, TD::Right}, TD::Left},
                          Case{{TD::Right, TD::Right}, TD::UTurnLeft}, Case{{TD::Left}, TD::Right},
                          Case{{TD::Left, TD::Straight, TD::Left}, TD::UTurnRight}}) {
        EXPECT_EQ(TrafficEscapeBoard::DetermineWagonFinalDirection(walk(c.turns)), c.expected);
    }
}

// Hand-laid boards for the route rules.
class TrafficEscapeRouteTest : public ::testing::Test {
protected:
    // Two row rails and two column rails cross at (4, 2), (4, 6), (10, 2) and (10, 6). The
    // crossings must be filled in after the last rail, as wagons turn only there.
    void SetUp() override {
        b.AddRail(true, 4);
        b.AddRail(true, 10);
        b.AddRail(false, 2);
        b.AddRail(false, 6);
        b.FillCrossroadPoint();
    }
    TrafficEscapeBoard b;
};

TEST_F(TrafficEscapeRouteTest, StraightWagonAtTheEdgeLeavesAtOnce) {
    const int w = b.AddWagon(TD::Straight, {0, 1}, {4, 8}, {TE_Cell{4, 7}, TE_Cell{4, 8}});
    const TE_Route r = b.TryMovingWagon(w);
    ASSERT_TRUE(r.free);
    // The route begins with the head cell and ends with the first cell off the board, here column
    // 9.
    EXPECT_EQ(r.cells, (std::vector<TE_Cell>{{4, 8}, {4, 9}}));
    ASSERT_EQ(r.waypoints.size(), 3u);
    EXPECT_EQ(r.waypoints[0], b.CalculateWorldPositionBasedOnGridPos({4, 8}));
    EXPECT_EQ(r.waypoints[0], (Vector3{8, 0, 8}));
    // The drive continues ten columns beyond that cell, so the last waypoint lies well outside the
    // board.
    EXPECT_EQ(r.waypoints[2], b.CalculateWorldPositionBasedOnGridPos({4, 19}));
    EXPECT_EQ(b.WagonAt({4, 7}), -1);
    EXPECT_EQ(b.WagonAt({4, 8}), -1);
}

TEST_F(TrafficEscapeRouteTest, UTurnTakesBothTurnsAtTheNextCrossroads) {
    const int w = b.AddWagon(TD::UTurnLeft, {0, -1}, {10, 8}, {TE_Cell{10, 8}, TE_Cell{10, 7}});
    // FindRoute only computes the route and leaves the wagon standing. The second wagon is added
    // afterwards because its cells (16, 6) and (15, 6) would block this route down column 6.
    const TE_Route r = b.FindRoute(w);
    ASSERT_TRUE(r.free);
    // Left of (0,-1) is (1,0): at (10,6) it turns down and leaves at the bottom; only one crossroad is met.
    EXPECT_EQ(r.cells[1], (TE_Cell{10, 6}));
    EXPECT_EQ(r.cells[2], (TE_Cell{11, 6}));
    EXPECT_EQ(r.cells.back(), (TE_Cell{17, 6}));

    // Heading up column 6 from row 16: left of (-1,0) is (0,-1): at (10,6) it turns left, at (10,2) left again
    // (down), and leaves at the bottom of column 2.
    const int u = b.AddWagon(TD::UTurnLeft, {-1, 0}, {16, 6}, {TE_Cell{16, 6}, TE_Cell{15, 6}});
    const TE_Route ru = b.FindRoute(u);
    ASSERT_TRUE(ru.free);
    // Index 0 is the head on row 15, so row 10 is reached at index 5. Four more cells lead to
    // column 2 at index 9.
    EXPECT_EQ(ru.cells[5], (TE_Cell{10, 6}));
    EXPECT_EQ(ru.cells[6], (TE_Cell{10, 5}));
    EXPECT_EQ(ru.cells[9], (TE_Cell{10, 2}));
    EXPECT_EQ(ru.cells[10], (TE_Cell{11, 2}));
    EXPECT_EQ(ru.cells.back(), (TE_Cell{17, 2}));
}

TEST_F(TrafficEscapeRouteTest, OwedTurnIsTakenOnTheHeadCell) {
    // Head on the crossroad (4, 6), heading right: Right turns it down at once.
    const int w = b.AddWagon(TD::Right, {0, 1}, {16, 6}, {TE_Cell{4, 5}, TE_Cell{4, 6}});
    const TE_Route r = b.FindRoute(w);
    ASSERT_TRUE(r.free);
    // The right of (0, 1) is (1, 0), so the very first step goes down from row 4 to row 5.
    EXPECT_EQ(r.cells[1], (TE_Cell{5, 6}));
    EXPECT_EQ(r.cells.back(), (TE_Cell{17, 6}));
}

TEST_F(TrafficEscapeRouteTest, BlockedWagonStopsShortAndCanLeaveOnceTheBlockerHasGone) {
    const int blocker = b.AddWagon(TD::Straight, {0, 1}, {4, 8}, {TE_Cell{4, 7}, TE_Cell{4, 8}});
    const int blocked = b.AddWagon(TD::Straight, {0, 1}, {4, 8}, {TE_Cell{4, 3}, TE_Cell{4, 4}});
    const TE_Route r = b.TryMovingWagon(blocked);
    ASSERT_FALSE(r.free);
    EXPECT_EQ(r.hitWagon, blocker);
    // 1.5 units short of the blocker's cell centre (x = 6 for column 7).
    EXPECT_FLOAT_EQ(r.waypoints.back().x, 4.5f);
    // A blocked try moves nothing on the grid: the wagon keeps both cells and can be tried again.
    EXPECT_EQ(b.WagonAt({4, 3}), blocked);
    EXPECT_EQ(b.WagonAt({4, 4}), blocked);
    EXPECT_TRUE(b.TryMovingWagon(blocker).free);
    EXPECT_TRUE(b.TryMovingWagon(blocked).free);
    // A wagon that has left cannot be tapped again.
    EXPECT_FALSE(b.TryMovingWagon(blocked).free);
}

TEST(TrafficEscapeBoard, SmoothCoursePassesEveryWaypointAndKeepsStraightRunsStraight) {
    const std::vector<Vector3> corner{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 0, -2}, {4, 0, -4}};
    const std::vector<Vector3> course = TrafficEscapeBoard::CatmullRomPolyline(corner, 10);
    // Four segments of 10 steps each plus the starting point make 41 points, so waypoint i sits at
    // index i * 10.
    ASSERT_EQ(course.size(), 41u);
    for (size_t i = 0; i < corner.size(); ++i) {
        EXPECT_NEAR(course[i * 10].x, corner[i].x, 1e-5f);
        EXPECT_NEAR(course[i * 10].z, corner[i].z, 1e-5f);
    }
    // The first run, before the corner's influence, stays on its line.
    for (size_t i = 0; i <= 10; ++i)
        EXPECT_NEAR(course[i].z, 0.0f, 1e-5f);
    // A single segment is a straight line.
    const auto line = TrafficEscapeBoard::CatmullRomPolyline({{0, 0, 0}, {0, 0, 6}}, 10);
    for (const Vector3& p : line)
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
}

TEST(TrafficEscapeBoard, BumpSidesFollowTheStruckWagonsFacing) {
    struct Case {
        TE_Cell blow, struck;
        bool side, left;
    };
    // A blow along the struck wagon's own axis, from behind or head-on, has no side. A blow going
    // down, (1, 0), onto a wagon facing right comes from above, which is that wagon's left.
    for (const Case& c :
         {Case{{0, 1}, {0, 1}, false, false}, Case{{0, 1}, {0, -1}, false, false}, Case{{1, 0}, {0, 1}, true, true},
          Case{{-1, 0}, {0, 1}, true, false}, Case{{0, 1}, {1, 0}, true, false}, Case{{0, -1}, {1, 0}, true, true}}) {
        EXPECT_EQ(TrafficEscapeBoard::IsSideBlow(c.blow, c.struck), c.side);
        if (c.side) EXPECT_EQ(TrafficEscapeBoard::IsHitOnLeftSide(c.blow, c.struck), c.left);
    }
}

}  // namespace
}  // namespace rh
