#pragma once
// Totals of every bonus stat over all their sources, and the readers through which battle and rewards use
// them. Attack and GoldBonus totals are percentages in which 100 means no bonus; the others are added
// percentages (0 = no bonus), except the critical rate and critical damage, which start at the configured
// defaults (GameConfig::defaultCriticalRate, defaultCriticalDamagePercent, cut to whole numbers).
//
// Created and set up by the service manager. Until the bonus sources are summed, every total is its start
// value, so the readers give the neutral results: damage and gold unchanged, the default critical rate and
// damage, no boss bonus.
#include <map>

#include "engine/core/BigInteger.h"
#include "framework/utils/SerializedBigInteger.h"
#include "progression/BonusStatsType.h"

namespace rh {

class BonusStatCalculator {
public:
    void Init() {}

    // The service manager's calculator, or (without a service manager, e.g. in a tool or a test) a shared
    // one with no bonus sources. Never searches the scenes, so it is cheap enough for every hit.
    static BonusStatCalculator& Current();

    // The final total of each stat. A stat without an entry reads as its start value.
    std::map<BonusStatsType, SerializedBigInteger> bonusStatMultipliers;

    // The total of one stat.
    BigInteger GetTotal(BonusStatsType stat) const;

    // b x total[Attack] / 100 (multiplied first, one truncating division).
    BigInteger CalculateDamage(const BigInteger& b) const;
    // b x total[GoldBonus] / 100.
    BigInteger CalculateGold(const BigInteger& b) const;
    // b x (100 + total[DNABonus]) / 100.
    BigInteger CalculateDna(const BigInteger& b) const;
    BigInteger GetBonusAttack() const { return GetTotal(BonusStatsType::Attack); }
    BigInteger GetCriticalRate() const { return GetTotal(BonusStatsType::CriticalRate); }
    BigInteger GetCriticalDamagePercent() const { return GetTotal(BonusStatsType::CriticalDmg); }
    BigInteger GetBossBonusDamagePercent() const { return GetTotal(BonusStatsType::DmgAgainstBoss); }

protected:
    // The value a stat's total starts from before any source is added.
    static BigInteger StartValue(BonusStatsType stat);
};

}  // namespace rh
