#pragma once
// What an Expedition lane tells its controller about its head's fuel.
#include "framework/events/GameEvent.h"

namespace rh {

// Once a second while a lane's fuel runs down.
class ExpeditionFuelCountDownUpdateEvent : public GameEvent {
public:
    int trainHeadId = 0;
    int currentTime = 0;
};

// A lane's fuel ran out; the lane's train stopped where the track's position says.
class ExpeditionFuelCountDownFinishEvent : public GameEvent {
public:
    int trainHeadId = 0;
    int laneIndex = 0;
    double movePercent = 0.0;
};

}  // namespace rh
