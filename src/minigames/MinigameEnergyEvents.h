#pragma once
// The events of the two energy mini-games: their energy after every change, their refill countdowns, and the
// Zombie Capture board's first-time guide.
#include "framework/events/GameEvent.h"

namespace rh {

class ZombieCaptureEnergyChangeEvent : public GameEvent {
public:
    int currentEnergy = 0;
    int maxEnergy = 0;
};

class TrafficEscapeEnergyChangeEvent : public GameEvent {
public:
    int currentEnergy = 0;
    int maxEnergy = 0;
};

// The refill countdown of each mini-game: every second it counts and at each refresh of its screens.
class ZombieCaptureEnergyReplenishmentEvent : public GameEvent {
public:
    int currentReplenishmentTimeInSecond = 0;
    bool isReplenishing = false;
};

class TrafficEscapeEnergyReplenishmentEvent : public GameEvent {
public:
    int currentReplenishmentTimeInSecond = 0;
    bool isReplenishing = false;
};

// A Zombie Capture board tile whose zombie has just left it (raised during the first-time guide).
class MoveZombieCaptureTile : public GameEvent {
public:
    int posX = 0;  // row
    int posY = 0;  // column
};

}  // namespace rh
