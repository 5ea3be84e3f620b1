#pragma once
// Prices and buys wagon, attack and gold upgrades.
// Created and set up by the service manager. Today it answers the current bonus of each upgrade; the
// buttons that buy them arrive with the upgrade feature.
#include "progression/UpgradeType.h"

namespace rh {

class UpgradeProfile;

class UpgradeManager {
public:
    void Init();
    // The stored bonus of the upgrade (wagons per buy, merges per press, attack and gold percents); 0 for
    // None. Without a saved profile, the defaults (1 wagon, 1 merge).
    int GetCurrentUpgradeBonus(UpgradeType type) const;

private:
    UpgradeProfile* profile = nullptr;
};

}  // namespace rh
