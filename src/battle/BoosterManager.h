#pragma once
// Runs the timed attack and gold boosters.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class BoosterManager {
public:
    void Init() {}
};

}  // namespace rh
