/*
 * Rebuilds the stored stat totals from the sources and passes changes on to the power figure. An
 * event handler picks either one stat or the whole list, CalculateBonusState writes the result
 * into bonusStatMultipliers, and GetTotal and the Calculate readers take it from there. SetSource
 * and Bind just store their input, so they belong before Init or need a recomputation afterwards.
 * Handlers store the totals before they call the power calculator, so a figure that reads them
 * sees the new values.
 */
#include "progression/BonusStatCalculator.h"

#include <cmath>
#include <limits>

#include "battle/BoosterEvents.h"
#include "progression/AttackDamage.h"
#include "progression/EquipmentEvents.h"
#include "progression/PowerCalculator.h"
#include "progression/TrainHeadEvents.h"
#include "progression/UpgradeEvents.h"
#include "shell/BonusOrderData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerEvents.h"
#include "shell/ServiceManager.h"
#include "station/ChipSocketEvents.h"
#include "station/TrainCoreEvents.h"
#include "station/ZombieLabEvents.h"

namespace rh {

namespace {
// One shared source stands in wherever none is set, so the slots hold no null and GetBonusValue
// can call through them unchecked.
const std::shared_ptr<const IBonusSource>& Empty() {
    static const std::shared_ptr<const IBonusSource> empty = std::make_shared<EmptyBonusSource>();
    return empty;
}

// A configured float cut toward zero; a value that is no number or out of range counts as 0.
BigInteger Truncated(float value) {
    if (!std::isfinite(value)) return BigInteger();
    // Cutting goes toward zero on both sides: 5.9 gives 5 and -5.9 gives -5.
    const double cut = std::trunc(static_cast<double>(value));
    if (cut < static_cast<double>(std::numeric_limits<long>::min()) ||
        cut > static_cast<double>(std::numeric_limits<long>::max())) {
        return BigInteger();
    }
    return BigInteger(static_cast<long>(cut));
}

// True for the stats whose groups multiply one another; the sums of the other stats are simply
// added. These two must also start at 100 in StartValue, since a product starting at 0 would stay
// 0.
bool Compounds(BonusStatsType stat) {
    return stat == BonusStatsType::Attack || stat == BonusStatsType::GoldBonus;
}
}  // namespace

BonusStatCalculator::BonusStatCalculator() {
    for (const auto& entry : EnumNames<BonusStatsType>::entries)
        bousStatTypes.push_back(entry.value);
    sources_.fill(Empty());
}

BonusStatCalculator::~BonusStatCalculator() {
    // The installed function holds a pointer to this object, so it has to go when the object does.
    // A calculator that never ran Init leaves the function alone, as another one may have
    // installed it.
    if (installedDamage_) AttackDamage::Reset();
}

BonusStatCalculator& BonusStatCalculator::Current() {
    if (ServiceManager* services = ServiceManager::ExistingInstance()) {
        if (services->BonusStatCalculator) return *services->BonusStatCalculator;
    }
    // Init is not called on this fallback here, so it answers with start values.
    static BonusStatCalculator withoutSources;
    return withoutSources;
}

void BonusStatCalculator::SetSource(BonusFeatureType feature, std::shared_ptr<const IBonusSource> source) {
    const auto index = static_cast<size_t>(feature);
    if (index >= SOURCE_COUNT) {
        Log::Errorf("BonusStatCalculator: no bonus source {}; nothing set", index);
        return;
    }
    // Null is turned into the empty source to keep every slot callable. The stored totals still
    // reflect the old source until they are recomputed.
    sources_[index] = source ? std::move(source) : Empty();
}

// Keeps the pointers without copying, so both objects must outlive their use here. The flag
// records that Bind was called, so Init respects even two null pointers and does not fetch its
// own.
void BonusStatCalculator::Bind(const BonusOrderData* orders, const GameConfig* config) {
    orders_ = orders;
    config_ = config;
    bound_ = true;
}

void BonusStatCalculator::Init() {
    if (!bound_) Bind(GameManager::Data<BonusOrderData>(), GameManager::Data<GameConfig>());
    bonusStatMultipliers.clear();
    CalculateAllBonusStat();
    // Installed after the totals are computed, so the first damage shown through it already
    // includes the bonuses.
    AttackDamage::calculate = [this](const BigInteger& damage) { return CalculateDamage(damage); };
    installedDamage_ = true;

    EventManager& bus = EventManager::Instance();
    constexpr ListenerPriority first = ListenerPriority::First;
    bus.AddListener(this, &BonusStatCalculator::OnBoosterStatusChange, first);
    bus.AddListener(this, &BonusStatCalculator::OnAttackBonusUpdate, first);
    bus.AddListener(this, &BonusStatCalculator::OnGoldBonusUpdate, first);
    bus.AddListener(this, &BonusStatCalculator::OnLevelUpBonusChange, first);
    bus.AddListener(this, &BonusStatCalculator::OnPetUpdateInfos, first);
    bus.AddListener(this, &BonusStatCalculator::OnWeaponUpdateInfos, first);
    bus.AddListener(this, &BonusStatCalculator::OnBuyTrainHead, first);
    bus.AddListener(this, &BonusStatCalculator::OnUpgradeTrainHead, first);
    bus.AddListener(this, &BonusStatCalculator::OnSkillNodeChanged, first);
    bus.AddListener(this, &BonusStatCalculator::OnTempTrainCoreInfoChanged, first);
    bus.AddListener(this, &BonusStatCalculator::OnTrainCoreEquipChanged, first);
    bus.AddListener(this, &BonusStatCalculator::OnBoardUpgrade, first);
    bus.AddListener(this, &BonusStatCalculator::OnBoardChanged, first);
}

void BonusStatCalculator::CalculateAllBonusStat() {
    for (BonusStatsType stat : bousStatTypes)
        CalculateBonusState(stat);
}

// Starts afresh from the start value on every call, so repeated calls do not pile bonuses up.
// Without a group table the start value is stored as the total.
void BonusStatCalculator::CalculateBonusState(BonusStatsType stat) {
    BigInteger total = StartValue(stat);
    if (stat != BonusStatsType::None && orders_) {
        for (const std::vector<BonusFeatureType>& group : orders_->BonusOrders) {
            BigInteger sum;
            for (BonusFeatureType feature : group)
                sum += GetBonusValue(feature, stat);
            if (Compounds(stat)) {
                // Group sums of 50 and 20 give 100 * 150 / 100 = 150, then 150 * 120 / 100 = 180,
                // where plain adding would give 170. Because each step truncates, the order of the
                // groups can change the result. An empty group multiplies by 100 / 100 and changes
                // nothing.
                total = total * (BigInteger(100) + sum) / 100;
            } else {
                total += sum;
            }
        }
    }
    bonusStatMultipliers[stat] = SerializedBigInteger(total);
}

BigInteger BonusStatCalculator::GetBonusValue(BonusFeatureType feature, BonusStatsType stat) const {
    const auto index = static_cast<size_t>(feature);
    if (index >= SOURCE_COUNT) return BigInteger();
    return sources_[index]->GetBonusValue(stat);
}

BigInteger BonusStatCalculator::StartValue(BonusStatsType stat) const {
    switch (stat) {
        case BonusStatsType::Attack:
        case BonusStatsType::GoldBonus:
            return 100;
        case BonusStatsType::CriticalRate:
        case BonusStatsType::CriticalDmg: {
            // With no bound configuration the game manager is asked on each call, and the built-in
            // defaults serve when it has none either.
            const GameConfig* config = config_ ? config_ : GameManager::Data<GameConfig>();
            static const GameConfig defaults;
            if (!config) config = &defaults;
            return Truncated(stat == BonusStatsType::CriticalRate ? config->defaultCriticalRate
                                                                  : config->defaultCriticalDamagePercent);
        }
        case BonusStatsType::None:
            return 1;
        default:
            return 0;
    }
}

BigInteger BonusStatCalculator::GetTotal(BonusStatsType stat) const {
    auto it = bonusStatMultipliers.find(stat);
    // Falling back to the start value keeps the readers below usable before Init; a plain 0 would
    // wipe out damage and gold.
    return it != bonusStatMultipliers.end() ? it->second.Value : StartValue(stat);
}

BigInteger BonusStatCalculator::CalculateDamage(const BigInteger& b) const {
    // Multiplying first keeps small amounts alive: 7 damage at a total of 150 gives 1050 / 100 =
    // 10, while dividing first would give 0.
    return b * GetTotal(BonusStatsType::Attack) / 100;
}

BigInteger BonusStatCalculator::CalculateGold(const BigInteger& b) const {
    return b * GetTotal(BonusStatsType::GoldBonus) / 100;
}

BigInteger BonusStatCalculator::CalculateDna(const BigInteger& b) const {
    // This total counts from 0, unlike Attack and GoldBonus, so the base 100 is added here: 7 at a
    // bonus of 25 gives 875 / 100 = 8.
    return b * (BigInteger(100) + GetTotal(BonusStatsType::DNABonus)) / 100;
}

void BonusStatCalculator::RecalculatePower() {
    if (powerCalculator) powerCalculator->CalculateTotalPower(true);
}

void BonusStatCalculator::RecalculateAllAndPower() {
    CalculateAllBonusStat();
    RecalculatePower();
}

// Other booster types leave the totals as they are, but the power figure is recomputed for them
// too.
void BonusStatCalculator::OnBoosterStatusChange(BoosterStatusChange& e) {
    if (e.BoosterType == BoosterType::BonusAttack) CalculateBonusState(BonusStatsType::Attack);
    if (e.BoosterType == BoosterType::BonusGold) CalculateBonusState(BonusStatsType::GoldBonus);
    RecalculatePower();
}

void BonusStatCalculator::OnAttackBonusUpdate(AttackBonusUpdateEvent&) {
    CalculateBonusState(BonusStatsType::Attack);
    RecalculatePower();
}

// Does not touch the power figure, unlike the attack handler above.
void BonusStatCalculator::OnGoldBonusUpdate(GoldBonusUpdateEvent&) {
    CalculateBonusState(BonusStatsType::GoldBonus);
}

void BonusStatCalculator::OnLevelUpBonusChange(LevelUpBonusChangeEvent&) {
    RecalculateAllAndPower();
}

void BonusStatCalculator::OnPetUpdateInfos(PetUpdateInfosEvent&) {
    CalculateBonusState(BonusStatsType::Attack);
    // The power calculator has its own entry for pet changes, called after the new Attack total is
    // stored.
    if (powerCalculator) powerCalculator->OnPetUpdated();
}

void BonusStatCalculator::OnWeaponUpdateInfos(WeaponUpdateInfosEvent&) {
    CalculateBonusState(BonusStatsType::Attack);
    RecalculatePower();
}

// This handler and those below rebuild every total, since they do not look at the event to learn
// which stat moved.
void BonusStatCalculator::OnBuyTrainHead(BuyTrainHeadEvent&) {
    RecalculateAllAndPower();
}
void BonusStatCalculator::OnUpgradeTrainHead(UpgradeTrainHeadEvent&) {
    RecalculateAllAndPower();
}
void BonusStatCalculator::OnSkillNodeChanged(OnSkillNodeChange&) {
    RecalculateAllAndPower();
}
void BonusStatCalculator::OnTempTrainCoreInfoChanged(OnTempTrainCoreInfoChange&) {
    RecalculateAllAndPower();
}
void BonusStatCalculator::OnTrainCoreEquipChanged(OnTrainCoreEquipChange&) {
    RecalculateAllAndPower();
}
void BonusStatCalculator::OnBoardUpgrade(BoardUpgradeEvent&) {
    RecalculateAllAndPower();
}
void BonusStatCalculator::OnBoardChanged(BoardChangedEvent&) {
    RecalculateAllAndPower();
}

}  // namespace rh
