/*
 * Stateless arithmetic for a raid run: spot placement and stepping, stop crossings, bonus share,
 * and the order and timing of the chest's items.
 */
#include "modes/raid/RaidRules.h"

#include <algorithm>
#include <cmath>

namespace rh::raid_rules {

std::vector<BossSpot> PlaceSpots(int spotCount, float distanceBetweenGroup, float triggerOffset, float trackLength) {
    return PlaceTrackSpots(spotCount, distanceBetweenGroup, triggerOffset, trackLength);
}

Vector3 SpotPosition(const SplineSample& sample, float groupToRailDistance) {
    Vector3 p = sample.position + sample.right * groupToRailDistance;
    p.y = 0.0f;
    return p;
}

// The start is left out and the end counts, so a point on a frame boundary passes once. Moving
// from 0.95 to 0.03 passes 0.98 and 0.02.
bool Crossed(double before, double now, double point) {
    if (now >= before) return before < point && point <= now;
    return point > before || point <= now;
}

int NextSpot(int index, int spotCount) {
    if (spotCount <= 0) return 0;
    return (index + 1) % spotCount;
}

int BonusCount(float percentage, int count) {
    if (percentage <= 0.0f || count <= 0) return 0;
    return static_cast<int>(std::floor(static_cast<double>(percentage) * count));
}

void SortByTierDescending(std::vector<ItemData>& items) {
    std::stable_sort(items.begin(), items.end(), [](const ItemData& a, const ItemData& b) { return a.tier > b.tier; });
}

// Item 5 of 3 columns is column 2, row 2, so it waits 0.3 seconds at speed 1.
float CellDelay(int index, int columns, float speedShow) {
    const int c = columns > 0 ? columns : 1;
    const int column = (index - 1) % c + 1;
    const int row = (index - 1) / c + 1;
    return 0.1f * speedShow * static_cast<float>(column + row - 1);
}

}  // namespace rh::raid_rules
