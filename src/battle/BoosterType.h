#pragma once
// The countdown boosters. `None` stands for no booster. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class BoosterType : uint8_t { BonusAttack = 0, BonusGold = 1, None = 127 };

template <>
struct EnumNames<BoosterType> {
    static constexpr std::string_view typeName = "BoosterType";
    static constexpr EnumEntry<BoosterType> entries[] = {
        {"BonusAttack", BoosterType::BonusAttack},
        {"BonusGold", BoosterType::BonusGold},
        {"None", BoosterType::None},
    };
};

}  // namespace rh
