#pragma once
// The Raid's rules apart from the scene: where the boss spots stand on the looping track and where the
// train stops for them, when a crossing of a stop point happened on a loop, which spot comes next, how
// much of a run's loot the chest's advertisement gives again, and the order in which the chest shows it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/world/SplineTrack.h"
#include "modes/common/TrackSpots.h"
#include "shell/ItemData.h"

namespace rh::raid_rules {

using BossSpot = TrackSpot;

// Spot i (from 1) stands `distanceBetweenGroup` x i along a track of `trackLength`; its stop point lies
// `triggerOffset` units from it (before it when negative). A track of no length gives no spots.
std::vector<BossSpot> PlaceSpots(int spotCount, float distanceBetweenGroup, float triggerOffset, float trackLength);

// A spot stands `groupToRailDistance` to the right of its track sample, on the ground.
Vector3 SpotPosition(const SplineSample& sample, float groupToRailDistance);

// Whether a follower that moved from `before` to `now` (fractions of a looping track, moving forward) passed
// `point`; a move that wrapped past the end passes the points after `before` and those up to `now`.
bool Crossed(double before, double now, double point);

// The spot after `index` on a loop of `spotCount` spots.
int NextSpot(int index, int spotCount);

// The items the chest's advertisement gives again: floor(percentage x count) (0 below 0).
int BonusCount(float percentage, int count);

// Highest tier first; items of one tier keep their order.
void SortByTierDescending(std::vector<ItemData>& items);

// The chest shows item i (from 1) of a grid of `columns` columns after 0.1 x speed x (column + row - 1)
// seconds, a wave along the diagonals.
float CellDelay(int index, int columns, float speedShow);

}  // namespace rh::raid_rules
