#pragma once
// The groups in which the bonus calculator combines the bonus sources: the sources of one group add up, and
// the groups apply one after the other (for Attack and GoldBonus each group multiplies the total).
#include <vector>

#include "progression/BonusFeatureType.h"
#include "shell/GameData.h"

namespace rh {

class BonusOrderData : public GameData {
public:
    std::vector<std::vector<BonusFeatureType>> BonusOrders;  // groups in order, each its sources in order
};

}  // namespace rh
