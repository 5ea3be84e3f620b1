/*
 * Builds the rows of the head list, changes which heads are owned, upgraded and in use, and sums
 * their bonuses. The heads and the id in use stay in the profile; the rows only point at those
 * heads, so they have to be rebuilt if the profile's list is replaced. A paid unlock charges first
 * and then goes through the free UnlockTrainHead, which may in turn call CheckUseTrainHead.
 * Queries that need the profile answer zero, null or false without it.
 */
#include "progression/TrainHeadManager.h"

#include "engine/core/Log.h"
#include "framework/utils/EnumNames.h"
#include "liveops/QuestManager.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadProfile.h"
#include "services/TrackingManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"

namespace rh {

TrainHeadProfile* TrainHeadManager::Profile() const {
    TrainHeadProfile* profile = GameManager::Profile<TrainHeadProfile>();
    if (!profile) Log::Error("TrainHeadManager: no train-head profile");
    return profile;
}

// Can run again: the rows are cleared and rebuilt. They are filled before the queued restores are
// applied, because an unlock may put its head in use and then has to update the isUsing flags of
// these rows.
void TrainHeadManager::Init() {
    trainHeadItemData.clear();
    TrainHeadProfile* profile = Profile();
    if (profile) {
        trainHeadItemData.reserve(profile->TrainHeadInfos.size());
        for (const auto& info : profile->TrainHeadInfos) {
            TrainHeadItemData row;
            row.info = info.get();
            row.isUsing = info->id == profile->usingTrainHeadId;
            // Only the first unlock way decides; "coming soon" further down the list leaves the
            // row available. A head without table data or without any unlock way is available too.
            row.isAvaialable = info->data == nullptr || info->data->UnlockInfos.empty() ||
                               info->data->UnlockInfos.front().UnlockType != PriceCurrencyType::ComingSoon;
            // The size before the push is the index this row is about to get.
            row.Init(static_cast<int>(trainHeadItemData.size()));
            trainHeadItemData.push_back(row);
        }
    }
    std::vector<int> pending;
    // Swapping empties the shared queue before any unlock raises its events, so an id queued
    // meanwhile neither disturbs this loop nor gets lost.
    pending.swap(pendingRestores_);
    for (int id : pending) {
        TrainHeadInfo* info = profile ? profile->GetTrainHeadInfo(id) : nullptr;
        if (info && !info->IsUnlock()) UnlockTrainHead(*info);
    }
}

int TrainHeadManager::GetTotalTrainCount() const {
    const TrainHeadData* table = GameManager::Data<TrainHeadData>();
    return table ? static_cast<int>(table->TrainHeads.size()) : 0;
}

// Counts the heads of the profile, while GetTotalTrainCount counts the rows of the table.
int TrainHeadManager::GetTotalUnlockedTrainCount() const {
    const TrainHeadProfile* profile = Profile();
    if (!profile) return 0;
    int count = 0;
    for (const auto& info : profile->TrainHeadInfos)
        count += info->IsUnlock() ? 1 : 0;
    return count;
}

TrainHeadItemData* TrainHeadManager::GetTrainDataByIndex(int index) {
    if (trainHeadItemData.empty()) return nullptr;
    const int count = static_cast<int>(trainHeadItemData.size());
    // The remainder of a negative index is negative in C++, hence the added count. With 5 rows,
    // index -1 gives -1, then 4, the last row; index 7 gives 2.
    return &trainHeadItemData[static_cast<size_t>(((index % count) + count) % count)];
}

TrainHeadInfo* TrainHeadManager::GetTrainHeadInfoById(int id) const {
    const TrainHeadProfile* profile = Profile();
    return profile ? profile->GetTrainHeadInfo(id) : nullptr;
}

bool TrainHeadManager::IsTrainHeadUnlocked(int id) const {
    const TrainHeadInfo* info = GetTrainHeadInfoById(id);
    return info && info->IsUnlock();
}

// The configured stage itself already counts as unlocked. A missing profile or config reads as
// locked.
bool TrainHeadManager::IsFeatureUnlock() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    return player && config && player->currentGameStage >= config->stageUnlockTrainHead;
}

