/*
 * Decides which train-head package to offer, moves the raid pass on to its next season and pays
 * out the daily membership rewards. Lasting state sits in the shop and raid profiles, while the
 * object itself keeps the ordered offer list and its event subscription.
 * RefreshTrainIapPackageList has to run before GetTrainPackageIdToShow has anything to return.
 * Init subscribes to purchase events; a successful membership purchase restarts the period and
 * goes through the same claim method as a daily claim.
 */
#include "liveops/IapOfferManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/ShopData.h"
#include "liveops/ShopEvents.h"
#include "liveops/ShopManager.h"
#include "liveops/ShopProfile.h"
#include "liveops/shop/MembershipSubscriptionData.h"
#include "liveops/shop/ShopGrantSink.h"
#include "modes/RaidRewardPassData.h"
#include "modes/RaidRewardProfile.h"
#include "progression/TrainHeadManager.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ProfileDataUtils.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {

ShopManager* Shop() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->ShopManager.get() : nullptr;
}

// Reads the profile directly and answers false without one. It serves as the fallback when there
// is no shop manager and as the purchase test for the raid passes.
bool IsBought(const std::string& packageId) {
    const ShopProfile* profile = GameManager::Profile<ShopProfile>();
    return profile && profile->IsBoughtBefore(packageId);
}

}  // namespace

IapOfferManager::IapOfferManager() {
    TrainPackageIds.reserve(10);
}

IapOfferManager::~IapOfferManager() {
    // The event manager was given this object's address, so the subscription must end before the
    // object does. Without Init there is nothing to remove.
    if (listening_) EventManager::Instance().RemoveAllListeners(this);
}

void IapOfferManager::Init() {
    // A second call must not subscribe again, or one membership purchase would run OnIap twice.
    if (listening_) return;
    listening_ = true;
    EventManager::Instance().AddListener(this, &IapOfferManager::OnIap);
}

// ---- train-head offers ----

std::vector<std::string> IapOfferManager::OrderTrainOffers(
    const std::vector<std::string>& authored, const std::function<bool(const std::string&)>& isBought,
    const std::function<bool(const std::string&)>& isHigherPriority) {
    // Bought packages are dropped, preferred ones go to the front and the others keep their
    // authored order. For A, B, C, D with A bought and B and D preferred, the result is D, B, C:
    // each preferred id is put before the earlier ones. An unset callback counts as answering no.
    std::vector<std::string> ids;
    for (const std::string& id : authored) {
        if (isBought && isBought(id)) continue;
        if (isHigherPriority && isHigherPriority(id)) {
            ids.insert(ids.begin(), id);
        } else {
            ids.push_back(id);
        }
    }
    return ids;
}

void IapOfferManager::RefreshTrainIapPackageList() {
    // Clearing first means a missing shop table leaves no offers rather than outdated ones.
    TrainPackageIds.clear();
    const ShopData* shop = GameManager::Data<ShopData>();
    if (!shop) return;
    const ShopManager* manager = Shop();
    TrainPackageIds = OrderTrainOffers(
        shop->offerTrainHeadPackageIdList,
        [manager](const std::string& id) { return manager ? manager->IsBoughtBefore(id) : IsBought(id); },
        [this](const std::string& id) { return IsTrainHeadPackageHigherPriority(id); });
}

bool IapOfferManager::IsTrainHeadPackageHigherPriority(const std::string& packageId) const {
    if (packageId == "SantaBadass") {
        ServiceManager* services = ServiceManager::ExistingInstance();
        const TrainHeadManager* heads = services ? services->TrainHeadManager.get() : nullptr;
        // The hook is tested before it is called because calling an empty std::function throws.
        // The package keeps its authored place unless the event shows and the train-head feature
        // is unlocked.
        return isChristmasEventShowing && isChristmasEventShowing() && heads && heads->IsFeatureUnlock();
    }
    if (packageId == "DragonTrain") {
        const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
        const RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>();
        return isNewYearEventShowing && isNewYearEventShowing() && player && raid &&
               player->currentGameStage >= raid->stageShow;
    }
    return false;
}

bool IapOfferManager::ShouldShowTrainIapOffers() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    return player && config && player->currentGameStage >= config->stageUnlockOfferTrainHeadPackage;
}

std::string IapOfferManager::GetTrainPackageIdToShow() const {
    // An empty string means there is nothing to offer, either because all packages are bought or
    // because the list has not been built.
    return TrainPackageIds.empty() ? std::string() : TrainPackageIds.front();
}

std::string IapOfferManager::GetTrainHeadPackageId(int trainHeadId) {
    const ShopData* shop = GameManager::Data<ShopData>();
    if (!shop) return {};
    // The reward stores its id as text, so the comparison is exact: 7 matches "7" but not "07". If
    // several packages hold the same train head, the first in the container's order is returned.
    const std::string wanted = std::to_string(trainHeadId);
    for (const auto& [id, package] : shop->ShopPackagesById) {
        for (const RewardItemData& reward : package.RewardItems)
            if (reward.RewardType == ItemType::TrainHead && reward.RewardExtra == wanted) return id;
    }
    return {};
}

