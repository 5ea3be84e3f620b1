#pragma once
// The energy events of the two energy mini-games, raised after every change of their energy.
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

}  // namespace rh
