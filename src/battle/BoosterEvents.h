#pragma once
// What the countdown boosters and the game speed tell the rest of the game.
#include "battle/BoosterType.h"
#include "framework/events/GameEvent.h"

namespace rh {

// A countdown booster started or renewed (true) or ran out (false).
class BoosterStatusChange : public GameEvent {
public:
    // (The field carries the name of its type.)
    rh::BoosterType BoosterType = rh::BoosterType::None;
    bool enableStatus = false;
};

// Once per counted second of a running booster, with the seconds it has left.
class UpdateCountDownProcess : public GameEvent {
public:
    rh::BoosterType BoosterType = rh::BoosterType::None;
    int cdValue = 0;
};

// The game speed changed (1, or 2 while the double speed runs).
class GameSpeedChangeEvent : public GameEvent {
public:
    float gameSpeed = 1.0f;
};

}  // namespace rh
