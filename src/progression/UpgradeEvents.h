#pragma once
// Raised when an upgrade changes the attack or gold bonus; a train head's new extra bonus raises the gold one.
#include "framework/events/GameEvent.h"

namespace rh {

class AttackBonusUpdateEvent : public GameEvent {};
class GoldBonusUpdateEvent : public GameEvent {};

}  // namespace rh
