#pragma once
// How a battle bot moves, and so which seats of the train it takes.
#include "framework/utils/EnumNames.h"

namespace rh {

enum class MoveType { Walk = 0, Fly = 1 };

template <>
struct EnumNames<MoveType> {
    static constexpr std::string_view typeName = "MoveType";
    static constexpr EnumEntry<MoveType> entries[] = {
        {"Walk", MoveType::Walk},
        {"Fly", MoveType::Fly},
    };
};

}  // namespace rh
