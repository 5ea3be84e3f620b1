#pragma once
// The zombie-lab research tree and its research countdowns.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class ZombieLabManager {
public:
    void InitInfosSkillNodes() {}
};

}  // namespace rh
