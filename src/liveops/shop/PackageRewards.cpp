/*
 * Turns the rewards of a shop package into changes of the player's profiles. ClaimRewards walks
 * the list, sends each reward to the profile, event or grant sink of its kind, collects display
 * entries for what was credited, then records the purchase and saves. ClaimFirstIAPReward and
 * CheckRestoreItems share its helpers ParseId and UnlockHead but return no entries and record no
 * purchase. A restore mostly assigns values instead of adding them, so it can run again without
 * piling up bonuses.
 */
#include "liveops/shop/PackageRewards.h"

#include <charconv>

#include "battle/BoosterManager.h"
#include "battle/BoosterProfile.h"
#include "engine/core/Log.h"
#include "liveops/IdleRewardProfile.h"
#include "liveops/ShopManager.h"
#include "liveops/ShopProfile.h"
#include "liveops/shop/ShopGrantSink.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/BossHuntProfile.h"
#include "modes/RaidRewardProfile.h"
#include "progression/EquipmentEvents.h"
#include "progression/TrainHeadManager.h"
#include "progression/TrainHeadProfile.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PetData.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/ShowRewardedPanel.h"
#include "shell/TrainHeadData.h"
#include "shell/WeaponData.h"

namespace rh {

namespace {

// There is no fallback object: a missing profile is logged under the given name and null is
// returned, so each caller has to test the result.
template <class P>
P* ProfileOr(const char* name) {
    P* p = GameManager::Profile<P>();
    if (!p) Log::Errorf("Shop: no {} registered; its reward is not given", name);
    return p;
}

TrainHeadManager* Heads() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->TrainHeadManager.get() : nullptr;
}

// Unlocks a head the player does not have; true when the head is the player's afterwards.
bool UnlockHead(int id) {
    TrainHeadManager* heads = Heads();
    if (!heads) {
        Log::Errorf("Shop: no train-head manager; head {} not unlocked", id);
        return false;
    }
    // An id the manager does not know ends here without a log, before any unlock is tried.
    if (!heads->GetTrainHeadInfoById(id)) return false;
    if (!heads->IsTrainHeadUnlocked(id)) heads->UnlockTrainHead(id);
    // Ownership is asked again after the unlock, so the result is the manager's actual state and
    // not an assumption that the call worked. A head owned before also gives true.
    return heads->IsTrainHeadUnlocked(id);
}

}  // namespace

std::optional<int> PackageRewards::ParseId(const ShopPackageData& data, const RewardItemData& reward,
                                           const char* what) {
    int value = 0;
    const std::string& text = reward.RewardExtra;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" stops at the "a" and is refused, as are leading
    // spaces, a plus sign and a value too large for int. "-3" is accepted, so a caller that needs
    // a positive number must check that itself.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        Log::Errorf("Shop package {}: \"{}\" is not a valid {}", data.PackageId, text, what);
        return std::nullopt;
    }
    return value;
}

