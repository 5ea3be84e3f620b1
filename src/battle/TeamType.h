#pragma once
// The side an agent fights on. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class TeamType : uint8_t { Neutral = 0, Ally = 1, Enemy = 2 };

template <>
struct EnumNames<TeamType> {
    static constexpr std::string_view typeName = "TeamType";
    static constexpr EnumEntry<TeamType> entries[] = {
        {"Neutral", TeamType::Neutral},
        {"Ally", TeamType::Ally},
        {"Enemy", TeamType::Enemy},
    };
};

}  // namespace rh
