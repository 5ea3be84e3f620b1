#pragma once
// Raised when an upgrade (or a train head) changes the attack or gold bonus.
#include "framework/events/GameEvent.h"

namespace rh {

class AttackBonusUpdateEvent : public GameEvent {};
class GoldBonusUpdateEvent : public GameEvent {};

}  // namespace rh
