#pragma once
// Rarity of rewards, pets, weapons, train cores and chip pieces. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class ItemTier : uint8_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

template <>
struct EnumNames<ItemTier> {
    static constexpr std::string_view typeName = "ItemTier";
    static constexpr EnumEntry<ItemTier> entries[] = {
        {"Common", ItemTier::Common}, {"Uncommon", ItemTier::Uncommon},   {"Rare", ItemTier::Rare},
        {"Epic", ItemTier::Epic},     {"Legendary", ItemTier::Legendary},
    };
};

}  // namespace rh
