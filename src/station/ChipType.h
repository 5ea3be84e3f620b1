#pragma once
// Colour of one chip cell of a chip piece; `None` marks an empty cell.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class ChipType : uint8_t { None = 0, Red = 1, Yellow = 2, Green = 3, Blue = 4, Purple = 5 };

template <>
struct EnumNames<ChipType> {
    static constexpr std::string_view typeName = "ChipType";
    static constexpr EnumEntry<ChipType> entries[] = {
        {"None", ChipType::None},   {"Red", ChipType::Red},   {"Yellow", ChipType::Yellow},
        {"Green", ChipType::Green}, {"Blue", ChipType::Blue}, {"Purple", ChipType::Purple},
    };
};

}  // namespace rh
