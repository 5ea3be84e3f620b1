#pragma once
// One reward as a screen shows it: the pet, weapon, train head or chip piece shown (0 when the kind has
// none), the kind, the amount shown, the tier of the border and the multiplier the amount counts up by.
#include "engine/core/BigInteger.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

struct ItemData {
    int Id = 0;
    ItemType type{};
    BigInteger value;
    ItemTier tier{};
    int rewardMultiplier = 1;

    ItemData() = default;
    ItemData(int id, ItemType itemType, BigInteger amount, ItemTier itemTier, int multiplier = 1)
        : Id(id), type(itemType), value(std::move(amount)), tier(itemTier), rewardMultiplier(multiplier) {}
};

}  // namespace rh
