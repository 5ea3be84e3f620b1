#pragma once
// A seat for a battle bot on the train: a positioner that rides a fixed distance from the head's follower
// (ahead of it for a negative distance) and the robot seated there, if any.
#include "engine/core/Component.h"
#include "engine/world/SplineFollower.h"

namespace rh {

class Robot;

class OnTrainBotSlot : public Component {
public:
    SplinePositioner* splinePositioner = nullptr;
    Robot* bot = nullptr;

    bool IsEmpty() const { return bot == nullptr; }
    void SetFollower(SplineFollower* follower, float distance, Vector2 offset);
    void SetOffset(Vector2 offset);
};

}  // namespace rh
