#pragma once
// Totals of every bonus stat over all their sources, and the readers through which battle and rewards use
// them. Attack and GoldBonus totals are percentages in which 100 means no bonus; the others are added
// percentages (0 = no bonus), except the critical rate and critical damage, which start at the configured
// defaults (GameConfig::defaultCriticalRate, defaultCriticalDamagePercent, cut to whole numbers).
//
// The ten sources (BonusFeatureType) are combined in the authored groups of BonusOrderData: the sources of
// a group add up; for Attack and GoldBonus each group then multiplies the total by (100 + sum) / 100,
// truncating after each group, and for the other stats the sums are added. A source in no group counts
// nothing; one listed twice counts twice.
//
// Totals are computed when a source announces a change, never when read. The calculator's listeners run
// first on every event they hear (ListenerPriority::First), so any other listener of the same event, pets
// and battle objects alike, reads the new totals whenever it registered.
//
// Created and set up by the service manager, which hands it its sources first. Before Init every reader
// finds no entry and gives the stat's start value: damage and gold unchanged, the default critical rate and
// damage, no boss bonus.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/BigInteger.h"
#include "framework/events/EventManager.h"
#include "framework/utils/SerializedBigInteger.h"
#include "progression/BonusFeatureType.h"
#include "progression/BonusStatsType.h"
#include "progression/IBonusSource.h"

namespace rh {

class BonusOrderData;
class GameConfig;
class PowerCalculator;
class BoosterStatusChange;
class AttackBonusUpdateEvent;
class GoldBonusUpdateEvent;
class LevelUpBonusChangeEvent;
class PetUpdateInfosEvent;
class WeaponUpdateInfosEvent;
class BuyTrainHeadEvent;
class UpgradeTrainHeadEvent;
class OnSkillNodeChange;
class OnTempTrainCoreInfoChange;
class OnTrainCoreEquipChange;
class BoardUpgradeEvent;
class BoardChangedEvent;

class BonusStatCalculator : public EventListenerOwner {
public:
    static constexpr size_t SOURCE_COUNT = 10;

    // Every source starts empty.
    BonusStatCalculator();
    ~BonusStatCalculator() override;
    BonusStatCalculator(const BonusStatCalculator&) = delete;
    BonusStatCalculator& operator=(const BonusStatCalculator&) = delete;

    // The service manager's calculator, or (without a service manager, e.g. in a tool or a test) a shared
    // one with no bonus sources. Never searches the scenes, so it is cheap enough for every hit.
    static BonusStatCalculator& Current();

    // Replaces one source (null: the empty source). Takes effect at the next recomputation.
    void SetSource(BonusFeatureType feature, std::shared_ptr<const IBonusSource> source);
    // The power figure recomputed after the stat changes that concern it; none: no figure is kept.
    PowerCalculator* powerCalculator = nullptr;

    // Takes the group table and the configuration from the game manager (unless Bind gave them), computes
    // every total, installs the damage calculation the equipment figures use, and starts listening to the
    // sources' change events.
    void Init();
    // The group table and the configuration to read (either may be null: no groups, default start values).
    void Bind(const BonusOrderData* orders, const GameConfig* config);

    // Every value of BonusStatsType in declaration order, None last.
    std::vector<BonusStatsType> bousStatTypes;
    // The final total of each stat.
    std::map<BonusStatsType, SerializedBigInteger> bonusStatMultipliers;

    void CalculateAllBonusStat();
    // Computes one stat's total and stores it.
    void CalculateBonusState(BonusStatsType stat);
    // What one source adds to one stat; 0 for a value outside the source enumeration.
    BigInteger GetBonusValue(BonusFeatureType feature, BonusStatsType stat) const;

    // The total of one stat; its start value while it has no entry.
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
    BigInteger GetEnergyRechargePercent() const { return GetTotal(BonusStatsType::EnergyRechargeSpd); }
    BigInteger GetIdleRewardBonusPercent() const { return GetTotal(BonusStatsType::IdleRewardBonus); }
    // Entries in bonusStatMultipliers: 10 after Init, None included.
    int GetBonusCount() const { return static_cast<int>(bonusStatMultipliers.size()); }

    // The change events of the sources.
    void OnBoosterStatusChange(BoosterStatusChange& e);
    void OnAttackBonusUpdate(AttackBonusUpdateEvent& e);
    void OnGoldBonusUpdate(GoldBonusUpdateEvent& e);
    void OnLevelUpBonusChange(LevelUpBonusChangeEvent& e);
    void OnPetUpdateInfos(PetUpdateInfosEvent& e);
    void OnWeaponUpdateInfos(WeaponUpdateInfosEvent& e);
    void OnBuyTrainHead(BuyTrainHeadEvent& e);
    void OnUpgradeTrainHead(UpgradeTrainHeadEvent& e);
    void OnSkillNodeChanged(OnSkillNodeChange& e);
    void OnTempTrainCoreInfoChanged(OnTempTrainCoreInfoChange& e);
    void OnTrainCoreEquipChanged(OnTrainCoreEquipChange& e);
    void OnBoardUpgrade(BoardUpgradeEvent& e);
    void OnBoardChanged(BoardChangedEvent& e);

protected:
    // The value a stat's total starts from before any source is added.
    BigInteger StartValue(BonusStatsType stat) const;

private:
    void RecalculatePower();
    void RecalculateAllAndPower();

    std::array<std::shared_ptr<const IBonusSource>, SOURCE_COUNT> sources_;
    const BonusOrderData* orders_ = nullptr;
    const GameConfig* config_ = nullptr;
    bool bound_ = false;
    bool installedDamage_ = false;
};

}  // namespace rh
