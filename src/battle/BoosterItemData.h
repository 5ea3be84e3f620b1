#pragma once
// What one row of the booster pop-up shows, and the rules of its texts.
#include <string>

#include "battle/BoosterType.h"

namespace rh {

struct BoosterItemData {
    BoosterType type = BoosterType::None;
    int value = 0;  // percent (shown also while the booster is idle)
    int level = 0;
    int upgradeProgress = 0;  // advertisements watched
    float durationOffer = 0;  // seconds one advertisement adds
    float durationTotal = 0;  // seconds left

    // Advertisements towards the next level: 0 or 1 of 2.
    int ProgressTowardsLevel() const;
};

// Minutes and seconds, two digits each ("00:59" for 59.9, "60:00" for 3600); negative counts as 0.
std::string ChangeFormatTime(float seconds);

}  // namespace rh