// The level of the head is not looked at, so whether it is owned is for the caller to decide. The
// profile and the rows change before the event, so that listeners find the new head in both.
bool TrainHeadManager::CheckUseTrainHead(int id) {
    TrainHeadProfile* profile = Profile();
    if (!profile || profile->usingTrainHeadId == id) return false;
    profile->usingTrainHeadId = id;
    for (TrainHeadItemData& row : trainHeadItemData)
        row.isUsing = row.info && row.info->id == id;
    useTrainHeadEvent.UsedId = id;
    useTrainHeadEvent.Trigger();
    const TrainHeadInfo* info = profile->FindTrainHeadInfo(id);
    TrackingManager::TrackEvent("use_train_head", "name", info && info->data ? info->data->Name : std::string());
    return true;
}

// Goes only through the screen hook: the id in use, the row flags and the use event stay
// untouched.
void TrainHeadManager::TryTrainHead(int id) {
    EquipmentScreenHooks::SetTrainHead(id, true);
}

void TrainHeadManager::UnlockTrainHead(TrainHeadInfo& info) {
    if (info.IsUnlock()) {
        // Two grants of the same head (a restore and a reward) must not reset its level to 1.
        Log::Warningf("Train head {} is already unlocked", info.id);
        return;
    }
    // The level has to be set first, since the bonus, extra-bonus and price steps below all read
    // it.
    info.level = 1;
    info.CalculateBonus();
    info.CheckUnlockExtraBonus(false);
    info.CalculateUpgradeCost(true);
    info.skillInfo.LevelUp(1);
    buyTrainHeadEvent_.unlockedId = info.id;
    // Raised before the head in use may change, so listeners still find the previous one in the
    // profile.
    buyTrainHeadEvent_.Trigger();
    if (TrainHeadProfile* profile = Profile()) {
        const TrainHeadInfo* using_ = profile->FindTrainHeadInfo(profile->usingTrainHeadId);
        // A new head replaces the one in use when its rarity is equal or higher. If either side
        // has no data to compare, the new head is taken.
        const bool atLeastInUse = !using_ || !using_->data || !info.data || info.data->Rarity >= using_->data->Rarity;
        if (atLeastInUse) CheckUseTrainHead(info.id);
    }
    TrackingManager::TrackEvent("buy_train_head", "name", info.data ? info.data->Name : std::string());
}

void TrainHeadManager::UnlockTrainHead(int id) {
    if (TrainHeadInfo* info = GetTrainHeadInfoById(id)) UnlockTrainHead(*info);
}

// Only diamonds and advertisements unlock the head here. The purchase, login and first-purchase
// ways just open a screen and leave its level at 0. An owned head is turned away before anything
// is charged.
void TrainHeadManager::UnlockTrainHead(TrainHeadInfo& info, PriceCurrencyType unlockType) {
    const std::string name = info.data ? info.data->Name : std::to_string(info.id);
    if (info.IsUnlock()) {
        Log::Error(name + " is Already Unlocked");
        return;
    }
    // The requested way must be listed for this head. The first entry of that type supplies the
    // price.
    const TrainUnlockInfo* way = nullptr;
    if (info.data) {
        for (const TrainUnlockInfo& candidate : info.data->UnlockInfos) {
            if (candidate.UnlockType == unlockType) {
                way = &candidate;
                break;
            }
        }
    }
    if (!way) {
        Log::Errorf("can't unlock {} by {}", name, EnumName(unlockType));
        return;
    }
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    switch (unlockType) {
        case PriceCurrencyType::Diamond:
        case PriceCurrencyType::Ads: {
            if (!player) {
                Log::Error("TrainHeadManager: no player profile to pay with");
                return;
            }
            const bool paid = unlockType == PriceCurrencyType::Diamond ? player->ConsumeDiamond(BigInteger(way->price))
                                                                       : player->ConsumeAdsWatchedCount(way->price);
            // A failed payment ends here, with the head still locked and no unlock screen shown.
            if (!paid) return;
            UnlockTrainHead(info);
            EquipmentScreenHooks::ShowNewTrainUnlock(info.id, false);
            break;
        }
        case PriceCurrencyType::Iap:
            if (info.id == SANTA_PACK_TRAIN_HEAD || info.id == BIG_BOY_PACKAGE_TRAIN_HEAD ||
                info.id == NEW_YEAR_PACK_TRAIN_HEAD) {
                EquipmentScreenHooks::ShowTrainHeadOffer(info.id);
            }
            break;
        case PriceCurrencyType::NewYearCheckIn:
            EquipmentScreenHooks::ShowMonthlyLoginFirstWeek();
            break;
        case PriceCurrencyType::FirstPurchaseReward:
            EquipmentScreenHooks::ShowNewTrainUnlock(info.id, true);
            break;
        case PriceCurrencyType::None:
        case PriceCurrencyType::ComingSoon:
        case PriceCurrencyType::IngameFreeOffer:
            break;
    }
}

