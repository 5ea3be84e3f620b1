#pragma once
// Whether a pet or weapon bonus is a percent or a plain number.
#include "framework/utils/EnumNames.h"

namespace rh {

enum class StatsValueType { Percent = 0, Number = 1 };

template <>
struct EnumNames<StatsValueType> {
    static constexpr std::string_view typeName = "StatsValueType";
    static constexpr EnumEntry<StatsValueType> entries[] = {
        {"Percent", StatsValueType::Percent},
        {"Number", StatsValueType::Number},
    };
};

}  // namespace rh
