#pragma once
// The upgrades of the main screen's upgrade buttons. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class UpgradeType : uint8_t { BuyWagon = 0, MergeWagon = 1, AttackBonus = 2, GoldBonus = 3, None = 127 };

template <>
struct EnumNames<UpgradeType> {
    static constexpr std::string_view typeName = "UpgradeType";
    static constexpr EnumEntry<UpgradeType> entries[] = {
        {"BuyWagon", UpgradeType::BuyWagon},
        {"MergeWagon", UpgradeType::MergeWagon},
        {"AttackBonus", UpgradeType::AttackBonus},
        {"GoldBonus", UpgradeType::GoldBonus},
        {"None", UpgradeType::None},
    };
};

}  // namespace rh
