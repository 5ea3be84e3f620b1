/*
 * Builds a random board of crossing rails and two-cell wagons, then answers which wagons can drive
 * out. Generate lays the rails first, because the rail ends and crossroads are derived from them,
 * and the wagon walks need both. Each wagon is put where a walk from a rail end stops, facing back
 * along it. A walk crosses only cells that are empty at that moment, so the newest wagon can
 * retrace its walk, and taking wagons in reverse order of placement clears the board. Rail and
 * wagon ids in the grid are indexes into the spawned lists, so entries are never removed singly.
 */
#include "minigames/traffic/TrafficEscapeBoard.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace rh {

// The head is the cell reached by one step in the facing direction from the first cell. With cells
// {3,4} and {3,5} and direction {0,1}, the head is {3,5}. If that step does not land on the second
// cell, the first one counts as the head.
void TE_WagonInfo::SetInfo(TE_TurningDirection turningDirection, TE_Cell initialMovingDirection, TE_Cell startGridPos,
                           std::array<TE_Cell, 2> gridPosition) {
    TurningDirection = turningDirection;
    InitialMovingDirection = initialMovingDirection;
    StartGridPosition = startGridPos;
    GridPosition = gridPosition;
    HeadGridPosition = gridPosition[0] + initialMovingDirection == gridPosition[1] ? gridPosition[1] : gridPosition[0];
    escaped = false;
}

int TrafficEscapeBoard::DrawInclusive(int a, int b) {
    // The upper bound is raised by one so that b itself can be drawn.
    return Random::Range(a, b + 1);
}

TrafficEscapeBoard::Cell* TrafficEscapeBoard::At(TE_Cell c) {
    // Cells are stored row by row, so {2,3} is element 2 * 9 + 3 = 21. A cell off the board gives
    // null, which callers must test unless they have checked the range themselves.
    if (IsCellOutOfBound(c)) return nullptr;
    return &grid[static_cast<size_t>(c.row * MAX_COL_COUNT + c.col)];
}

int TrafficEscapeBoard::WagonAt(TE_Cell c) const {
    if (IsCellOutOfBound(c)) return -1;
    return grid[static_cast<size_t>(c.row * MAX_COL_COUNT + c.col)].wagon;
}

int TrafficEscapeBoard::RailAt(TE_Cell c) const {
    if (IsCellOutOfBound(c)) return -1;
    return grid[static_cast<size_t>(c.row * MAX_COL_COUNT + c.col)].rail;
}

// Empties what belongs to one board, including the walk and turn queue used as scratch space. The
// turn weights and the level row stay, which is why Generate may set them before calling this.
void TrafficEscapeBoard::ResetBattle() {
    grid.fill(Cell{});
    spawnedRailways.clear();
    spawnedWagons.clear();
    startCandidates.ClearElementList();
    startCandidates.AdjustWeight();
    backtracking.clear();
    queueToTurn.clear();
    crossroadGridPos.clear();
}

void TrafficEscapeBoard::SetTurnWeights(const RawTrafficEscape& row) {
    randomizerTurningDirection.AddOrUpdateValue(TE_TurningDirection::Straight, row.GoStraightRate);
    randomizerTurningDirection.AddOrUpdateValue(TE_TurningDirection::Left, row.TurnLeftRate);
    randomizerTurningDirection.AddOrUpdateValue(TE_TurningDirection::Right, row.TurnRightRate);
    randomizerTurningDirection.AddOrUpdateValue(TE_TurningDirection::UTurnLeft, row.UTurnLeftRate);
    randomizerTurningDirection.AddOrUpdateValue(TE_TurningDirection::UTurnRight, row.UTurnRightRate);
}

void TrafficEscapeBoard::Generate(const RawTrafficEscape& row) {
    currentLevelData = row;
    SetTurnWeights(row);
    ResetBattle();
    GenerateRailways();
    FillRandomizerWagonStartPosition();
    FillCrossroadPoint();
    GenerateWagons();
}

