/*
 * Turns a spot count and spacing into track fractions; nothing is clamped, so spots past the
 * track's end get fractions above 1.
 */
#include "modes/common/TrackSpots.h"

#include <cstddef>

namespace rh {

std::vector<TrackSpot> PlaceTrackSpots(int spotCount, float distanceBetweenSpots, float triggerOffset,
                                       float trackLength) {
    std::vector<TrackSpot> spots;
    if (trackLength <= 0.0f || spotCount <= 0) return spots;
    spots.reserve(static_cast<std::size_t>(spotCount));
    const double step = static_cast<double>(distanceBetweenSpots) / trackLength;
    for (int i = 1; i <= spotCount; ++i) {
        TrackSpot spot;
        spot.samplePercent = step * i;
        // With spacing 50, offset 5 and length 200, spot 2 stands at 0.5 and triggers at 105 / 200
        // = 0.525.
        spot.triggerPercent = (static_cast<double>(distanceBetweenSpots) * i + triggerOffset) / trackLength;
        spots.push_back(spot);
    }
    return spots;
}

}  // namespace rh
