#pragma once
// The battle phases that the battle controller announces on the event bus.
#include "framework/events/GameEvent.h"

namespace rh {

// A level (or mode battle) has stopped: zombies cheer and stand, guns and bots forget their targets.
class StopBattleEvent : public GameEvent {};

// The player's saved stage and level have moved on to the next level (in memory; the autosave stores them).
class NextLevelEvent : public GameEvent {};

// The battle is cleared: every zombie and projectile leaves at once, without a death event or a reward.
class ResetBattleEvent : public GameEvent {};

}  // namespace rh
