/*
 * Credits reward rows to the player's saved state and reports what was given. Both Execute
 * overloads pass their rows through ClaimRow, which picks the profile or manager by reward kind
 * and appends display entries only after a successful credit. Crediting happens at once; only the
 * pop-up is delayed, and it works on its own copy of the entries. Amounts that end up in int
 * fields go through ToCount first.
 */
#include "shell/ClaimRewardCommand.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "framework/utils/EnumNames.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/BossHuntProfile.h"
#include "progression/PetManager.h"
#include "progression/WeaponManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/ShowRewardedPanel.h"
#include "station/TrainCoreManager.h"
#include "station/cores/TrainCoreProfile.h"

namespace rh {

namespace {

// Keys are counts: a sum past the 32-bit range stays at its end.
void AddKeys(int& count, int add) {
    // Adding in 64 bits keeps the sum itself from overflowing: 2147483647 + 1 becomes 2147483648
    // and is then clamped back to 2147483647.
    const int64_t sum = static_cast<int64_t>(count) + add;
    count = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// Credits one row and appends its entries to the result. Most kinds set the credited flag and
// leave the switch, so the shared code at the end either logs the failure or adds one entry.
// Shards and cores build their own entries and return early on success; a new kind must follow one
// of these two ways.
void ClaimRow(const RawReward& row, std::vector<ItemData>& result) {
    const BigInteger amount = row.BaseQuantity * BigInteger(row.RewardMultiplier);
    Log::Infof("Claim reward: {} - {} - {}", EnumToString(row.RewardType), EnumToString(row.Rarity), amount.ToString());

    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    ServiceManager* services = ServiceManager::ExistingInstance();
    bool credited = false;
    switch (row.RewardType) {
        case ItemType::Gold:
            // The assignment inside the condition is intended: it records whether the profile
            // exists and guards the call in the same step.
            if ((credited = player != nullptr)) player->AddGold(amount);
            break;
        case ItemType::Diamond:
            if ((credited = player != nullptr)) player->AddDiamond(amount);
            break;
        case ItemType::TrainTicket:
            if ((credited = player != nullptr)) player->AddTrainTicket(amount);
            break;
        case ItemType::ZombieDNA:
            if ((credited = player != nullptr)) player->AddZombieDNA(amount);
            break;
        case ItemType::BossHuntKey:
            // The amount is clamped to an int first, then AddKeys clamps the new total, so neither
            // step can wrap the key count.
            if ((credited = keys != nullptr)) AddKeys(keys->bossHuntKeyCount, ClaimRewardCommand::ToCount(amount));
            break;
        case ItemType::RescueKey:
            if ((credited = keys != nullptr)) AddKeys(keys->rescueCitizenKeyCount, ClaimRewardCommand::ToCount(amount));
            break;
        case ItemType::ExpeditionKey:
            if ((credited = keys != nullptr)) AddKeys(keys->expeditionKeyCount, ClaimRewardCommand::ToCount(amount));
            break;
        case ItemType::CaptureEnergy:
            if (auto* energy = GameManager::Profile<ZombieCaptureProfile>()) {
                energy->ModifyCurrentEnergy(ClaimRewardCommand::ToCount(amount), true);
                credited = true;
            }
            break;
        case ItemType::TrafficEscapeEnergy:
            if (auto* energy = GameManager::Profile<TrafficEscapeProfile>()) {
                energy->ModifyCurrentEnergy(ClaimRewardCommand::ToCount(amount), true);
                credited = true;
            }
            break;
        case ItemType::PetShard:
        case ItemType::WeaponShard: {
            const int count = ClaimRewardCommand::ToCount(amount);
            std::vector<int> ids;
            if (row.RewardType == ItemType::PetShard && services && services->PetManager) {
                // The manager draws the ids for this rarity; each id becomes its own entry below.
                ids = services->PetManager->GetResultSummonByRarity(row.Rarity, count);
                credited = true;
            } else if (row.RewardType == ItemType::WeaponShard && services && services->WeaponManager) {
                ids = services->WeaponManager->GetResultSummonByRarity(row.Rarity, count);
                credited = true;
            }
            for (int id : ids)
                result.emplace_back(id, row.RewardType, BigInteger(1), row.Rarity, row.RewardMultiplier);
            // Returning here skips the shared entry at the end. A draw that yields no ids still
            // counts as credited, so it adds no entry and logs no error.
            if (credited) return;
            break;
        }
        case ItemType::CoreExp:
            if (auto* cores = GameManager::Profile<TrainCoreProfile>()) {
                // The profile may refuse the EXP. That case logs its own message and returns, so
                // the general error about unloaded state is not logged on top.
                credited = cores->AddExpTrainCore(ClaimRewardCommand::ToCount(amount));
                if (!credited) {
                    Log::Errorf("Claim reward: {} core EXP would take the counter out of range; not given",
                                amount.ToString());
                    return;
                }
                cores->Save();
            }
            break;
        case ItemType::CoreItem: {
            // One core of the row's rarity whose level is the amount; with every slot taken it waits for one.
            if (!services || !services->TrainCoreManager || !GameManager::Profile<TrainCoreProfile>()) break;
            const int level = ClaimRewardCommand::ToCount(amount);
            // NO_CORE means nothing was added. The break leaves the credited flag false, so the
            // row ends in the error below, without a save or an entry.
            if (services->TrainCoreManager->AddRewardCore(row.Rarity, level) == TrainCoreManager::NO_CORE) break;
            GameManager::Profile<TrainCoreProfile>()->Save();
            // The entry's value is the core's level, shown as at least 0, and its multiplier is 1
            // because the level already includes the row's multiplier.
            result.emplace_back(0, row.RewardType, BigInteger(std::max(level, 0)), row.Rarity, 1);
            return;
        }
        default:
            Log::Errorf("<color=red>Claim Reward for type: {} is not supported. Consider adding it!</color>",
                        EnumToString(row.RewardType));
            return;
    }
    if (!credited) {
        Log::Errorf("Claim reward: {} cannot be credited now (its saved state is not loaded); it is not shown",
                    EnumToString(row.RewardType));
        return;
    }
    // The entry keeps base and multiplier apart: a row of 100 with multiplier 3 credits 300 but is
    // listed as 100 with multiplier 3. Storing the product here would count the multiplier twice
    // for a reader that multiplies the two.
    result.emplace_back(0, row.RewardType, row.BaseQuantity, row.Rarity, row.RewardMultiplier);
}

// Takes the entries by value because the callback runs after the caller has returned. The pop-up
// is looked up when the delay ends, not now, so one that appears in the meantime is still found.
void ShowLater(std::vector<ItemData> entries, float delay) {
    Tween::DelayedCall(
        delay,
        [entries = std::move(entries)] {
            if (ShowRewardedPanel* panel = ShowRewardedPanel::Find())
                panel->SetInfosAndShow(entries, 0.0f);
            else
                Log::Error("ClaimRewardCommand: there is no reward pop-up to show the rewards");
        },
        true);
}

}  // namespace

// This list mirrors the cases of ClaimRow's switch and must change together with it. True speaks
// of the kind alone: a claim can still fail while the matching profile or manager is absent.
bool ClaimRewardCommand::IsSupported(ItemType type) {
    switch (type) {
        case ItemType::Gold:
        case ItemType::Diamond:
        case ItemType::TrainTicket:
        case ItemType::ZombieDNA:
        case ItemType::BossHuntKey:
        case ItemType::RescueKey:
        case ItemType::ExpeditionKey:
        case ItemType::CaptureEnergy:
        case ItemType::TrafficEscapeEnergy:
        case ItemType::PetShard:
        case ItemType::WeaponShard:
        case ItemType::CoreExp:
        case ItemType::CoreItem:
            return true;
        default:
            return false;
    }
}

int ClaimRewardCommand::ToCount(const BigInteger& amount) {
    const int64_t wide = amount.ToInt64();
    // The 64-bit value is used only once FitsInt64 confirms it. Otherwise the sign picks the end
    // of the range: 3000000000 gives 2147483647, and -3000000000 gives -2147483648.
    if (amount.FitsInt64() && wide >= INT_MIN && wide <= INT_MAX) return static_cast<int>(wide);
    Log::Warningf("Claim reward: the amount {} is out of range for a count and is clamped", amount.ToString());
    return amount.Sign() < 0 ? INT_MIN : INT_MAX;
}

std::vector<ItemData> ClaimRewardCommand::Execute(const std::vector<RawReward>& listRawRewards, bool shouldShowUI,
                                                  float delayBeforeShowingUI) {
    std::vector<ItemData> result;
    // Only a starting size: a shard row can add several entries and a failed row none, so the
    // result does not line up with the input by index.
    result.reserve(listRawRewards.size());
    for (const RawReward& row : listRawRewards)
        ClaimRow(row, result);
    if (shouldShowUI) ShowLater(result, delayBeforeShowingUI);
    return result;
}

std::optional<ItemData> ClaimRewardCommand::Execute(const RawReward& singleReward, bool shouldShowUI,
                                                    float delayBeforeShowingUI) {
    std::vector<ItemData> result;
    ClaimRow(singleReward, result);
    if (shouldShowUI) ShowLater(result, delayBeforeShowingUI);
    if (result.empty()) return std::nullopt;
    // Only the first entry is returned, although the pop-up gets them all: a shard row that drew
    // five ids shows five entries and returns one.
    return result.front();
}

}  // namespace rh