// The new rail's id goes into all cells of its line and replaces an id already there, so at a
// crossing the rail laid later is the one the cell names. The range check up front guarantees that
// At never returns null in the loop.
void TrafficEscapeBoard::AddRail(bool isHorizontal, int index) {
    const int bound = isHorizontal ? MAX_ROW_COUNT : MAX_COL_COUNT;
    if (index < 0 || index >= bound) {
        Log::Errorf("Traffic Escape rail {} lies outside the board; not laid", index);
        return;
    }
    TE_Railway rail;
    rail.SetInfo(isHorizontal, index);
    spawnedRailways.push_back(rail);
    const int id = static_cast<int>(spawnedRailways.size()) - 1;
    const int length = isHorizontal ? MAX_COL_COUNT : MAX_ROW_COUNT;
    for (int i = 0; i < length; ++i)
        At(isHorizontal ? TE_Cell{index, i} : TE_Cell{i, index})->rail = id;
}

// The first index is itself a drawn gap from the board's edge. The count is tested only after a
// rail has been tried, so even a count of 0 tries one.
void TrafficEscapeBoard::LayRails(bool isHorizontal, int count, int minGap, int maxGap, int bound) {
    int index = DrawInclusive(minGap, maxGap);
    while (true) {
        AddRail(isHorizontal, index);
        // This gap is drawn before the count is tested, so the last rail uses up a random draw
        // too, and moving the line would change the sequence of draws that follow.
        const int gap = DrawInclusive(minGap, maxGap);
        if (--count <= 0) break;
        // The gap is the number of free lines between two rails: index 2 with gap 3 leads to 6 and
        // leaves 3, 4 and 5 empty.
        index = index + gap + 1;
        if (index >= bound) break;
    }
}

void TrafficEscapeBoard::GenerateRailways() {
    const RawTrafficEscape& row = currentLevelData;
    const int h = DrawInclusive(row.MinRow, row.MaxRow);
    const int v = DrawInclusive(row.MinColumn, row.MaxColumn);
    // Rows go before columns so that the column rail ends up owning the crossing cells, as RailAt
    // promises.
    LayRails(true, h, row.MinRowDistance, row.MaxRowDistance, MAX_ROW_COUNT);
    LayRails(false, v, row.MinColumnDistance, row.MaxColumnDistance, MAX_COL_COUNT);
}

// Both ends of a rail enter with weight 1, so they start out equally likely. A board corner shared
// by two rails gives two separate candidates, since their directions differ. GenerateWagons later
// sets the weight of a useless end to 0.
void TrafficEscapeBoard::FillRandomizerWagonStartPosition() {
    for (const TE_Railway& rail : spawnedRailways) {
        const int i = rail.RailwayIndex;
        if (rail.IsHorizontal) {
            startCandidates.AddOrUpdateValue({{i, 0}, {0, 1}}, 1);
            startCandidates.AddOrUpdateValue({{i, MAX_COL_COUNT - 1}, {0, -1}}, 1);
        } else {
            startCandidates.AddOrUpdateValue({{0, i}, {1, 0}}, 1);
            startCandidates.AddOrUpdateValue({{MAX_ROW_COUNT - 1, i}, {-1, 0}}, 1);
        }
    }
}

// Pairs each row rail with each column rail, so 3 rows and 2 columns give 6 crossroads. The set
// keeps a cell once even if a rail index occurs twice.
void TrafficEscapeBoard::FillCrossroadPoint() {
    for (const TE_Railway& rowRail : spawnedRailways) {
        if (!rowRail.IsHorizontal) continue;
        for (const TE_Railway& colRail : spawnedRailways) {
            if (colRail.IsHorizontal) continue;
            crossroadGridPos.insert({rowRail.RailwayIndex, colRail.RailwayIndex});
        }
    }
}

