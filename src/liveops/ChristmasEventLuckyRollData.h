#pragma once
// The Christmas lucky-roll table: the rows Santa's board draws from, the dice recharge and the advertisement
// allowance.
#include <memory>
#include <string>
#include <vector>

#include "services/IRemoteConfigGetter.h"
#include "shell/GameData.h"
#include "shell/ItemType.h"

namespace rh {

struct ItemLuckyRollEventChristmasSingleData {
    int id = 0;
    std::string boarType = "NormalBoard";
    ItemType itemType = ItemType::Gold;
    int tier = 0;
    int quantity = 0;
    int rate = 0;
};

class ChristmasEventLuckyRollData : public GameData, public IRemoteConfigGetter {
public:
    ChristmasEventLuckyRollData();
    // The authored rows of the sheet in `sheetsFolder` in place of the built-in ones; a sheet without usable
    // rows keeps the built-in rows (logged).
    static std::shared_ptr<ChristmasEventLuckyRollData> FromSheet(const std::string& sheetsFolder);

    std::vector<ItemLuckyRollEventChristmasSingleData> ItemLuckyRollEventChristmasDatas;
    int numberEmptyItem = 3;     // empty floors per board
    int diceRechargeTime = 10;   // minutes per recharged die
    int maxDice = 10;            // the recharge stops here
    int numberItemOnBoar = 15;   // one item per floor 1..15
    int maxAdsGetDice = 3;       // advertisement purchases of dice per day
    int diceRollGetPerAds = 5;   // dice per advertisement

    void GetRemoteConfig() override;
    // The first row with that id; the last row when none has it (a default row when there are none).
    const ItemLuckyRollEventChristmasSingleData& GetItemById(int id) const;
    // `numberItemOnBoar` row ids drawn by weight among the rows the player's stage allows; a row of the
    // same type as the one drawn just before is drawn again (a bounded number of times).
    std::vector<int> GetRandomItemOnNormalBoar(int stage) const;
    // `numberEmptyItem` floor numbers 1..15, no two consecutive picks equal or adjacent.
    std::vector<int> GetEmptySlot() const;
    // Whether a row of `type` takes part at `stage`.
    static bool IsUnlocked(ItemType type, int stage);
};

}  // namespace rh
