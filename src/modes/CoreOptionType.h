/*
 * Numbers the core option bonuses and pairs each number with its text name through an EnumNames
 * specialization.
 */
#pragma once
// The bonus an Expedition core option grants. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

// Values are explicit because the number is what gets stored; renumbering would change the meaning
// of stored options.
enum class CoreOptionType : uint8_t {
    Attack = 0,
    CritRate = 1,
    CritDmg = 2,
    GoldBonus = 3,
    BossDmg = 4,
    PetDmg = 5,
    RarityUp = 6,
};

template <>
struct EnumNames<CoreOptionType> {
    static constexpr std::string_view typeName = "CoreOptionType";
    // A new enumerator needs its own row here.
    static constexpr EnumEntry<CoreOptionType> entries[] = {
        {"Attack", CoreOptionType::Attack},     {"CritRate", CoreOptionType::CritRate},
        {"CritDmg", CoreOptionType::CritDmg},   {"GoldBonus", CoreOptionType::GoldBonus},
        {"BossDmg", CoreOptionType::BossDmg},   {"PetDmg", CoreOptionType::PetDmg},
        {"RarityUp", CoreOptionType::RarityUp},
    };
};

}  // namespace rh