// Steps back from the cell that stopped the walk, leaving up to maxEmptySlot - 1 free cells before
// it. A draw of 0 counts as 1 because the stopping cell itself must go, so with maxEmptySlot 3 one
// step back comes up in two of four draws.
void TrafficEscapeBoard::BacktrackWagon(TE_Cell& p, TE_Cell& d, int maxEmptySlot) {
    int k = DrawInclusive(0, maxEmptySlot);
    if (k == 0) k = 1;
    for (int i = 0; i < k; ++i) {
        backtracking.pop_back();
        // When the walk is used up, p and d keep their last values, either the blocked start or
        // the start cell with its inward direction. The placement test in GenerateWagons turns
        // down both.
        if (backtracking.empty()) return;
        p = backtracking.back().GridPosition;
        d = backtracking.back().MovingDirection;
    }
}

// Driving a walk backwards swaps left and right, so one right turn becomes Left and two become
// UTurnLeft. Walks from GenerateWagons turn at most twice and to one side only, so the order of
// these tests does not matter for them.
TE_TurningDirection TrafficEscapeBoard::DetermineWagonFinalDirection(const std::vector<TE_WagonBacktracking>& walk) {
    std::array<int, 5> counts{};
    for (const auto& step : walk)
        counts[static_cast<size_t>(step.TurningDirection)]++;
    const int rights = counts[static_cast<size_t>(TE_TurningDirection::Right)];
    const int lefts = counts[static_cast<size_t>(TE_TurningDirection::Left)];
    if (rights == 1) return TE_TurningDirection::Left;
    if (rights == 2) return TE_TurningDirection::UTurnLeft;
    if (lefts == 1) return TE_TurningDirection::Right;
    if (lefts == 2) return TE_TurningDirection::UTurnRight;
    return TE_TurningDirection::Straight;
}

// MaxWagonInMap limits the attempts, not the wagons: an attempt that finds no room is spent, and
// the board may end up with fewer.
void TrafficEscapeBoard::GenerateWagons() {
    const RawTrafficEscape& row = currentLevelData;
    for (int attempt = 0; attempt < row.MaxWagonInMap; ++attempt) {
        if (startCandidates.TotalWeight() <= 0) break;
        const TE_StartCandidate start = startCandidates.GetRandom();
        TE_Cell p = start.cell;
        TE_Cell d = start.direction;
        backtracking.push_back({p, d, TE_TurningDirection::Straight});
        int hits = 0;
        int limit = 99;
        int steps = 0;
        while (steps < row.MaxRunDistance) {
            if (IsCellOutOfBound(p) || WagonAt(p) >= 0) {
                BacktrackWagon(p, d, row.MaxEmptySlot);
                // A walk stopped at its start or one step in has no room for two cells. Weight 0
                // takes that end out of later draws, and the loop ends early once no end has
                // weight left.
                if (steps <= 1) startCandidates.AddOrUpdateValue(start, 0);
                break;
            }
            TE_TurningDirection recorded = TE_TurningDirection::Straight;
            TE_Cell next = d;
            if (IsAtCrossroad(p.row, p.col)) {
                TE_TurningDirection turn;
                bool fresh = false;
                // A queued Left or Right is the second half of a U-turn and must be taken. A
                // queued Straight is only dropped and a new turn drawn, so going straight at one
                // crossroad does not bind the next.
                if (!queueToTurn.empty() && queueToTurn.front() != TE_TurningDirection::Straight) {
                    turn = queueToTurn.front();
                    queueToTurn.pop_front();
                } else {
                    if (!queueToTurn.empty()) queueToTurn.pop_front();
                    turn = randomizerTurningDirection.GetRandom();
                    fresh = true;
                }
                // From the first real turn on, hits counts the crossroads reached. A single turn
                // allows 1 and a U-turn 2; crossroads passed straight before that do not count.
                if (hits > 0) {
                    ++hits;
                } else if (turn == TE_TurningDirection::Left || turn == TE_TurningDirection::Right) {
                    hits = 1;
                    limit = 1;
                } else if (turn == TE_TurningDirection::UTurnLeft || turn == TE_TurningDirection::UTurnRight) {
                    hits = 1;
                    limit = 2;
                }
                switch (turn) {
                    // A U-turn is two turns to the same side at successive crossroads. Only a
                    // fresh draw queues the second one. The walk records it as Left twice, which
                    // is what DetermineWagonFinalDirection counts.
                    case TE_TurningDirection::UTurnLeft:
                        if (fresh) queueToTurn.push_back(TE_TurningDirection::Left);
                        [[fallthrough]];
                    case TE_TurningDirection::Left:
                        next = TurnLeft(d);
                        recorded = TE_TurningDirection::Left;
                        break;
                    case TE_TurningDirection::UTurnRight:
                        if (fresh) queueToTurn.push_back(TE_TurningDirection::Right);
                        [[fallthrough]];
                    case TE_TurningDirection::Right:
                        next = TurnRight(d);
                        recorded = TE_TurningDirection::Right;
                        break;
                    case TE_TurningDirection::Straight:
                        if (fresh) queueToTurn.push_back(TE_TurningDirection::Straight);
                        break;
                }
            }
            // Stops on the crossroad after the last allowed turn, before anything is recorded
            // there. After a Left, hits is 1; the next crossroad makes it 2, above the limit of 1.
            // The wagon therefore has no unplanned crossroad between itself and its turn.
            if (hits > limit) break;
            d = next;
            p = p + d;
            backtracking.push_back({p, d, recorded});
            ++steps;
        }
        // The walk's last cell becomes the tail and the one before it the head, so the wagon faces
        // back the way it came.
        const TE_Cell tail = p;
        const TE_Cell head = p - d;
        // This test is needed even after a full run: the last step allowed by MaxRunDistance lands
        // on a cell that the loop has not checked. It also rejects a walk backed up to its start,
        // where the head would be off the board.
        if (!IsCellOutOfBound(tail) && !IsCellOutOfBound(head) && WagonAt(tail) < 0 && WagonAt(head) < 0) {
            AddWagon(DetermineWagonFinalDirection(backtracking), -d, start.cell, {tail, head});
        }
        backtracking.clear();
        queueToTurn.clear();
    }
}

