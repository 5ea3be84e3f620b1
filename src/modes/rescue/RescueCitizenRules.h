#pragma once
// The geometry and bookkeeping rules of Rescue Citizen, apart from the scene: where the groups stand along
// the track, how a group's zombies fan out, which enemies a level draws, and which group the train waits for.
#include <vector>

#include "battle/EnemyType.h"
#include "engine/core/Math.h"
#include "engine/world/SplineTrack.h"
#include "framework/utils/WeightedRandomizer.h"
#include "modes/common/TrackSpots.h"
#include "shell/StageDatabase.h"

namespace rh::rescue_rules {

// Where a group stands beside the track, and where the train stops for it (2 units past the group).
using GroupSpot = TrackSpot;

// Units past a group at which the train stops for it.
inline constexpr float STOP_PAST_GROUP = 2.0f;

// Group i (from 1) stands `distanceBetweenGroup` x i along a track of `trackLength`. A track of no length
// gives no spots.
std::vector<GroupSpot> PlaceGroups(int groupCount, float distanceBetweenGroup, float trackLength);

// A group stands `groupToRailDistance` to the left of its track sample, on the ground.
Vector3 GroupPosition(const SplineSample& sample, float groupToRailDistance);

// The k-th of n zombies stands at 90 / n x k - 45 degrees (fractional) about the direction to the track.
float FanAngle(int k, int zombiePerGroup);
// The unit direction from the group towards the track turned by the k-th fan angle; zero when the group
// stands on the track.
Vector3 FanDirection(Vector3 groupPosition, Vector3 trackPoint, int k, int zombiePerGroup);

// The enemies of the last level of `stage`, each weighted by the whole part of its rate.
void FillEnemyWeights(WeightedRandomizer<EnemyType>& randomizer, const StageData& stage);

// The group the train waits for: the first one at or after `index` that is not clear (the count when all are).
int NextUnclearedGroup(const std::vector<bool>& clear, int index);

}  // namespace rh::rescue_rules
