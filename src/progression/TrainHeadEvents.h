#pragma once
// What the train heads tell the rest of the game.
#include "framework/events/GameEvent.h"

namespace rh {

// Another head was put in use.
class UseTrainHeadEvent : public GameEvent {
public:
    int UsedId = 0;
};

// A head was unlocked.
class BuyTrainHeadEvent : public GameEvent {
public:
    int unlockedId = 0;
};

// A head went up a level.
class UpgradeTrainHeadEvent : public GameEvent {
public:
    int trainId = 0;
};

// A level change unlocked an extra bonus of a head (never raised while loading).
class GoldBonusUpdateEvent : public GameEvent {};

}  // namespace rh
