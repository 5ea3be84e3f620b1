#pragma once
// Rarity of rewards, pets, weapons, train cores and chip pieces. Stored as one byte.
#include <cstdint>

namespace rh {

enum class ItemTier : uint8_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

}  // namespace rh