// ---- raid pass rotation ----

int IapOfferManager::ChooseNextPass(const std::vector<int>& passIds, const std::vector<std::string>& packages,
                                    int currentId, const std::function<bool(const std::string&)>& isBought) {
    // The two lists are paired by position, so entries past the shorter one have no partner and
    // are ignored. The result is a position in these lists, not a pass id.
    const size_t count = std::min(passIds.size(), packages.size());
    if (passIds.size() != packages.size())
        Log::Warningf("Raid pass lists differ in length ({} ids, {} packages); the shorter one counts", passIds.size(),
                      packages.size());
    const auto bought = [&](size_t i) { return isBought && isBought(packages[i]); };
    // The first round avoids repeating the current pass. With ids 1, 2, 3, current pass 1 and the
    // second package bought, it returns index 2. The search starts at the front of the list, not
    // after the current pass.
    for (size_t i = 0; i < count; ++i)
        if (passIds[i] != currentId && !bought(i)) return static_cast<int>(i);
    // The second round lets the current pass come again when it is the only one not bought. If all
    // are bought, the result is -1.
    for (size_t i = 0; i < count; ++i)
        if (!bought(i)) return static_cast<int>(i);
    return -1;
}

void IapOfferManager::SetRaidPassPackage(const std::string& packageId) {
    if (onRaidPassPackageChanged) onRaidPassPackageChanged(packageId);
}

void IapOfferManager::CheckNeedChangeToNextSeasonPass() {
    RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>();
    const RaidRewardPassData* passes = GameManager::Data<RaidRewardPassData>();
    if (!raid || !passes) {
        Log::Error("Raid pass rotation: no raid pass profile or table");
        return;
    }
    const DateTime now = QX_DateTime::Now();
    // An empty end text below the top level means that no season has been dated yet. Outside the
    // New Year event a regular season starts through ChangeToNextSeasonPass; during it, the first
    // pass is dated here and progress is left as it is.
    if (raid->timeEndCrPass.empty() && raid->crLevelPass < MAX_PASS_LEVEL) {
        if (!(isNewYearEventShowing && isNewYearEventShowing())) {
            ChangeToNextSeasonPass();
            return;
        }
        // The start and the end test read the same game clock, so moving the device clock gains nothing.
        raid->timeEndCrPass = ProfileDataUtils::FormatDateText(now.AddDays(raid->passDuration));
        raid->idCrDataPass = 0;
        raid->Save();
    } else {
        const std::optional<DateTime> end = ProfileDataUtils::ParseDateText(raid->timeEndCrPass);
        if (!end) Log::Errorf("Raid pass end \"{}\" cannot be read; the next pass starts", raid->timeEndCrPass);
        // The missing end is tested first, so the optional is not dereferenced when empty. An
        // unreadable date, a past end or a completed pass each start the next season, and
        // ChangeToNextSeasonPass then saves and announces the package itself.
        if (!end || *end < now || raid->crLevelPass == MAX_PASS_LEVEL) {
            ChangeToNextSeasonPass();
            return;
        }
    }
    const int index = raid->idCrDataPass;
    if (index >= 0 && index < static_cast<int>(passes->listPackagePassId.size()))
        SetRaidPassPackage(passes->listPackagePassId[static_cast<size_t>(index)]);
}

void IapOfferManager::ChangeToNextSeasonPass() {
    RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>();
    const RaidRewardPassData* passes = GameManager::Data<RaidRewardPassData>();
    if (!raid || !passes) {
        Log::Error("Raid pass rotation: no raid pass profile or table");
        return;
    }
    // The end is cut to the start of its day. With a duration of 30 days, a season started on 1
    // March at 15:00 ends on 31 March at 00:00.
    raid->timeEndCrPass = ProfileDataUtils::FormatDateText(QX_DateTime::Now().AddDays(raid->passDuration).Date());
    // The level must return to 0 here, because CheckNeedChangeToNextSeasonPass would otherwise
    // find the top level again and change the season on its next call.
    raid->crLevelPass = 0;
    raid->crBossKillCount = 0;
    raid->ChangePassStatus(false);
    for (RaidRewardItemStatus& status : raid->ItemStatus) {
        status.claimAble = false;
        status.alreadyTakeFree = false;
        status.alreadyTakeNotFree = false;
    }
    // idCrDataPass still holds the old season at this point, which ChooseNextPass needs to avoid
    // repeating it. It is overwritten only afterwards.
    const int i = ChooseNextPass(passes->listPassId, passes->listPackagePassId, raid->idCrDataPass, IsBought);
    if (i < 0) {
        // With -1 no pass is current and no package is announced. The new end date is still saved,
        // so the choice is made again when that date has passed.
        raid->idCrDataPass = -1;
    } else {
        raid->idCrDataPass = passes->listPassId[static_cast<size_t>(i)];
        SetRaidPassPackage(passes->listPackagePassId[static_cast<size_t>(i)]);
    }
    raid->Save();
}

