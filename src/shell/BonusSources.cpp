/*
 * Connects the bonus calculator to the features that own the bonuses by wrapping one query per
 * feature in a function object and storing it under that feature's type. Nothing is computed at
 * install time: when the calculator asks a source for a stat, the lambda runs and reads the
 * feature's current state. Profiles are looked up again on each query, while managers are captured
 * as raw pointers taken from the service manager.
 */
#include "shell/BonusSources.h"

#include <memory>

#include "battle/GameController.h"
#include "framework/utils/GameExtension.h"
#include "progression/BonusStatCalculator.h"
#include "progression/UpgradeProfile.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "station/TrainCoreManager.h"

namespace rh {

namespace {

// Wraps a callable that takes a BonusStatsType and gives a BigInteger, so plain functions and
// lambdas can both be handed to SetSource.
template <class F>
std::shared_ptr<const IBonusSource> Source(F&& query) {
    return std::make_shared<FunctionBonusSource>(std::forward<F>(query));
}

// The attack and gold upgrades' current bonus (the other upgrades add to no stat).
BigInteger UpgradeBonus(BonusStatsType stat) {
    // Both checks are on the converted type, so a stat that maps to neither attack nor gold leaves
    // here before the profile is touched.
    const UpgradeType type = GameExtension::ToUpgradeType(stat);
    if (type != UpgradeType::AttackBonus && type != UpgradeType::GoldBonus) return BigInteger();
    const UpgradeProfile* upgrades = GameManager::Profile<UpgradeProfile>();
    if (!upgrades) return BigInteger();
    // An upgrade with no entry yet counts as no bonus; find is used so that a query never adds an
    // entry to the profile.
    auto it = upgrades->upgradeBonuses.find(type);
    return it == upgrades->upgradeBonuses.end() ? BigInteger() : BigInteger(it->second);
}

}  // namespace

// The manager pointers are copied into the lambdas, so the managers must outlive the sources; call
// this again if the services are replaced. Without a booster, pet, weapon or train head manager
// the calculator's slot is left as it was, whereas the last three features are explicitly set to
// null.
void InstallBonusSources(BonusStatCalculator& calculator, const ServiceManager& services) {
    calculator.SetSource(BonusFeatureType::InBattleUpgrade, Source(UpgradeBonus));
    calculator.SetSource(BonusFeatureType::PlayerLevelUp, Source([](BonusStatsType stat) {
                             const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
                             return player ? BigInteger(player->GetLevelUpBonus(stat)) : BigInteger();
                         }));
    if (const BoosterManager* boosters = services.BoosterManager.get()) {
        calculator.SetSource(
            BonusFeatureType::Booster, Source([boosters](BonusStatsType stat) {
                return BigInteger(boosters->GetBoosterBonusFinalValue(GameExtension::ToBoosterType(stat), false));
            }));
    }
    if (const PetManager* pets = services.PetManager.get()) {
        calculator.SetSource(BonusFeatureType::Pet,
                             Source([pets](BonusStatsType stat) { return pets->GetPetBonusValue(stat); }));
    }
    if (const WeaponManager* weapons = services.WeaponManager.get()) {
        calculator.SetSource(BonusFeatureType::Weapon,
                             Source([weapons](BonusStatsType stat) { return weapons->GetTotalBonusValue(stat); }));
    }
    // One manager feeds two slots, because the head's own bonus and its extra bonus are separate
    // features to the calculator.
    if (const TrainHeadManager* heads = services.TrainHeadManager.get()) {
        calculator.SetSource(BonusFeatureType::TrainHead,
                             Source([heads](BonusStatsType stat) { return heads->GetTrainBonus(stat); }));
        calculator.SetSource(BonusFeatureType::TrainHeadBonus,
                             Source([heads](BonusStatsType stat) { return heads->GetTrainExtraBonus(stat); }));
    }
    if (const ZombieLabManager* lab = services.ZombieLabManager.get()) {
        calculator.SetSource(BonusFeatureType::ZombieLabBonus, Source([lab](BonusStatsType stat) {
                                 return BigInteger(lab->GetSkillNodeBonusFinalValue(stat));
                             }));
    } else {
        calculator.SetSource(BonusFeatureType::ZombieLabBonus, nullptr);
    }
    if (const ChipSocketManager* sockets = services.SocketManager.get()) {
        calculator.SetSource(BonusFeatureType::ChipSocket,
                             Source([sockets](BonusStatsType stat) { return sockets->GetBonusStats(stat); }));
    } else {
        calculator.SetSource(BonusFeatureType::ChipSocket, nullptr);
    }
    if (const TrainCoreManager* cores = services.TrainCoreManager.get()) {
        // The expedition's temporary core counts while an expedition runs.
        calculator.SetSource(BonusFeatureType::TrainCore, Source([cores](BonusStatsType stat) {
                                 // The mode is read inside the lambda, so entering or leaving an
                                 // expedition takes effect on the next query without installing
                                 // again. With no battle controller the temporary core is left
                                 // out.
                                 const GameController* battle = GameController::ExistingInstance();
                                 const bool inExpedition = battle && battle->gameMode == GameMode::Expedition;
                                 return cores->GetBonusStats(stat, inExpedition);
                             }));
    } else {
        calculator.SetSource(BonusFeatureType::TrainCore, nullptr);
    }
}

}  // namespace rh
