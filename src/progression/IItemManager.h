#pragma once
// A collection of summonable items (pets, weapons) that can say which of its items are still locked.
#include <unordered_set>

namespace rh {

class IItemManager {
public:
    virtual ~IItemManager() = default;
    // Adds the id of every item that is not unlocked.
    virtual void GetNotYetUnlockedItemIds(std::unordered_set<int>& ids) const = 0;
};

}  // namespace rh