std::vector<ItemData> PackageRewards::ClaimRewards(const ShopPackageData& data, bool showUI) {
    std::vector<ItemData> shown;
    ShopProfile* shop = ProfileOr<ShopProfile>("ShopProfile");
    PlayerProfile* player = ProfileOr<PlayerProfile>("PlayerProfile");
    IShopGrantSink& sink = ShopGrantSink::Get();
    // Read once before the loop and before AddBoughtPackage below, so that this purchase cannot
    // count as an earlier one of the same week.
    const bool weeklyBonusOpen = data.HasWeeklyBonus && shop && !shop->IsBoughtThisWeek(data.PackageId);
    bool walletChanged = false;

    for (const RewardItemData& reward : data.RewardItems) {
        const int q = reward.RewardQuantity;
        ItemData item(0, reward.RewardType, BigInteger(q), ItemTier::Common, 1);
        // Starts as true, so a branch has to clear it when its target is missing. A break inside a
        // case leaves just the switch, and the remaining rewards are still granted.
        bool credited = true;
        switch (reward.RewardType) {
            case ItemType::Gold: {
                // The quantity is in hours and the rate is per minute. At 50 gold a minute, a
                // quantity of 2 gives 50 * 2 * 60 = 6000, and the entry shows that result instead
                // of the 2.
                const BigInteger gold = sink.GetGoldPerIdleMinute() * BigInteger(q) * BigInteger(60);
                if (player) player->AddGold(gold);
                item.value = gold;
                item.tier = ItemTier::Uncommon;
                credited = player != nullptr;
                walletChanged = true;
                break;
            }
            case ItemType::Diamond: {
                int diamonds = q;
                // For diamonds RewardExtra holds the weekly bonus as text: 500 with "100" gives
                // 600 while the bonus is open. If the text is not a number, ParseId logs it and
                // the base amount is still given.
                if (weeklyBonusOpen && !reward.RewardExtra.empty()) {
                    if (auto bonus = ParseId(data, reward, "weekly bonus")) diamonds += *bonus;
                }
                if (player) player->AddDiamond(BigInteger(diamonds));
                item.value = BigInteger(diamonds);
                item.tier = ItemTier::Rare;
                credited = player != nullptr;
                walletChanged = true;
                break;
            }
            case ItemType::PetShard:
            case ItemType::WeaponShard: {
                // Both kinds keep the id of the pet or weapon in RewardExtra. Without a valid id
                // there is nothing to credit, so no event is sent.
                const bool pet = reward.RewardType == ItemType::PetShard;
                const auto id = ParseId(data, reward, pet ? "pet id" : "weapon id");
                if (!id) {
                    credited = false;
                    break;
                }
                item.Id = *id;
                // Rare stands in when the data table or its row is missing; otherwise the row's
                // own rarity replaces it.
                item.tier = ItemTier::Rare;
                if (pet) {
                    if (const PetData* pets = GameManager::Data<PetData>())
                        if (const auto* row = pets->GetPetDataById(*id)) item.tier = row->Rarity;
                    // The shards are handed over by this event, with the id and the quantity; no
                    // profile is changed here.
                    PetGetSharedEvent e(*id, q);
                    e.Trigger();
                } else {
                    if (const WeaponData* weapons = GameManager::Data<WeaponData>())
                        if (const auto* row = weapons->GetWeaponDataById(*id)) item.tier = row->Rarity;
                    WeaponGetSharedEvent e(*id, q);
                    e.Trigger();
                }
                break;
            }
            case ItemType::BossHuntKey:
            case ItemType::RescueKey:
                if (BossHuntProfile* modes = ProfileOr<BossHuntProfile>("BossHuntProfile")) {
                    if (reward.RewardType == ItemType::BossHuntKey) {
                        modes->AddBossHuntKey(q);
                    } else {
                        modes->AddRescueCitizenKey(q);
                    }
                    modes->Save();
                    item.tier = ItemTier::Epic;
                } else {
                    credited = false;
                }
                break;
            case ItemType::NoAds:
                // The shop manager is preferred. Without one the flag goes straight to the shop
                // profile, which is saved after the loop.
                if (ServiceManager* s = ServiceManager::ExistingInstance(); s && s->ShopManager) {
                    s->ShopManager->SetNoAds();
                } else if (shop) {
                    shop->SetNoAds();
                }
                break;
            case ItemType::DiceRollTurn:
                // The sink reports whether it took the amount, and that answer decides whether the
                // reward is listed.
                credited = sink.AddDiceRoll(q);
                break;
            case ItemType::EventCoin:
                credited = sink.AddSock(q);
                break;
            case ItemType::TrainTicket:
                if (player) player->AddTrainTicket(BigInteger(q));
                credited = player != nullptr;
                walletChanged = true;
                break;
            case ItemType::Chip:
                if (player) player->AddChip(BigInteger(q));
                credited = player != nullptr;
                walletChanged = true;
                break;
            case ItemType::TrainHead: {
                const auto id = ParseId(data, reward, "train head id");
                // The id is tested first, so UnlockHead is not reached with an empty optional. A
                // head the player already owns counts as credited too.
                credited = id && UnlockHead(*id);
                if (credited) {
                    item.Id = *id;
                    sink.ShowNewTrainUnlock(*id, false, false);
                }
                break;
            }
            case ItemType::LNYPass:
            case ItemType::SpringPass:
                if (RaidRewardProfile* raid = ProfileOr<RaidRewardProfile>("RaidRewardProfile")) {
                    // Both pass kinds switch on the same status. It is changed before the reload
                    // so that the reload sees the new value.
                    raid->ChangePassStatus(true);
                    sink.ReloadPassProcessInfos();
                } else {
                    credited = false;
                }
                break;
            case ItemType::ZombieDNABonus:
                if (ZombieCaptureProfile* zc = ProfileOr<ZombieCaptureProfile>("ZombieCaptureProfile")) {
                    // Assigned, not added: a bonus of 20 followed by one of 30 leaves 30.
                    zc->bonusDNAPercentage = q;
                    zc->Save();
                } else {
                    credited = false;
                }
                break;
            case ItemType::CaptureEnergyMax:
                if (ZombieCaptureProfile* zc = ProfileOr<ZombieCaptureProfile>("ZombieCaptureProfile")) {
                    // The new bonus is in place before the energy changes, so ModifyCurrentEnergy
                    // already runs with it. The same quantity serves both as the bonus and as the
                    // energy given now.
                    zc->bonusMaxEnergy = q;
                    zc->ModifyCurrentEnergy(q, true);
                    zc->Save();
                } else {
                    credited = false;
                }
                break;
            case ItemType::TrafficEscapeEnergy:
            case ItemType::TrafficEscapeEnergyMax:
            case ItemType::ChipBonus:
                if (TrafficEscapeProfile* te = ProfileOr<TrafficEscapeProfile>("TrafficEscapeProfile")) {
                    // Three kinds share this profile and its save. A chip bonus sets the
                    // percentage alone, plain energy changes the current energy alone, and the
                    // maximum kind sets its bonus and then changes the current energy as well.
                    if (reward.RewardType == ItemType::ChipBonus) {
                        te->bonusChipPercentage = q;
                    } else {
                        if (reward.RewardType == ItemType::TrafficEscapeEnergyMax) te->bonusMaxEnergy = q;
                        te->ModifyCurrentEnergy(q, true);
                    }
                    te->Save();
                } else {
                    credited = false;
                }
                break;
            case ItemType::EnergyCube:
                credited = sink.AddExpTrainCore(q);
                break;
            case ItemType::CoreBonusLevel:
                credited = sink.SetTrainCoreBonusLevel(q);
                break;
            case ItemType::ExtraFuel:
                if (TrainHeadProfile* heads = ProfileOr<TrainHeadProfile>("TrainHeadProfile")) {
                    heads->expeditionGasBonus = q;
                    heads->Save();
                    // Load has to follow Save, since reading the profile back first could bring in
                    // the bonus stored before this purchase.
                    heads->Load();
                } else {
                    credited = false;
                }
                break;
            case ItemType::IdleRewardBonus:
                if (IdleRewardProfile* idle = ProfileOr<IdleRewardProfile>("IdleRewardProfile")) {
                    idle->ChangeBaseBonusReward(q);
                    idle->Save();
                } else {
                    credited = false;
                }
                break;
            case ItemType::AutoBooster:
                if (BoosterProfile* boosters = ProfileOr<BoosterProfile>("BoosterProfile")) {
                    boosters->hasAutoBooster = true;
                    boosters->Save();
                    // The flag is already set and saved at this point, so the reward stands even
                    // when no booster manager exists to be reloaded.
                    if (ServiceManager* s = ServiceManager::ExistingInstance(); s && s->BoosterManager)
                        s->BoosterManager->ReloadInfoAfterBuyAutoBooster();
                } else {
                    credited = false;
                }
                break;
            // Nothing is granted for the membership itself, but it stays credited and so appears
            // in the returned list.
            case ItemType::MembershipSubscription:
                break;
            default:
                Log::Warningf("Shop package {}: reward {} gives nothing", data.PackageId,
                              EnumToString(reward.RewardType));
                credited = false;
                break;
        }
        // The entry is moved out, so item must not be used after this line.
        if (credited) shown.push_back(std::move(item));
    }

    if (shop) {
        shop->AddBoughtPackage(data.GetStoreId(), data.HasWeeklyBonus);
        // Only a price in store currency joins the spent total: 4.99 raises it by 4.99, while a
        // price in diamonds leaves it alone.
        if (data.PriceCurrency == PriceCurrencyType::Iap) shop->totalIapAmount += data.Price;
        shop->Save();
    }
    // One save covers all gold, diamonds, tickets and chips of the package, instead of one for
    // each reward.
    if (player && walletChanged) player->Save();

    // The membership is recognised by its place at the front of the list, so the order of the
    // authored rewards matters. The empty test must come first because front() needs an element.
    const bool membership =
        !data.RewardItems.empty() && data.RewardItems.front().RewardType == ItemType::MembershipSubscription;
    if (showUI && !membership && !shown.empty()) {
        if (ShowRewardedPanel* panel = ShowRewardedPanel::Find()) panel->SetInfosAndShow(shown, 0);
    }
    return shown;
}

