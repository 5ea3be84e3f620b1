#pragma once
// The Traffic Escape board and its rules, without any view: a 17 x 9 grid crossed by straight rails along rows
// and columns, crossroads where they meet, and two-cell wagons placed by random walks from the rail ends.
//
// A wagon is placed where a walk from a rail end into the board stops, facing back to that end, with an arrow
// that mirrors the walk's turns; its route out (taken by FindRoute) therefore retraces the walk. A tapped wagon
// whose route is free leaves and frees its cells at once; a blocked one stays.
//
// Cells and directions are (row, column) pairs: row 0 at the top edge, column 0 at the left.
#include <array>
#include <deque>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "framework/utils/WeightedRandomizer.h"
#include "minigames/TE_TurningDirection.h"
#include "shell/sheets/RawRows.h"

namespace rh {

struct TE_Cell {
    int row = 0;
    int col = 0;
    TE_Cell operator+(TE_Cell o) const { return {row + o.row, col + o.col}; }
    TE_Cell operator-(TE_Cell o) const { return {row - o.row, col - o.col}; }
    TE_Cell operator-() const { return {-row, -col}; }
    TE_Cell operator*(int s) const { return {row * s, col * s}; }
    bool operator==(const TE_Cell&) const = default;
    auto operator<=>(const TE_Cell&) const = default;
};

// A quarter turn counter-clockwise seen from above: (dr, dc) -> (-dc, dr).
inline TE_Cell TurnLeft(TE_Cell d) {
    return {-d.col, d.row};
}
// A quarter turn clockwise: (dr, dc) -> (dc, -dr).
inline TE_Cell TurnRight(TE_Cell d) {
    return {d.col, -d.row};
}

struct TE_Railway {
    bool IsHorizontal = false;
    int RailwayIndex = 0;
    void SetInfo(bool isHorizontal, int railwayIndex) {
        IsHorizontal = isHorizontal;
        RailwayIndex = railwayIndex;
    }
};

// One step of a placement walk.
struct TE_WagonBacktracking {
    TE_Cell GridPosition;
    TE_Cell MovingDirection;
    TE_TurningDirection TurningDirection = TE_TurningDirection::Straight;
};

// A rail end with the direction pointing into the board.
struct TE_StartCandidate {
    TE_Cell cell;
    TE_Cell direction;
    bool operator==(const TE_StartCandidate&) const = default;
};

struct TE_WagonInfo {
    TE_TurningDirection TurningDirection = TE_TurningDirection::Straight;
    TE_Cell InitialMovingDirection;       // from tail towards head
    TE_Cell StartGridPosition;            // the rail end its walk came from
    std::array<TE_Cell, 2> GridPosition;  // [tail, head] as placed
    TE_Cell HeadGridPosition;
    bool escaped = false;

    void SetInfo(TE_TurningDirection turningDirection, TE_Cell initialMovingDirection, TE_Cell startGridPos,
                 std::array<TE_Cell, 2> gridPosition);
};

// The outcome of a route search.
struct TE_Route {
    bool free = false;
    std::vector<TE_Cell> cells;      // head cell first, then every cell entered
    std::vector<Vector3> waypoints;  // cell centres; a free route ends ten cells beyond the edge, a blocked one
                                     // 1.5 units short of the wagon in its way
    TE_Cell lastDirection;           // the direction of the last step
    int hitWagon = -1;               // the wagon in the way, or -1
};

class TrafficEscapeBoard {
public:
    static constexpr int MAX_ROW_COUNT = 17;
    static constexpr int MAX_COL_COUNT = 9;
    static constexpr int MAX_ROUTE_STEPS = 100;
    static constexpr float BLOCKED_STOP_DISTANCE = 1.5f;
    float distanceBetweenRail = 2.0f;

    // Clears everything a level built.
    void ResetBattle();
    // The level's turn weights, in TE_TurningDirection order.
    void SetTurnWeights(const RawTrafficEscape& row);
    // ResetBattle, the weights of `row`, then the four generator steps.
    void Generate(const RawTrafficEscape& row);

