#pragma once
// Raised by the train-core manager when what the cores add to the stats may have changed.
#include "framework/events/GameEvent.h"

namespace rh {

// The temporary core of an expedition was made, gained an option or was stored.
class OnTempTrainCoreInfoChange : public GameEvent {};

// A core was equipped or ranked up.
class OnTrainCoreEquipChange : public GameEvent {};

}  // namespace rh
