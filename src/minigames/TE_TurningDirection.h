#pragma once
// The turn a wagon takes at a crossroad of the traffic board. Left is a quarter turn counter-clockwise seen
// from above, Right a quarter turn clockwise; a U-turn is two quarter turns to the same side.
#include "framework/utils/EnumNames.h"

namespace rh {

enum class TE_TurningDirection { Straight = 0, Left = 1, Right = 2, UTurnLeft = 3, UTurnRight = 4 };

template <>
struct EnumNames<TE_TurningDirection> {
    static constexpr std::string_view typeName = "TE_TurningDirection";
    static constexpr EnumEntry<TE_TurningDirection> entries[] = {
        {"Straight", TE_TurningDirection::Straight},     {"Left", TE_TurningDirection::Left},
        {"Right", TE_TurningDirection::Right},           {"UTurnLeft", TE_TurningDirection::UTurnLeft},
        {"UTurnRight", TE_TurningDirection::UTurnRight},
    };
};

}  // namespace rh
