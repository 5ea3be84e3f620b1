#pragma once
// Whether a hit strikes one target or an area. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class DamageType : uint8_t { Single = 0, Aoe = 1 };

template <>
struct EnumNames<DamageType> {
    static constexpr std::string_view typeName = "DamageType";
    static constexpr EnumEntry<DamageType> entries[] = {
        {"Single", DamageType::Single},
        {"Aoe", DamageType::Aoe},
    };
};

}  // namespace rh
