#pragma once
// The Christmas event shop's table: the rows a shop board draws from (some of them discounted) and how a
// board is made and refreshed.
#include <memory>
#include <string>
#include <vector>

#include "shell/GameData.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

struct ItemShopEventChristmasSingleData {
    int id = 0;
    ItemType itemType = ItemType::Gold;
    ItemTier Tier = ItemTier::Common;
    int quantity = 0;
    int price = 0;     // socks
    int discount = 0;  // percent; above 0 makes a discounted item
    int rate = 0;      // draw weight

    // The price after the discount, rounded down to a whole sock (150 at 30 % costs 105).
    int FinalPrice() const { return price - price * discount / 100; }
};

class EventChristmasShopData : public GameData {
public:
    std::vector<ItemShopEventChristmasSingleData> ItemShopEventChristmasDatas;
    int discountItemMinNumber = 1;
    int discountItemMaxNumber = 2;
    int dailyFreeRefresh = 2;           // free refreshes per day
    int dailyFreeRefreshCountdown = 8;  // hours between automatic refreshes
    int numberItemOnBoar = 6;           // items per board

    // The rows of the sheet in `sheetsFolder`; rows of a type the shop does not sell are left out (logged).
    static std::shared_ptr<EventChristmasShopData> FromSheet(const std::string& sheetsFolder);

    // Gold, Diamond, pet and weapon shards and the two mode keys.
    static bool IsSoldType(ItemType type);
    // The first row with that id, or null.
    const ItemShopEventChristmasSingleData* GetItemById(int id) const;
    // The row ids of a new board: some discounted draws first, the rest from the other rows. Draws are
    // independent, so a row may stand on the board more than once.
    std::vector<int> GetRandomItems() const;
    // `numberItem` draws among the discounted rows or among the others (none when that group is empty).
    std::vector<int> GetItem(int numberItem, bool isDiscount) const;
};

}  // namespace rh
