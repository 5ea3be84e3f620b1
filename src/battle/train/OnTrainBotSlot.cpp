/*
 * Ties a seat's positioner to the head's follower, turning a signed distance into a direction and
 * a length.
 */
#include "battle/train/OnTrainBotSlot.h"

#include <cmath>

namespace rh {

void OnTrainBotSlot::SetFollower(SplineFollower* follower, float distance, Vector2 offset) {
    if (!splinePositioner) return;
    splinePositioner->SetTrack(follower ? follower->track() : nullptr);
    splinePositioner->SetTarget(follower);
    splinePositioner->motionOffset = offset;
    // A distance of -1 sits 1 ahead, 2 sits 2 behind, and 0 counts as behind.
    splinePositioner->mode = distance < 0.0f ? PositionerMode::Ahead : PositionerMode::Behind;
    splinePositioner->SetDistance(std::fabs(distance));
}

void OnTrainBotSlot::SetOffset(Vector2 offset) {
    if (splinePositioner) splinePositioner->motionOffset = offset;
}

}  // namespace rh