    void SetCurrentLevelData(const RawTrafficEscape& row) { currentLevelData = row; }
    void GenerateRailways();
    void FillRandomizerWagonStartPosition();
    void FillCrossroadPoint();
    void GenerateWagons();

    bool IsAtCrossroad(int curRow, int curCol) const { return crossroadGridPos.count({curRow, curCol}) > 0; }
    bool IsCellOutOfBound(int curRow, int curCol) const {
        return curRow < 0 || curCol < 0 || curRow >= MAX_ROW_COUNT || curCol >= MAX_COL_COUNT;
    }
    bool IsCellOutOfBound(TE_Cell c) const { return IsCellOutOfBound(c.row, c.col); }
    // The wagon on a cell, or -1 (also outside the board).
    int WagonAt(TE_Cell c) const;
    // The rail on a cell (a crossing refers to its column rail), or -1.
    int RailAt(TE_Cell c) const;

    Vector3 CalculateWorldPositionBasedOnGridPos(TE_Cell cell) const;
    static Vector3 CalculateWorldDirectionBasedOnGridDirection(TE_Cell d) {
        return {static_cast<float>(d.col), 0, static_cast<float>(-d.row)};
    }

    // The route of a wagon as it stands now; changes nothing.
    TE_Route FindRoute(int wagon);
    // A tap: the route, and when it is free the wagon's cells are freed. Escaped or unknown wagons give a
    // blocked route with no wagon in the way.
    TE_Route TryMovingWagon(int wagon);

    // The bump of a blocked route: a side blow comes across the struck wagon's rail; it lands on the struck
    // wagon's left side when the 2D cross product of its facing and the blow is positive.
    static bool IsSideBlow(TE_Cell blow, TE_Cell struckDirection) {
        return (blow.row < 0 ? -blow.row : blow.row) !=
               (struckDirection.row < 0 ? -struckDirection.row : struckDirection.row);
    }
    static bool IsHitOnLeftSide(TE_Cell blow, TE_Cell struckDirection) {
        return struckDirection.col * blow.row - struckDirection.row * blow.col > 0;
    }

    // A smooth course through waypoints: a Catmull-Rom curve sampled `samplesPerSegment` times per segment,
    // passing through every waypoint (the ends are held by repeating them).
    static std::vector<Vector3> CatmullRomPolyline(const std::vector<Vector3>& points, int samplesPerSegment);

    // The arrow a wagon gets from the turns recorded in a walk.
    static TE_TurningDirection DetermineWagonFinalDirection(const std::vector<TE_WagonBacktracking>& walk);

    const std::vector<TE_Railway>& SpawnedRailways() const { return spawnedRailways; }
    const std::vector<TE_WagonInfo>& SpawnedWagons() const { return spawnedWagons; }
    const std::set<TE_Cell>& CrossroadGridPos() const { return crossroadGridPos; }
    const WeightedRandomizer<TE_StartCandidate>& StartCandidates() const { return startCandidates; }
    int RemainingWagonCount() const;

    // For fixtures: a board laid by hand.
    void AddRail(bool isHorizontal, int index);
    int AddWagon(TE_TurningDirection turn, TE_Cell initialMovingDirection, TE_Cell startGridPos,
                 std::array<TE_Cell, 2> gridPosition);

private:
    struct Cell {
        int rail = -1;
        int wagon = -1;
    };
    static int DrawInclusive(int a, int b);
    Cell* At(TE_Cell c);
    void LayRails(bool isHorizontal, int count, int minGap, int maxGap, int bound);
    void BacktrackWagon(TE_Cell& p, TE_Cell& d, int maxEmptySlot);

    RawTrafficEscape currentLevelData{};
    std::array<Cell, MAX_ROW_COUNT * MAX_COL_COUNT> grid{};
    std::vector<TE_Railway> spawnedRailways;
    std::vector<TE_WagonInfo> spawnedWagons;
    WeightedRandomizer<TE_TurningDirection> randomizerTurningDirection{10};
    WeightedRandomizer<TE_StartCandidate> startCandidates{10};
    std::vector<TE_WagonBacktracking> backtracking;
    std::deque<TE_TurningDirection> queueToTurn;
    std::set<TE_Cell> crossroadGridPos;
};

}  // namespace rh
