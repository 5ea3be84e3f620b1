#include "liveops/LeaderboardPanel.h"

#include "engine/core/Log.h"

namespace rh {

void LeaderboardPanel::ShowLeaderboardRankingOnly(std::function<void()> onHide) {
    Log::Info("Leaderboard ranking due after a won level (the ranking screen is not part of this build)");
    if (onHide) onHide();
}

}  // namespace rh
