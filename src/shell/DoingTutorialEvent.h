#pragma once
// A step the player made that a running tutorial may be waiting for ("BuyWagon", "MergeWagon").
#include <string>

#include "framework/events/GameEvent.h"

namespace rh {

class DoingTutorialEvent : public GameEvent {
public:
    static constexpr const char* BUY_WAGON = "BuyWagon";
    static constexpr const char* MERGE_WAGON = "MergeWagon";
    std::string tutorialEvent;
};

}  // namespace rh
