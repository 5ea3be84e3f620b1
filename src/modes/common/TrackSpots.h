#pragma once
// The places of a side mode's stops along its track: spot i (from 1) stands `distanceBetweenSpots` x i along
// the track, and the train stops for it `triggerOffset` units from it (past it when positive). Both are
// fractions of the track's length; a track of no length gives no spots.
#include <vector>

namespace rh {

struct TrackSpot {
    double samplePercent = 0.0;   // where the spot stands beside the track
    double triggerPercent = 0.0;  // where the train stops for it
};

std::vector<TrackSpot> PlaceTrackSpots(int spotCount, float distanceBetweenSpots, float triggerOffset,
                                       float trackLength);

}  // namespace rh
