#pragma once
// Works out the reward for the time the player was away.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class IdleRewardManager {
public:
    void Init() {}
    void GetInfosOfflineReward() {}
};

}  // namespace rh
