#pragma once
// The leaderboard screen. What the post-win chain needs of it: the ranking shown on its own, with an action
// for when it closes. The ranking itself comes with the leaderboard feature; until then the screen shows
// nothing and goes straight on.
#include <functional>

#include "framework/ui/BaseUI.h"

namespace rh {

class LeaderboardPanel : public BaseUI {
public:
    void ShowLeaderboardRankingOnly(std::function<void()> onHide);
};

}  // namespace rh
