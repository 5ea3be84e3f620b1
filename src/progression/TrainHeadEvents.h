#pragma once
// What the train heads tell the rest of the game.
#include "framework/events/GameEvent.h"
#include "progression/UpgradeEvents.h"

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

// A level change that unlocks an extra bonus of a head raises GoldBonusUpdateEvent (never while loading); the
// upgrade buttons raise the same event.

}  // namespace rh
