#pragma once
// Raised by the chip-socket boards when what they add to the stats may have changed.
#include "framework/events/GameEvent.h"

namespace rh {

// A chip piece was placed on, moved on or taken off a board.
class BoardChangedEvent : public GameEvent {
public:
    int boardId = 0;
};

// A board went up a level: the board's index and its new level.
class BoardUpgradeEvent : public GameEvent {
public:
    int boarId = 0;
    int level = 0;
};

}  // namespace rh
