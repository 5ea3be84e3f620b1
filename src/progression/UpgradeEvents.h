#pragma once
// Raised when an upgrade changes the attack or gold bonus; a train head's new extra bonus raises the gold one.
#include "framework/events/GameEvent.h"

namespace rh {

class AttackBonusUpdateEvent : public GameEvent {};
class GoldBonusUpdateEvent : public GameEvent {};

// The level of newly bought wagons went up; wagons below it go up one level.
class OnLevelWagonBuyChange : public GameEvent {
public:
    int levelWagonBuy = 1;
};

// The upgrade buttons' offer rows changed the height the button group needs above its buttons.
class UpgradeGroupHeightChangeEvent : public GameEvent {
public:
    float bonusHeight = 0.0f;
};

// A level-up choice was claimed (the train plays its upgrade effect).
class GetNewLevelUpBonusItem : public GameEvent {};

}  // namespace rh
