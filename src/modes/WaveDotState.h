#pragma once
// The state of one dot of a wave progress bar: a wave already played, the current one, or one to come.
#include "framework/utils/EnumNames.h"

namespace rh {

enum class WaveDotState { Previous = 0, Current = 1, Next = 2 };

template <>
struct EnumNames<WaveDotState> {
    static constexpr std::string_view typeName = "WaveDotState";
    static constexpr EnumEntry<WaveDotState> entries[] = {
        {"Previous", WaveDotState::Previous},
        {"Current", WaveDotState::Current},
        {"Next", WaveDotState::Next},
    };
};

}  // namespace rh
