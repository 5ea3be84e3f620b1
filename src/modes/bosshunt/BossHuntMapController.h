#pragma once
// The Boss Hunt map's own part, on the loaded map object: the track the chase runs (rebuilt for each level as
// a straight line long enough for the level's time), the group that rides beside the train carrying the boss
// and the humans, and their spawn points on the train's attack side.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class GameObject;
class LoopBackground;
class MapController;
class SplinePositioner;
class SplineTrack;
class Transform;

class BossHuntMapController : public Component {
public:
    Ref<SplineTrack> splineComputer;
    Ref<SplinePositioner> bossAndHumanGroup;
    Ref<GameObject> bossSpawnPoint;
    std::vector<Ref<GameObject>> humanSpawnPoints;
    Ref<LoopBackground> loopBackground;

    // Gives a loaded map its Boss Hunt part (once; a second call returns the existing one).
    static BossHuntMapController* AttachTo(MapController* map);

    // The track becomes a straight line from (0, 0, A) to (0, 0, -(A + trainSpeed x limitTime)), A being
    // (wagonCount + 1) x 3, so that the train and its wagons start on it and run for the whole level. The
    // scrolling background starts again from its first places and keeps moving.
    void SetupMap(float limitTime, int wagonCount);
};

}  // namespace rh
