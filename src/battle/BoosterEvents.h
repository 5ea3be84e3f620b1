#pragma once
// Raised when a timed booster starts or ends.
#include "battle/BoosterType.h"
#include "framework/events/GameEvent.h"

namespace rh {

class BoosterStatusChange : public GameEvent {
public:
    // (The field carries the name of its type.)
    rh::BoosterType BoosterType = rh::BoosterType::None;
    bool enableStatus = false;
};

}  // namespace rh
