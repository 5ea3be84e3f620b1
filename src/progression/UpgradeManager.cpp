/*
 * Runs a purchase in two halves: CanUpgrade checks the conditions and takes the gold, then
 * ApplyUpgrade counts the buy, stores the new bonus and sets off its effect. Counts, bonuses and
 * milestones live in UpgradeProfile and the formulas in UpgradeData; the only progress kept here
 * is the cached price per type. Init has to run first, since it binds those pointers and fills the
 * cache. A level-up offer is a separate path: CheckShowOfferLevelUp finds it and LevelUpUpgrade
 * takes it.
 */
#include "progression/UpgradeManager.h"

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/platform/Localization.h"
#include "liveops/QuestManager.h"
#include "progression/UpgradeData.h"
#include "progression/UpgradeProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"

namespace rh {

void UpgradeManager::Init() {
    playerProfile = GameManager::Profile<PlayerProfile>();
    upgradeProfile = GameManager::Profile<UpgradeProfile>();
    upgradeData = GameManager::Data<UpgradeData>();
    upgradeCosts.clear();
    for (UpgradeType type : UpgradeProfile::upgradeTypes) {
        const int count = upgradeProfile ? upgradeProfile->GetUpgradeCount(type) : 0;
        // Prices are derived from the buy count, not loaded. A count of 3 takes four steps from
        // BaseCost, for buy counts 0 to 3, so even the first buy costs one step more than
        // BaseCost.
        upgradeCosts[type] =
            upgradeData ? upgradeData->CalculateUpgradeCost(type, count + 1, 0, BigInteger(0)) : BigInteger(0);
    }
}

const GameConfig* UpgradeManager::Config() const {
    return GameManager::Data<GameConfig>();
}

BigInteger UpgradeManager::GetUpgradeCost(UpgradeType type) const {
    auto it = upgradeCosts.find(type);
    return it == upgradeCosts.end() ? BigInteger(0) : it->second;
}

int UpgradeManager::GetCurrentUpgradeBonus(UpgradeType type) const {
    if (type == UpgradeType::None) return 0;
    return upgradeProfile ? upgradeProfile->GetCurrentBonus(type) : UpgradeProfile::GetDefaultBonus(type);
}

int UpgradeManager::GetNextUpgradeBonus(UpgradeType type) const {
    if (!upgradeData) return 0;
    const int milestone = upgradeProfile ? upgradeProfile->GetBonusMilestone(type) : -1;
    return upgradeData->CalculateUpgradeBonus(type, GetCurrentUpgradeBonus(type), milestone);
}

// A true result for a gold buy means the gold is already gone, so call it once per purchase and
// follow it with ApplyUpgrade; use CanUpgradeByGold to merely ask. The gold check comes last so
// that a refusal for wagons or room costs nothing.
bool UpgradeManager::CanUpgrade(UpgradeType type, std::string& message, bool isAdsBuy) {
    message.clear();
    if (type == UpgradeType::MergeWagon) {
        GameController* controller = GameController::ExistingInstance();
        if (!controller || !controller->train || !controller->train->CanMerge()) {
            message = Localization::Get(NO_WAGON_TO_MERGE);
            return false;
        }
    }
    if (type == UpgradeType::BuyWagon && playerProfile) {
        const int room = playerProfile->maxWagonCount - static_cast<int>(playerProfile->wagons.size());
        // The whole batch must fit: with a maximum of 20, 18 wagons on the train and a bonus of 3,
        // the room is 2 and the buy is refused.
        if (room < GetCurrentUpgradeBonus(UpgradeType::BuyWagon)) {
            message = Localization::Get(MAX_WAGON);
            return false;
        }
    }
    if (isAdsBuy) return true;
    if (playerProfile && playerProfile->ConsumeGold(GetUpgradeCost(type))) return true;
    message = Localization::Get(NOT_ENOUGH_GOLD);
    return false;
}

// An advertisement buy leaves both the gold count and the cached price alone, so it doesn't make
// the next gold buy dearer. It still advances the bonus.
void UpgradeManager::ApplyUpgrade(UpgradeType type, bool isByAds) {
    if (!upgradeProfile) return;
    if (isByAds) {
        upgradeProfile->AddAdsCount(type);
    } else {
        const int count = upgradeProfile->AddUpgradeCount(type);
        if (upgradeData)
            upgradeCosts[type] = upgradeData->CalculateUpgradeCost(type, count + 1, count, GetUpgradeCost(type));
    }
    // Stored before the switch, so the events below go out with the new value already in the
    // profile. For the percent upgrades this must run once per buy, because the next bonus is
    // built on the stored one: 20 with a step of 5 becomes 25, and a second call would make it 30.
    upgradeProfile->SetBonus(type, static_cast<float>(GetNextUpgradeBonus(type)));

    // Outside a running game there may be no controller or services; the buy is still counted and
    // its bonus kept, and only the effect or quest step is left out.
    ServiceManager* services = ServiceManager::ExistingInstance();
    QuestManager* quests = services ? services->QuestManager.get() : nullptr;
    GameController* controller = GameController::ExistingInstance();
    switch (type) {
        case UpgradeType::BuyWagon:
            if (controller) controller->AddWagons();
            break;
        case UpgradeType::MergeWagon:
            if (controller) controller->MergeWagons();
            break;
        case UpgradeType::AttackBonus:
            attackBonusUpdateEvent.Trigger();
            if (quests) quests->AddOrSetQuestProgress(QuestType::UpgradeAtk, "1");
            break;
        case UpgradeType::GoldBonus:
            goldBonusUpdateEvent.Trigger();
            if (quests) quests->AddOrSetQuestProgress(QuestType::UpgradeGoldBonus, "1");
            break;
        default:
            break;
    }
}

bool UpgradeManager::CanUpgradeByGold(UpgradeType type) const {
    return playerProfile && playerProfile->CanConsumeGold(GetUpgradeCost(type));
}

bool UpgradeManager::CanUpgradeBuyAds(UpgradeType type) const {
    const GameConfig* config = Config();
    if (!config || !config->showBuyUpgradeAdsBtn) return false;
    if (!playerProfile || playerProfile->currentGameStage < config->stageShowBuyUpgradeAdsBtn) return false;
    // Counts already used are compared, so a limit of 3 allows buys at counts 0, 1 and 2.
    return GetAdsCount(type) < config->adsUpgradePerDay;
}

const RawUpgradeBonus* UpgradeManager::CheckShowOfferLevelUp(UpgradeType type) const {
    if (!upgradeData || !upgradeProfile) return nullptr;
    return upgradeData->FindLevelUpBonus(type, upgradeProfile->GetUpgradeCount(type),
                                         upgradeProfile->GetBonusMilestone(type));
}

const RawUpgradeBonus* UpgradeManager::GetCurrentUpgradeLevelData(UpgradeType type) const {
    if (!upgradeData || !upgradeProfile) return nullptr;
    return upgradeData->GetBonusMilestone(type, upgradeProfile->GetBonusMilestone(type));
}

void UpgradeManager::LevelUpUpgrade(UpgradeType type, bool isLevelUpWagon) {
    if (!upgradeProfile) return;
    // The milestone must advance before the row is looked up, so that the row is the one just
    // taken: from -1 it moves to 0, and the first bonus row is read.
    upgradeProfile->LevelUpUpgrade(type);
    const RawUpgradeBonus* row = GetCurrentUpgradeLevelData(type);
    switch (type) {
        case UpgradeType::MergeWagon:
            if (row) upgradeProfile->SetBonus(type, row->Bonus);
            break;
        case UpgradeType::BuyWagon:
            if (isLevelUpWagon)
                upgradeProfile->ChangeLevelWagonBuy(upgradeProfile->GetLevelWagonBuy() + 1);
            else if (row)
                upgradeProfile->SetBonus(type, row->Bonus);
            break;
        // The percent upgrades store nothing here. GetNextUpgradeBonus reads the new milestone at
        // the next buy and takes its larger or smaller step from there.
        default:
            break;
    }
}

int UpgradeManager::GetAdsCount(UpgradeType type) const {
    return upgradeProfile ? upgradeProfile->GetAdsCount(type) : 0;
}

}  // namespace rh
