#pragma once
// How a projectile flies: straight, on a ballistic curve or homing. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class ProjectileMoveType : uint8_t { Straight = 0, Curve = 1, Traceable = 2 };

template <>
struct EnumNames<ProjectileMoveType> {
    static constexpr std::string_view typeName = "ProjectileMoveType";
    static constexpr EnumEntry<ProjectileMoveType> entries[] = {
        {"Straight", ProjectileMoveType::Straight},
        {"Curve", ProjectileMoveType::Curve},
        {"Traceable", ProjectileMoveType::Traceable},
    };
};

}  // namespace rh
