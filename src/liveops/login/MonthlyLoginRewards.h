#pragma once
// What a calendar item pays: gold and diamonds to the wallet (without the change event: the figures catch up
// when the reward particles land), pet and weapon shards, boss-hunt and rescue keys, train tickets. Other
// kinds pay nothing here.
#include <optional>
#include <string>
#include <vector>

#include "liveops/login/MonthlyLoginData.h"
#include "shell/ItemData.h"

namespace rh {

class MonthlyLoginRewards {
public:
    // Pays the item; the item as the rewards pop-up shows it, or none for a kind the calendar does not pay.
    static std::optional<ItemData> Grant(const MonthlyLoginItemData& item);
    // The rewards pop-up with these items after `delay` seconds of real time (nothing for an empty list).
    static void ShowRewards(std::vector<ItemData> items, float delay);
    // "Day 3" and "Day 3 Missed" in the current language.
    static std::string DayText(int day);
    static std::string MissedDayText(int day);
    // The icon of a calendar item by its kind, or null to keep the authored one.
    static const std::string* IconOf(const MonthlyLoginItemData& item);
};

}  // namespace rh
