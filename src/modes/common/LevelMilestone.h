#pragma once
// Mode levels grow into difficulty stages and rewards through milestone rows. Every level from 1 to N adds the
// increment of the row in force for it: the last row whose level is at most that level (of rows sharing a
// level, the last), or the first row while no row's level has been reached. The sum is added to the table's
// base; a level of 0 or less gives the base alone.
#include <cmath>
#include <vector>

#include "engine/core/BigInteger.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

struct BossHuntLevelMilestone {
    int level = 0;
    int stageDataIncrease = 0;
    int rewardIncrease = 0;
};

struct RescueCitizenLevelMilestone {
    int level = 0;
    int stageDataIncrease = 0;
    float rewardIncrease = 0.0f;
};

// A Raid row also names one kind of loot of its level group: rows sharing a level form one loot table.
struct RaidLevelMilestone {
    int level = 0;
    int stageDataIncrease = 0;
    int rewardIncrease = 0;
    ItemType rewardType = ItemType::Gold;
    ItemTier rarity = ItemTier::Common;
    int dropRate = 0;
};

namespace level_milestones {

// The index of the row in force for `level` (0 while no row's level has been reached); -1 without rows.
template <class Row>
int RowInForce(const std::vector<Row>& rows, int level) {
    if (rows.empty()) return -1;
    size_t index = 0;
    while (index + 1 < rows.size() && level >= rows[index + 1].level)
        ++index;
    return static_cast<int>(index);
}


// The sum of `increment(row)` over the levels 1..level, the rows ordered by level ascending. `Total` is int
// or BigInteger; `increment` gives what one level adds under that row (a float reward is truncated toward
// zero before it is added, level by level).
template <class Total, class Row, class Increment>
Total Sum(const std::vector<Row>& rows, int level, Increment increment) {
    Total total{};
    if (rows.empty()) return total;
    size_t index = 0;
    for (int i = 1; i <= level; ++i) {
        while (index + 1 < rows.size() && i >= rows[index + 1].level)
            ++index;
        total += increment(rows[index]);
    }
    return total;
}

template <class Row>
int StageIncrease(const std::vector<Row>& rows, int level) {
    return Sum<int>(rows, level, [](const Row& row) { return row.stageDataIncrease; });
}

template <class Row>
BigInteger RewardIncrease(const std::vector<Row>& rows, int level) {
    return Sum<BigInteger>(rows, level, [](const Row& row) {
        return BigInteger(static_cast<long long>(std::trunc(static_cast<double>(row.rewardIncrease))));
    });
}

}  // namespace level_milestones

}  // namespace rh
