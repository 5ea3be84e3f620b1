/*
 * Works out positions, directions, weights and the next group from its arguments alone, keeping no
 * state, so the controller and the groups can call it in any order.
 */
#include "modes/rescue/RescueCitizenRules.h"

namespace rh::rescue_rules {

std::vector<GroupSpot> PlaceGroups(int groupCount, float distanceBetweenGroup, float trackLength) {
    return PlaceTrackSpots(groupCount, distanceBetweenGroup, STOP_PAST_GROUP, trackLength);
}

Vector3 GroupPosition(const SplineSample& sample, float groupToRailDistance) {
    Vector3 p = sample.position - sample.right * groupToRailDistance;
    p.y = 0.0f;
    return p;
}

float FanAngle(int k, int zombiePerGroup) {
    if (zombiePerGroup <= 0) return -45.0f;
    // Four zombies get -45, -22.5, 0 and 22.5 degrees; the last always stays short of 45.
    return 90.0f / static_cast<float>(zombiePerGroup) * static_cast<float>(k) - 45.0f;
}

Vector3 FanDirection(Vector3 groupPosition, Vector3 trackPoint, int k, int zombiePerGroup) {
    const Vector3 d = trackPoint - groupPosition;
    const float m = d.Magnitude();
    if (m < 0.00001f) return Vector3{};
    return Quaternion::AngleAxis(FanAngle(k, zombiePerGroup), Vector3::up()) * (d / m);
}

void FillEnemyWeights(WeightedRandomizer<EnemyType>& randomizer, const StageData& stage) {
    // Entries of the level before must not stay in the draw.
    randomizer.ClearElementList();
    if (stage.levels.empty()) return;
    // The cast drops the fraction, so a rate of 2.7 weighs 2.
    for (const EnemySpawnRate& rate : stage.levels.back().enemySpawnRate)
        randomizer.AddOrUpdateValue(rate.enemy, static_cast<int>(rate.rate));
}

int NextUnclearedGroup(const std::vector<bool>& clear, int index) {
    int i = index < 0 ? 0 : index;
    while (i < static_cast<int>(clear.size()) && clear[static_cast<size_t>(i)])
        ++i;
    return i;
}

}  // namespace rh::rescue_rules
