#pragma once
// The login calendar's events.
#include "framework/events/GameEvent.h"

namespace rh {

// The day (1-based) whose reward is to be taken now.
class MonthlyLoginTakeRewardTodayEvent : public GameEvent {
public:
    int idDay = 0;
};

// A calendar row has taken a day's reward.
class LoginRewardTakenEvent : public GameEvent {};

}  // namespace rh
