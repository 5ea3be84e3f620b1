#pragma once
// The looks of the wagons, brought by the train head. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class WagonThemeType : uint8_t { Normal = 0, Santa = 1, Prison = 2, Dragon = 3, Striker = 4 };

template <>
struct EnumNames<WagonThemeType> {
    static constexpr std::string_view typeName = "WagonThemeType";
    static constexpr EnumEntry<WagonThemeType> entries[] = {
        {"Normal", WagonThemeType::Normal}, {"Santa", WagonThemeType::Santa},     {"Prison", WagonThemeType::Prison},
        {"Dragon", WagonThemeType::Dragon}, {"Striker", WagonThemeType::Striker},
    };
};

}  // namespace rh
