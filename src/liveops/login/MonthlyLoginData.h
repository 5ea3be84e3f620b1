#pragma once
// The login calendar's rewards: one or more items per day of the 28 (rewardType "Normal" on days 1 to 6 of
// a week, "Bonus" on day 7), and the checkpoint rewards keyed by the number of daily rewards taken.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

struct MonthlyLoginItemData {
    int day = 0;  // 1 to 28; for a checkpoint, the count of taken rewards that opens it
    int week = 0;
    std::string rewardType;  // "Normal", "Bonus"
    ItemType itemRewardType = ItemType::Gold;
    ItemTier itemRewardRarity = ItemTier::Common;
    int itemQuantity = 0;
    int itemSupId = 0;  // pet, weapon or train-head id where the kind needs one
};

class MonthlyLoginData : public GameData {
public:
    static constexpr const char* NORMAL = "Normal";
    static constexpr const char* BONUS = "Bonus";
    // The sheet's rewardType of a checkpoint row.
    static constexpr const char* PROGRESS = "Progress";

    std::vector<MonthlyLoginItemData> listMonthlyLoginItemsData;
    // By the count of taken rewards; the key order is the checkpoint order.
    std::map<int, MonthlyLoginItemData> listItemsRewardByProgressLoginDay;

    // The items of that day and reward type, in table order.
    std::vector<MonthlyLoginItemData> GetItemByDayAndRewardType(int day, const std::string& rewardType) const;
    // The checkpoint item under that count, or null.
    const MonthlyLoginItemData* GetItemByProgressLoginDay(int day) const;
    // The checkpoint counts in order.
    std::vector<int> ProgressKeys() const;

    // From RawMonthlyLoginData: "Progress" rows become the checkpoints (a repeated count keeps the first,
    // logged), every other row a daily reward.
    static std::shared_ptr<MonthlyLoginData> FromSheet(const std::string& sheetsFolder);
};

}  // namespace rh
