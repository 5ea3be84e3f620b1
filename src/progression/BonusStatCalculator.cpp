#include "progression/BonusStatCalculator.h"

#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"

namespace rh {

BonusStatCalculator& BonusStatCalculator::Current() {
    if (ServiceManager* services = ServiceManager::ExistingInstance()) {
        if (services->BonusStatCalculator) return *services->BonusStatCalculator;
    }
    static BonusStatCalculator withoutSources;
    return withoutSources;
}

BigInteger BonusStatCalculator::StartValue(BonusStatsType stat) {
    switch (stat) {
        case BonusStatsType::Attack:
        case BonusStatsType::GoldBonus:
            return 100;
        case BonusStatsType::CriticalRate:
        case BonusStatsType::CriticalDmg: {
            const GameManager* gm = GameManager::ExistingInstance();
            const GameConfig* config = gm ? gm->GetData<GameConfig>() : nullptr;
            static const GameConfig defaults;
            if (!config) config = &defaults;
            const float value = stat == BonusStatsType::CriticalRate ? config->defaultCriticalRate
                                                                     : config->defaultCriticalDamagePercent;
            return static_cast<long>(value);
        }
        case BonusStatsType::None:
            return 1;
        default:
            return 0;
    }
}

BigInteger BonusStatCalculator::GetTotal(BonusStatsType stat) const {
    auto it = bonusStatMultipliers.find(stat);
    return it != bonusStatMultipliers.end() ? it->second.Value : StartValue(stat);
}

BigInteger BonusStatCalculator::CalculateDamage(const BigInteger& b) const {
    return b * GetTotal(BonusStatsType::Attack) / 100;
}

BigInteger BonusStatCalculator::CalculateGold(const BigInteger& b) const {
    return b * GetTotal(BonusStatsType::GoldBonus) / 100;
}

BigInteger BonusStatCalculator::CalculateDna(const BigInteger& b) const {
    return b * (BigInteger(100) + GetTotal(BonusStatsType::DNABonus)) / 100;
}

}  // namespace rh
