#pragma once
// How an agent strikes: in melee or from range. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class AttackType : uint8_t { Melee = 0, Ranger = 1 };

template <>
struct EnumNames<AttackType> {
    static constexpr std::string_view typeName = "AttackType";
    static constexpr EnumEntry<AttackType> entries[] = {
        {"Melee", AttackType::Melee},
        {"Ranger", AttackType::Ranger},
    };
};

}  // namespace rh
