#pragma once
// Analytics shared by many features.
#include <string_view>

namespace rh {

class TrackingExtension {
public:
    // Every rewarded-video reward: "reward_completed" with "ad_position" and "level" (the player's stage as
    // text). Nothing for a player who owns the no-advertising package.
    static void TrackRewardComplete(std::string_view adPosition);
};

}  // namespace rh
