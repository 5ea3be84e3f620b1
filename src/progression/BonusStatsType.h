#pragma once
// The stats that bonuses raise. Stored as one byte.
#include <cstdint>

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

}  // namespace rh
