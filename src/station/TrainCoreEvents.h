#pragma once
// Raised by the train cores when what the cores add to the stats may have changed, and when the core EXP
// counter should be redrawn.
#include "framework/events/GameEvent.h"

namespace rh {

// The temporary core of an expedition was made, gained an option or was stored.
class OnTempTrainCoreInfoChange : public GameEvent {};

// A core was equipped or ranked up.
class OnTrainCoreEquipChange : public GameEvent {};

// The core EXP counter should catch up with the player's core EXP (the reward particles landed).
class OnExpTrainCoreChange : public GameEvent {};

// The core screen should show the core of this slot key.
class OnChangeViewTrainCore : public GameEvent {
public:
    int idTrainCore = -1;
};

}  // namespace rh
