#pragma once
// One offered level-up bonus pick: the stat and the percentage it adds.
#include "progression/BonusStatsType.h"

namespace rh {

struct LevelUpBonusItem {
    BonusStatsType type = BonusStatsType::None;
    float value = 0;
};

}  // namespace rh