// Returns the wagon's index, used as its id. Occupancy is not checked: a cell already held passes
// to the new wagon, and a cell off the board is skipped.
int TrafficEscapeBoard::AddWagon(TE_TurningDirection turn, TE_Cell initialMovingDirection, TE_Cell startGridPos,
                                 std::array<TE_Cell, 2> gridPosition) {
    TE_WagonInfo wagon;
    wagon.SetInfo(turn, initialMovingDirection, startGridPos, gridPosition);
    spawnedWagons.push_back(wagon);
    const int id = static_cast<int>(spawnedWagons.size()) - 1;
    for (TE_Cell c : gridPosition) {
        if (Cell* cell = At(c)) cell->wagon = id;
    }
    return id;
}

int TrafficEscapeBoard::RemainingWagonCount() const {
    int n = 0;
    for (const auto& w : spawnedWagons)
        n += w.escaped ? 0 : 1;
    return n;
}

// Centres the board on the origin, with x growing by column and z falling by row. At a spacing of
// 2, cell {0,0} lies at (-8, 0, 16) and {8,4} at the origin. Cells off the board work too, which
// FindRoute needs for the way out.
Vector3 TrafficEscapeBoard::CalculateWorldPositionBasedOnGridPos(TE_Cell cell) const {
    const float d = distanceBetweenRail;
    return {d * static_cast<float>(cell.col) - d * static_cast<float>(MAX_COL_COUNT - 1) / 2.0f, 0,
            d * static_cast<float>(MAX_ROW_COUNT - 1) / 2.0f - d * static_cast<float>(cell.row)};
}

// Three points with 4 samples per segment give 2 * 4 + 1 = 9 points. Fewer than two points, or no
// samples, return the input as it is.
std::vector<Vector3> TrafficEscapeBoard::CatmullRomPolyline(const std::vector<Vector3>& points, int samplesPerSegment) {
    if (points.size() < 2 || samplesPerSegment < 1) return points;
    std::vector<Vector3> out;
    out.reserve((points.size() - 1) * static_cast<size_t>(samplesPerSegment) + 1);
    const auto at = [&points](int i) {
        return points[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(points.size()) - 1))];
    };
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        const Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        for (int k = 0; k < samplesPerSegment; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(samplesPerSegment);
            const float t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    // Within a segment t stops short of 1, so the final point has to be added by itself.
    out.push_back(points.back());
    return out;
}

