#pragma once
// The stats that bonuses raise. Stored as one byte.
#include <cstdint>

#include "framework/utils/EnumNames.h"

namespace rh {

enum class BonusStatsType : uint8_t {
    Attack = 0,
    CriticalRate = 1,
    CriticalDmg = 2,
    GoldBonus = 3,
    DNABonus = 4,
    EnergyRechargeSpd = 5,
    DmgAgainstBoss = 6,
    IdleRewardBonus = 7,
    PetDmg = 8,
    None = 127,
};

template <>
struct EnumNames<BonusStatsType> {
    static constexpr std::string_view typeName = "BonusStatsType";
    static constexpr EnumEntry<BonusStatsType> entries[] = {
        {"Attack", BonusStatsType::Attack},
        {"CriticalRate", BonusStatsType::CriticalRate},
        {"CriticalDmg", BonusStatsType::CriticalDmg},
        {"GoldBonus", BonusStatsType::GoldBonus},
        {"DNABonus", BonusStatsType::DNABonus},
        {"EnergyRechargeSpd", BonusStatsType::EnergyRechargeSpd},
        {"DmgAgainstBoss", BonusStatsType::DmgAgainstBoss},
        {"IdleRewardBonus", BonusStatsType::IdleRewardBonus},
        {"PetDmg", BonusStatsType::PetDmg},
        {"None", BonusStatsType::None},
    };
};

}  // namespace rh
