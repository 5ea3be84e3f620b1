#pragma once
// The generated leaderboard. Its constructor loads its data.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class LeaderboardManager {
public:

};

}  // namespace rh