// Walks cell by cell from the head and uses up the wagon's turns at the crossroads it meets; once
// they are spent, it goes straight on. The turn queue is the one GenerateWagons uses, so it is
// cleared on entry and on the exits that follow.
TE_Route TrafficEscapeBoard::FindRoute(int wagonIndex) {
    TE_Route route;
    if (wagonIndex < 0 || wagonIndex >= static_cast<int>(spawnedWagons.size()) ||
        spawnedWagons[static_cast<size_t>(wagonIndex)].escaped)
        return route;
    const TE_WagonInfo& wagon = spawnedWagons[static_cast<size_t>(wagonIndex)];
    queueToTurn.clear();
    if (wagon.TurningDirection == TE_TurningDirection::UTurnLeft) {
        queueToTurn.assign(2, TE_TurningDirection::Left);
    } else if (wagon.TurningDirection == TE_TurningDirection::UTurnRight) {
        queueToTurn.assign(2, TE_TurningDirection::Right);
    } else {
        queueToTurn.push_back(wagon.TurningDirection);
    }
    TE_Cell p = wagon.HeadGridPosition;
    TE_Cell d = wagon.InitialMovingDirection;
    route.cells.push_back(p);
    route.waypoints.push_back(CalculateWorldPositionBasedOnGridPos(p));
    for (int step = 0; step < MAX_ROUTE_STEPS; ++step) {
        // The turn is decided before the step because the head may already stand on a crossroad.
        // For a U-turn to the left, direction {-1,0} becomes {0,-1} and at the next crossroad
        // {1,0}.
        if (!queueToTurn.empty() && IsAtCrossroad(p.row, p.col)) {
            const TE_TurningDirection turn = queueToTurn.front();
            queueToTurn.pop_front();
            if (turn == TE_TurningDirection::Right) d = TurnRight(d);
            if (turn == TE_TurningDirection::Left) d = TurnLeft(d);
        }
        p = p + d;
        route.cells.push_back(p);
        route.waypoints.push_back(CalculateWorldPositionBasedOnGridPos(p));
        route.lastDirection = d;
        if (IsCellOutOfBound(p)) {
            route.free = true;
            route.waypoints.push_back(CalculateWorldPositionBasedOnGridPos(p + d * 10));
            queueToTurn.clear();
            return route;
        }
        const int other = WagonAt(p);
        if (other >= 0) {
            route.hitWagon = other;
            // Pulls the last waypoint back from the centre of the occupied cell. With cells 2
            // units apart and a stop distance of 1.5, the route ends 0.5 beyond the previous
            // centre.
            route.waypoints.back() -= CalculateWorldDirectionBasedOnGridDirection(d) * BLOCKED_STOP_DISTANCE;
            queueToTurn.clear();
            return route;
        }
    }
    // A route that never leaves the board would drive through other wagons: it counts as blocked.
    Log::Error("<color=magenta><b>INFINITE LOOP DETECTED</b></color>");
    queueToTurn.clear();
    return route;
}

// The grid is freed at the tap, before any driving is shown, so the next tap already finds the way
// open. A free route also proves the index valid, since FindRoute returns a blocked one for a bad
// index.
TE_Route TrafficEscapeBoard::TryMovingWagon(int wagonIndex) {
    TE_Route route = FindRoute(wagonIndex);
    if (!route.free) return route;
    TE_WagonInfo& wagon = spawnedWagons[static_cast<size_t>(wagonIndex)];
    wagon.escaped = true;
    for (TE_Cell c : wagon.GridPosition) {
        // Only cells still carrying this wagon's id are emptied, so a cell taken over by another
        // wagon keeps its owner.
        if (Cell* cell = At(c); cell && cell->wagon == wagonIndex) cell->wagon = -1;
    }
    return route;
}

}  // namespace rh
