#pragma once
// Train cores: rolls, equipment and their bonuses.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class TrainCoreManager {
public:
    void Init() {}
};

}  // namespace rh
