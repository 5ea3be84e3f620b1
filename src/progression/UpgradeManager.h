#pragma once
// Prices and buys wagon, attack and gold upgrades.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class UpgradeManager {
public:
    void Init() {}
};

}  // namespace rh
