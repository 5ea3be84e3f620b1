#pragma once
// The generated leaderboard. Its constructor loads its data.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class LeaderboardManager {
public:
    // After a won normal level: moves the player in the generated ranking. The ranking comes with the
    // feature; until then there is nothing to move.
    void UpdateDataAfterOurPlayerClearLevel() {}
};

}  // namespace rh