std::optional<int> PackageRewards::ClaimFirstIAPReward() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    ShopProfile* shop = GameManager::Profile<ShopProfile>();
    // Both the switch in the config and the player's flag must be on. The flag is cleared right
    // after, so a second call ends here with none.
    if (!config || !shop || !config->enable1stTimeIAPReward || !shop->HasNotPurchasedBefore) return std::nullopt;
    shop->HasNotPurchasedBefore = false;
    const TrainHeadData* heads = GameManager::Data<TrainHeadData>();
    // A missing data table gives -1, which the range test below turns into none before UnlockHead
    // is called.
    const int id = heads ? heads->GetTrainHeadIdByUnlockType(PriceCurrencyType::FirstPurchaseReward) : -1;
    if (id < 0 || !UnlockHead(id)) return std::nullopt;
    return id;
}

void PackageRewards::CheckRestoreItems(const ShopPackageData& data) {
    for (const RewardItemData& reward : data.RewardItems) {
        const int q = reward.RewardQuantity;
        switch (reward.RewardType) {
            case ItemType::NoAds:
                // The profile flag and the banner setting are written directly, so they take
                // effect even when no shop manager exists for the call below.
                if (ShopProfile* shop = GameManager::Profile<ShopProfile>()) shop->isNoAds = true;
                if (GameConfig* config = GameManager::Data<GameConfig>()) config->showBannerAds = false;
                Log::Info("SetNoAds RestorePurchaes");
                if (ServiceManager* s = ServiceManager::ExistingInstance(); s && s->ShopManager)
                    s->ShopManager->SetNoAds();
                break;
            case ItemType::TrainHead:
                if (auto id = ParseId(data, reward, "train head id")) {
                    // UnlockHead passes over a head already owned, so restoring it twice changes
                    // nothing. Its result is not needed because a restore returns nothing to show.
                    UnlockHead(*id);
                } else {
                    Log::Errorf("Restore Purchase failed: {}: {} is not a valid train head id.", data.PackageId,
                                reward.RewardExtra);
                }
                break;
            case ItemType::LNYPass:
                if (RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>()) raid->ChangePassStatus(true);
                break;
            case ItemType::ZombieDNABonus:
                if (ZombieCaptureProfile* zc = GameManager::Profile<ZombieCaptureProfile>()) {
                    // The same assignment as in a purchase: restoring a bonus of 20 over an
                    // existing 20 leaves 20.
                    zc->bonusDNAPercentage = q;
                    zc->Save();
                }
                break;
            case ItemType::CaptureEnergyMax:
                // Only the growth of the bonus adds energy, so a restore never grants it twice.
                if (ZombieCaptureProfile* zc = GameManager::Profile<ZombieCaptureProfile>()) {
                    zc->ApplyMaxEnergyBonus(q);
                    zc->Save();
                }
                break;
            case ItemType::TrafficEscapeEnergyMax:
                if (TrafficEscapeProfile* te = GameManager::Profile<TrafficEscapeProfile>()) {
                    // The restore does not use ModifyCurrentEnergy as the purchase does, because
                    // that would hand out the full quantity again on each restore.
                    te->ApplyMaxEnergyBonus(q);
                    te->Save();
                }
                break;
            case ItemType::ChipBonus:
                if (TrafficEscapeProfile* te = GameManager::Profile<TrafficEscapeProfile>()) {
                    te->bonusChipPercentage = q;
                    te->Save();
                }
                break;
            case ItemType::CoreBonusLevel:
                ShopGrantSink::Get().SetTrainCoreBonusLevel(q);
                break;
            default:
                break;
        }
    }
}

}  // namespace rh