// Charges the stored price before LevelUp, which overwrites it with the price of the level after.
// When the payment fails, level, quest progress and events stay unchanged.
bool TrainHeadManager::UpgradeTrainHead(TrainHeadInfo& info) {
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player) {
        Log::Error("TrainHeadManager: no player profile to pay with");
        return false;
    }
    if (!player->ConsumeTrainTicket(info.upgradeCost)) return false;
    info.LevelUp();
    // Quest progress is skipped when the services do not exist; the upgrade itself still stands.
    if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->QuestManager)
        services->QuestManager->AddOrSetQuestProgress(QuestType::UpgradeTrain, "1");
    upgradeTrainHeadEvent_.trainId = info.id;
    upgradeTrainHeadEvent_.Trigger();
    TrackingManager::TrackEvent("upgrade_train_head", "name", info.data ? info.data->Name : std::string());
    return true;
}

BigInteger TrainHeadManager::GetTrainBonus(BonusStatsType stat) const {
    BigInteger total;
    const TrainHeadProfile* profile = Profile();
    if (!profile) return total;
    for (const auto& info : profile->TrainHeadInfos) {
        // The unlock test is essential: a locked head already carries its base bonus in
        // currentBonus as a preview, which would otherwise be added to the sum.
        if (info->IsUnlock() && info->data && info->data->BaseBonusType == stat)
            total += BigInteger(info->currentBonus);
    }
    return total;
}

BigInteger TrainHeadManager::GetTrainExtraBonus(BonusStatsType stat) const {
    BigInteger total;
    const TrainHeadProfile* profile = Profile();
    if (!profile) return total;
    for (const auto& info : profile->TrainHeadInfos) {
        // A bonus with unlock level 0 is in the list even while its head is locked, so the list
        // alone does not prove ownership.
        if (!info->IsUnlock()) continue;
        for (const TrainExtraBonus& bonus : info->extraBonuses) {
            // One head can count several times: two unlocked bonuses of this stat worth 5 and 10
            // add 15.
            if (bonus.bonusType == stat) total += BigInteger(bonus.bonusValue);
        }
    }
    return total;
}

bool TrainHeadManager::IsAlreadyOfferedFreeIngameTrainHead(int id) const {
    const TrainHeadProfile* profile = Profile();
    return profile && profile->IsAlreadyOfferedFreeIngameTrainHead(id);
}

void TrainHeadManager::SetAlreadyOfferedFreeIngameTrainHead(int id) {
    if (TrainHeadProfile* profile = Profile()) profile->SetAlreadyOfferedFreeIngameTrainHead(id);
}

// Follows the id saved in the profile, so a head merely shown through TryTrainHead does not affect
// the result.
BigInteger TrainHeadManager::GetCurrentTrainHeadPower() const {
    const TrainHeadProfile* profile = Profile();
    const TrainHeadInfo* info = profile ? profile->FindTrainHeadInfo(profile->usingTrainHeadId) : nullptr;
    return info ? info->skillInfo.CalculateSkillPower() : BigInteger();
}

}  // namespace rh
