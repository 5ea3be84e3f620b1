/*
 * Turns sheet rows into the shop's table and draws boards of row ids from it by weight. FromSheet
 * has to fill the table first, as lookups and draws read the same vector. GetRandomItems splits
 * the board between discounted and other rows and has GetItem draw each share; GetItemById turns
 * an id back into its row.
 */
#include "liveops/events/EventChristmasShopData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {

std::shared_ptr<EventChristmasShopData> EventChristmasShopData::FromSheet(const std::string& sheetsFolder) {
    auto data = std::make_shared<EventChristmasShopData>();
    const RawEventChristmasShopData sheet = LoadSheet<RawEventChristmasShopData>(sheetsFolder);
    for (const RawEventChristmasShop& row : sheet.rawEventChristmasShops) {
        if (!IsSoldType(row.Reward)) {
            Log::Errorf("EventChristmasShopData: row {} sells a type the event shop does not sell; it is left out",
                        row.Id);
            continue;
        }
        // The clamps keep FinalPrice between 0 and the full price. A row with rate 0 stays
        // findable by id but is not drawn.
        data->ItemShopEventChristmasDatas.push_back({row.Id, row.Reward, row.Tier, row.Qty, std::max(0, row.Price),
                                                     std::clamp(row.Discount, 0, 100), std::max(0, row.Rate)});
    }
    if (data->ItemShopEventChristmasDatas.empty()) Log::Error("EventChristmasShopData: no rows; the shop stays empty");
    return data;
}

bool EventChristmasShopData::IsSoldType(ItemType type) {
    switch (type) {
        case ItemType::Gold:
        case ItemType::Diamond:
        case ItemType::PetShard:
        case ItemType::BossHuntKey:
        case ItemType::RescueKey:
        case ItemType::WeaponShard:
            return true;
        default:
            return false;
    }
}

const ItemShopEventChristmasSingleData* EventChristmasShopData::GetItemById(int id) const {
    for (const auto& row : ItemShopEventChristmasDatas)
        if (row.id == id) return &row;
    return nullptr;
}

std::vector<int> EventChristmasShopData::GetItem(int numberItem, bool isDiscount) const {
    std::vector<const ItemShopEventChristmasSingleData*> pool;
    int total = 0;
    for (const auto& row : ItemShopEventChristmasDatas) {
        if ((row.discount > 0) != isDiscount || row.rate <= 0) continue;
        pool.push_back(&row);
        total += row.rate;
    }
    std::vector<int> ids;
    if (pool.empty()) return ids;
    for (int i = 0; i < numberItem; ++i) {
        // Walks the pool, taking rates off the pick until it falls inside one. With rates 5, 3 and
        // 2, a pick of 6 passes the first row, becomes 1 and lands on the second.
        int pick = Random::Range(0, total);
        const ItemShopEventChristmasSingleData* chosen = pool.back();
        for (const auto* row : pool) {
            if (pick < row->rate) {
                chosen = row;
                break;
            }
            pick -= row->rate;
        }
        ids.push_back(chosen->id);
    }
    return ids;
}

std::vector<int> EventChristmasShopData::GetRandomItems() const {
    // Low is capped first and then bounds high, so the range cannot turn over. The defaults give 1
    // or 2 discounted places of 6.
    const int low = std::clamp(discountItemMinNumber, 0, numberItemOnBoar);
    const int high = std::clamp(discountItemMaxNumber, low, numberItemOnBoar);
    const int discounted = Random::Range(low, high + 1);
    std::vector<int> ids = GetItem(discounted, true);
    // Uses the number of ids really drawn, so with no discounted row to draw the other rows fill
    // the whole board.
    const std::vector<int> rest = GetItem(numberItemOnBoar - static_cast<int>(ids.size()), false);
    ids.insert(ids.end(), rest.begin(), rest.end());
    return ids;
}

}  // namespace rh
