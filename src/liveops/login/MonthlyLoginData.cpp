/*
 * Turns the login sheet into two collections and answers lookups on them. FromSheet sorts the rows
 * by reward type, with checkpoints going into a map keyed by the count of rewards taken and the
 * rest into a list in sheet order. The calendar screen then reads both through the lookup methods.
 */
#include "liveops/login/MonthlyLoginData.h"

#include "engine/core/Log.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

// Scans the whole list. A day without a matching row gives an empty vector, which callers must
// expect.
std::vector<MonthlyLoginItemData> MonthlyLoginData::GetItemByDayAndRewardType(int day,
                                                                              const std::string& rewardType) const {
    std::vector<MonthlyLoginItemData> items;
    for (const MonthlyLoginItemData& item : listMonthlyLoginItemsData) {
        if (item.day == day && item.rewardType == rewardType) items.push_back(item);
    }
    return items;
}

const MonthlyLoginItemData* MonthlyLoginData::GetItemByProgressLoginDay(int day) const {
    auto it = listItemsRewardByProgressLoginDay.find(day);
    // The pointer leads into the map itself, so it must not be kept longer than this data object.
    return it == listItemsRewardByProgressLoginDay.end() ? nullptr : &it->second;
}

std::vector<int> MonthlyLoginData::ProgressKeys() const {
    std::vector<int> keys;
    for (const auto& [key, item] : listItemsRewardByProgressLoginDay)
        keys.push_back(key);
    return keys;
}

std::shared_ptr<MonthlyLoginData> MonthlyLoginData::FromSheet(const std::string& sheetsFolder) {
    auto data = std::make_shared<MonthlyLoginData>();
    const RawMonthlyLoginData sheet = LoadSheet<RawMonthlyLoginData>(sheetsFolder);
    for (const RawMonthlyLogin& raw : sheet.rawMonthlyLogins) {
        MonthlyLoginItemData item;
        item.day = raw.Day;
        item.week = raw.Week;
        item.rewardType = raw.RewardType;
        item.itemRewardType = raw.Reward;
        item.itemRewardRarity = raw.Rarity;
        item.itemQuantity = raw.Qty;
        item.itemSupId = raw.SupId;
        if (item.rewardType == PROGRESS) {
            // emplace leaves an existing key alone and reports false, so the first row stays in
            // place.
            if (!data->listItemsRewardByProgressLoginDay.emplace(item.day, item).second)
                Log::Errorf("MonthlyLoginData: a second checkpoint for {} rewards taken is dropped", item.day);
        } else {
            data->listMonthlyLoginItemsData.push_back(item);
        }
    }
    return data;
}

}  // namespace rh
