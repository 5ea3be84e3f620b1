#pragma once
// What a shop package gives: the grant of every reward of a package by its kind, the first-purchase train
// head, and the permanent rewards a restored purchase brings back.
#include <optional>
#include <string>
#include <vector>

#include "liveops/ShopData.h"
#include "shell/ItemData.h"

namespace rh {

class PackageRewards {
public:
    // Grants every reward of the package in order and records the purchase (the bought lists; the price in
    // the spent total for a store package). Returns the display entries of what was credited. The weekly
    // bonus of a diamond reward is added while the package was not bought this week. The saved state that
    // changed is written at once, so a purchase survives a crash. Unless the first reward is the membership,
    // the rewards pop-up shows the entries when `showUI`.
    static std::vector<ItemData> ClaimRewards(const ShopPackageData& data, bool showUI);
    // After the first store purchase of a player who never bought (with the reward switched on): the
    // first-purchase train head is unlocked; its id, or none.
    static std::optional<int> ClaimFirstIAPReward();
    // A restored non-consumable's permanent rewards, again.
    static void CheckRestoreItems(const ShopPackageData& data);

    // A whole number from authored text; none (logged with the package and what it was for) otherwise.
    static std::optional<int> ParseId(const ShopPackageData& data, const RewardItemData& reward, const char* what);
};

}  // namespace rh