// ---- membership ----

bool IapOfferManager::IsMembershipActive(bool bought, const DateTime& purchaseDate, const DateTime& now) {
    // The purchase moment counts and the end moment does not. A clock set back before the purchase
    // makes the membership inactive.
    return bought && now >= purchaseDate && now < purchaseDate.AddDays(MEMBERSHIP_DAYS);
}

bool IapOfferManager::IsMember() const {
    const ShopProfile* profile = GameManager::Profile<ShopProfile>();
    return profile && IsMembershipActive(profile->IsBoughtBefore(MEMBERSHIP_PACKAGE), profile->membershipPurchaseDate,
                                         QX_DateTime::Now());
}

DateTime IapOfferManager::MembershipEndDate() const {
    const ShopProfile* profile = GameManager::Profile<ShopProfile>();
    // This is worked out from the stored date alone and does not tell whether the membership was
    // bought or still runs; IsMember answers that.
    return profile ? profile->membershipPurchaseDate.AddDays(MEMBERSHIP_DAYS) : DateTime();
}

bool IapOfferManager::CanClaimMembershipReward() const {
    const ShopProfile* profile = GameManager::Profile<ShopProfile>();
    // The limit is one claim per day, not per 24 hours, so a late claim does not delay the next
    // day's.
    return IsMember() && profile &&
           !DateTimeExtensions::IsSameDay(profile->lastTimeClaimedMembershipReward, QX_DateTime::Now());
}

std::vector<RawReward> IapOfferManager::MembershipRewards(const std::vector<RawMembershipSubscription>& rows,
                                                          const BigInteger& goldPerIdleMinute) {
    std::vector<RawReward> rewards;
    for (const RawMembershipSubscription& row : rows) {
        // Rows of this type produce no reward entry, so they are never handed to the claim
        // command.
        if (row.BonusType == ItemType::QuickSweepMission) continue;
        RawReward reward;
        reward.RewardType = row.BonusType;
        reward.Rarity = ItemTier::Epic;
        reward.RewardMultiplier = 1;
        // Gold is given as hours of idle income, hence the factor of 60. At 50 gold per minute, a
        // quantity of 2 becomes 50 * 2 * 60 = 6000. Other types use their quantity as it stands.
        reward.BaseQuantity = row.BonusType == ItemType::Gold
                                  ? goldPerIdleMinute * BigInteger(row.BonusQuantity) * BigInteger(60)
                                  : BigInteger(row.BonusQuantity);
        rewards.push_back(reward);
    }
    return rewards;
}

bool IapOfferManager::ClaimMembershipRewards(bool showRewards) {
    ShopProfile* profile = GameManager::Profile<ShopProfile>();
    if (!profile || !CanClaimMembershipReward()) return false;
    const MembershipSubscriptionData* sheet = GameManager::Data<MembershipSubscriptionData>();
    // Returning before the claim time is written keeps the day open, so the player can still claim
    // once the sheet is available.
    if (!sheet) {
        Log::Error("Membership claim: no membership sheet; nothing granted");
        return false;
    }
    std::vector<RawReward> rewards =
        MembershipRewards(sheet->rawMembershipSubscriptions, ShopGrantSink::Get().GetGoldPerIdleMinute());
    // A kind the claim cannot credit would be dropped while the day counts as claimed: leave it out, loudly.
    std::erase_if(rewards, [](const RawReward& r) {
        if (ClaimRewardCommand::IsSupported(r.RewardType)) return false;
        Log::Errorf("Membership reward {} cannot be credited; left out", EnumToString(r.RewardType));
        return true;
    });
    ClaimRewardCommand::Execute(rewards, showRewards, 0.0f);
    // The day is marked only after the rewards have been executed, and the profile is saved before
    // listeners are told, so they read the new claim state.
    profile->lastTimeClaimedMembershipReward = QX_DateTime::Now();
    profile->Save();
    membershipChanged_.Trigger();
    return true;
}

void IapOfferManager::OnIap(IAPEvent& e) {
    // Failed purchases and other packages are ignored, so they cannot restart the membership
    // period.
    if (e.purchaseStatus != IAPOperationStatus::Success || e.packageId != MEMBERSHIP_PACKAGE) return;
    ShopProfile* profile = GameManager::Profile<ShopProfile>();
    if (!profile) return;
    // The period starts at the purchase wherever it was made, and the first day's rewards come with it.
    profile->membershipPurchaseDate = QX_DateTime::Now();
    // Resetting the claim date lets a renewal pay at once, even if the player already claimed
    // today under the previous period.
    profile->lastTimeClaimedMembershipReward = ProfileDataUtils::MinDate();
    profile->Save();
    // A successful claim already triggers membershipChanged_, so it is triggered here only when
    // the claim fails. Listeners hear of the purchase once in both cases.
    if (!ClaimMembershipRewards(true)) membershipChanged_.Trigger();
}

}  // namespace rh
