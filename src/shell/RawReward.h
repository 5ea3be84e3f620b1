#pragma once
// One reward row: what is given, the rarity of the shards to summon (and the display tier), and the amount
// before and the multiplier. Every field starts at zero; callers set the multiplier to 1 for a plain reward.
#include "engine/core/BigInteger.h"
#include "shell/ItemTier.h"
#include "shell/ItemType.h"

namespace rh {

struct RawReward {
    ItemType RewardType{};
    ItemTier Rarity{};
    BigInteger BaseQuantity;
    int RewardMultiplier = 0;
};

}  // namespace rh
