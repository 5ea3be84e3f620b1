#pragma once
// Raised by the zombie lab when a research node's countdown ends, with the stat that node raises.
#include "framework/events/GameEvent.h"
#include "progression/BonusStatsType.h"

namespace rh {

class OnSkillNodeChange : public GameEvent {
public:
    BonusStatsType bonusStatsType = BonusStatsType::None;
};

}  // namespace rh
