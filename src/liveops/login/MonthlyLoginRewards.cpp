/*
 * Pays a single calendar item to the profile or manager that owns its kind, and supplies the day
 * texts, the icon and the delayed pop-up that go with it. Grant returns the entry to display, and
 * ShowRewards takes a list of such entries and pays nothing itself. No state is kept here:
 * profiles, services and sprites are looked up at each call, so the outcome depends on what is
 * loaded at that moment.
 */
#include "liveops/login/MonthlyLoginRewards.h"

#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Tween.h"
#include "framework/utils/EnumNames.h"
#include "modes/BossHuntProfile.h"
#include "progression/EquipmentEvents.h"
#include "progression/PetManager.h"
#include "progression/WeaponManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/ShowRewardedPanel.h"
#include "shell/SpriteCollection.h"

namespace rh {

// Each paying branch sets paid only after its owner was found and called. A missing profile or
// manager therefore falls through to the error return with nothing paid, and the caller sees an
// empty result.
std::optional<ItemData> MonthlyLoginRewards::Grant(const MonthlyLoginItemData& item) {
    const BigInteger amount(item.itemQuantity);
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    ServiceManager* services = ServiceManager::ExistingInstance();
    bool paid = false;
    switch (item.itemRewardType) {
        case ItemType::Gold:
            if (player) {
                player->AddGoldWithoutReload(amount);
                paid = true;
            }
            break;
        case ItemType::Diamond:
            if (player) {
                player->AddDiamondWithoutReload(amount);
                paid = true;
            }
            break;
        case ItemType::TrainTicket:
            if (player) {
                player->AddTrainTicket(amount);
                paid = true;
            }
            break;
        case ItemType::PetShard:
            if (services && services->PetManager) {
                PetGetSharedEvent e(item.itemSupId, item.itemQuantity);
                services->PetManager->UpdatePetShared(e);
                paid = true;
            }
            break;
        case ItemType::WeaponShard:
            if (services && services->WeaponManager) {
                WeaponGetSharedEvent e(item.itemSupId, item.itemQuantity);
                services->WeaponManager->UpdateWeaponShared(e);
                paid = true;
            }
            break;
        case ItemType::BossHuntKey:
            if (BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>()) {
                keys->AddBossHuntKey(item.itemQuantity);
                paid = true;
            }
            break;
        // Both key kinds are kept by the boss-hunt profile; only the method called differs.
        case ItemType::RescueKey:
            if (BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>()) {
                keys->AddRescueCitizenKey(item.itemQuantity);
                paid = true;
            }
            break;
        // Leaves before the paid check, so a kind with no payment is logged as a warning and not
        // as an owner that is not loaded.
        default:
            Log::Warningf("MonthlyLoginRewards: the calendar does not pay {} items", EnumToString(item.itemRewardType));
            return std::nullopt;
    }
    if (!paid) {
        Log::Errorf("MonthlyLoginRewards: {} cannot be paid now (its owner is not loaded)",
                    EnumToString(item.itemRewardType));
        return std::nullopt;
    }
    const bool shard = item.itemRewardType == ItemType::PetShard || item.itemRewardType == ItemType::WeaponShard;
    // Only shards need an id, to say which pet or weapon they belong to: 20 shards of pet 3 give
    // id 3 and amount 20, while 500 gold gives id 0.
    return ItemData(shard ? item.itemSupId : 0, item.itemRewardType, amount, item.itemRewardRarity);
}

// The list is taken by value and moved into the delayed call, because this function returns before
// the delay ends.
void MonthlyLoginRewards::ShowRewards(std::vector<ItemData> items, float delay) {
    if (items.empty()) return;
    Tween::DelayedCall(
        delay,
        [items = std::move(items)] {
            // Looked up when the delay ends, so the pop-up need not exist yet when the call is
            // scheduled.
            if (ShowRewardedPanel* panel = ShowRewardedPanel::Find())
                panel->SetInfosAndShow(items, 0.0f);
            else
                Log::Error("MonthlyLoginRewards: there is no reward pop-up to show the rewards");
        },
        true);
}

// The number is printed as it comes, with no shift from a list index.
std::string MonthlyLoginRewards::DayText(int day) {
    return Localization::Get("Text_Day") + " " + std::to_string(day);
}

std::string MonthlyLoginRewards::MissedDayText(int day) {
    return DayText(day) + " " + Localization::Get("Text_Missed");
}

// Pets, weapons and train heads have an icon per id, the other listed kinds one per kind. Train
// heads, event coins and no-ads get an icon although Grant does not pay them, so having an icon
// does not mean an item can be paid.
const std::string* MonthlyLoginRewards::IconOf(const MonthlyLoginItemData& item) {
    const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
    if (!sprites) return nullptr;
    switch (item.itemRewardType) {
        case ItemType::PetShard:
            return sprites->GetPetIconSprite(item.itemSupId);
        case ItemType::WeaponShard:
            return sprites->GetWeaponIconSprite(item.itemSupId);
        case ItemType::TrainHead:
            return sprites->GetTrainHeadIcon(item.itemSupId);
        case ItemType::BossHuntKey:
        case ItemType::RescueKey:
        case ItemType::Gold:
        case ItemType::Diamond:
        case ItemType::EventCoin:
        case ItemType::TrainTicket:
        case ItemType::NoAds:
            return sprites->GetItemRewardIconSprite(item.itemRewardType);
        default:
            return nullptr;
    }
}

}  // namespace rh
