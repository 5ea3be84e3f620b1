#pragma once
// What the win pop-up shows: the rewards (credited when the pop-up is filled), the goals met and what runs
// when the pop-up's chain has finished.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/BigInteger.h"
#include "shell/GameMode.h"
#include "shell/ItemType.h"

namespace rh {

struct WinPanelShowRequest {
    // Rewards in the order they are shown.
    std::vector<std::pair<ItemType, BigInteger>> listItems;
    std::function<void()> nextAction;
    int targetEnemy = -1;  // -1: no kill goal
    int timeOut = -1;      // -1: no time goal
    bool isBossLevel = false;
    bool showReward = true;
    int rescueNum = -1;  // -1: no rescue goal
    // Seconds before the pop-up shows; a negative value means the pop-up's own wait.
    float delayBeforeShowing = 3.0f;
    bool isQuickSweep = false;
    // The mode whose reward this is, for the advertisement's multiplier and position; empty: the running mode.
    // A sweep of a side mode is granted during the normal level.
    std::optional<GameMode> gameMode;
};

}  // namespace rh
