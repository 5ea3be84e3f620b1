#pragma once
// The state of one calendar day or checkpoint.
#include <cstdint>

namespace rh {

enum class DailyRewardStatus : uint8_t {
    AlreadyClaim = 0,
    MissedReward = 1,
    TodayRewardAble = 2,
    NextReward = 3,
    TodayRewardClaimed = 4,  // shown like AlreadyClaim; the calendar never sets it
};

}  // namespace rh
