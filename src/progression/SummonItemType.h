#pragma once
// What a summon hands out, and which result screen layout it takes. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class SummonItemType : uint8_t { PetShard = 0, WeaponShard = 1, ChipShard = 2, None = 127 };

template <>
struct EnumNames<SummonItemType> {
    static constexpr std::string_view typeName = "SummonItemType";
    static constexpr EnumEntry<SummonItemType> entries[] = {
        {"PetShard", SummonItemType::PetShard},
        {"WeaponShard", SummonItemType::WeaponShard},
        {"ChipShard", SummonItemType::ChipShard},
        {"None", SummonItemType::None},
    };
};

}  // namespace rh
