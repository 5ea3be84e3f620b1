/*
 * Holds the rules of the raid pass apart from its screen: turning kills into levels, deciding what
 * an item's status is, and paying out claims. The functions keep no state; they work on the
 * RaidRewardProfile and the table passed in, while rewards go to the profiles and managers found
 * through GameManager and ServiceManager. A claim checks and sets the level's taken flag first,
 * then sends the table rows through CreditRow, and returns the items that were credited for
 * display. Level numbers index ItemStatus directly, so lookups go through the bounds-checked
 * StatusAt.
 */
#include "modes/raid/RaidPassRules.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "framework/utils/EnumNames.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/BossHuntProfile.h"
#include "progression/EquipmentEvents.h"
#include "progression/PetManager.h"
#include "progression/WeaponManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "station/cores/TrainCoreProfile.h"

namespace rh::raid_pass {

namespace {

// Adds in 64 bits and clamps, because an int overflow would be undefined behaviour. A count of
// 2147483640 plus 10 ends at 2147483647 instead of wrapping to a negative number.
void AddKeys(int& count, int add) {
    const int64_t sum = static_cast<int64_t>(count) + add;
    count = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// The quiet lookup, chosen for a const profile. Status queries run for each row on every refresh,
// so a missing level returns null without a log line.
const RaidRewardItemStatus* StatusAt(const RaidRewardProfile& profile, int level) {
    if (level < 0 || static_cast<size_t>(level) >= profile.ItemStatus.size()) return nullptr;
    return &profile.ItemStatus[static_cast<size_t>(level)];
}

// The lookup for claims, chosen for a non-const profile. A claim on a level without a saved status
// is unexpected, so it is logged here.
RaidRewardItemStatus* StatusAt(RaidRewardProfile& profile, int level) {
    if (level < 0 || static_cast<size_t>(level) >= profile.ItemStatus.size()) {
        Log::Warningf("Raid pass: level {} has no saved status ({} saved); it cannot be claimed", level,
                      profile.ItemStatus.size());
        return nullptr;
    }
    return &profile.ItemStatus[static_cast<size_t>(level)];
}

}  // namespace

// Moves up at most one level per call and carries surplus kills over. With 7 kills and 5 needed,
// the level rises by one, 2 kills remain, and the returned number is what the new level asks for.
// Callers use that number for the progress bar.
int CheckLevelUpPass(RaidRewardProfile& profile, const RaidRewardPassData& data) {
    const int pass = profile.idCrDataPass;
    int need = data.KillCountToNextLevel(pass, profile.crLevelPass);
    // On the last level HasLevel is false, so kills keep adding up there and are not deducted.
    if (data.HasLevel(pass, profile.crLevelPass + 1) && profile.crBossKillCount >= need) {
        profile.crBossKillCount -= need;
        profile.crLevelPass += 1;
        need = data.KillCountToNextLevel(pass, profile.crLevelPass);
        profile.CheckUnlockNewLevelPass();
    }
    return need;
}

ItemRewardStatus FreeItemStatus(const RaidRewardProfile& profile, int level) {
    const RaidRewardItemStatus* s = StatusAt(profile, level);
    if (!s) return ItemRewardStatus::NextReward;
    // Taken is tested before claimAble, because a claimed level keeps claimAble set and would
    // otherwise be offered again.
    if (s->alreadyTakeFree) return ItemRewardStatus::AlreadyClaim;
    return s->claimAble ? ItemRewardStatus::ClaimRewardAble : ItemRewardStatus::NextReward;
}

ItemRewardStatus PremiumItemStatus(const RaidRewardProfile& profile, int level) {
    const RaidRewardItemStatus* s = StatusAt(profile, level);
    if (!s) return ItemRewardStatus::NextReward;
    if (s->alreadyTakeNotFree) return ItemRewardStatus::AlreadyClaim;
    // Reaching the level is not enough on this track: without the premium pass the item is shown
    // as a next reward, and it becomes claimable once the pass is owned.
    if (profile.IsPremiumPassAble() && s->claimAble) return ItemRewardStatus::ClaimRewardAble;
    return ItemRewardStatus::NextReward;
}

// Pays one table row to whoever owns that kind of reward and returns the item for the pop-up.
// Empty means nothing was given, either because the type has no case here or because the owner is
// not loaded, so callers list only what was really paid.
std::optional<ItemData> CreditRow(const RaidRewardLevelData& row) {
    const int q = row.Quantity;
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    ServiceManager* services = ServiceManager::ExistingInstance();
    bool credited = false;
    switch (row.RewardType) {
        case ItemType::Gold:
            // The assignment inside the condition is deliberate: it records whether the owner
            // exists and guards the call in one step.
            if ((credited = player != nullptr)) player->AddGold(BigInteger(q));
            break;
        case ItemType::Diamond:
            if ((credited = player != nullptr)) player->AddDiamond(BigInteger(q));
            break;
        case ItemType::TrainTicket:
            if ((credited = player != nullptr)) player->AddTrainTicket(BigInteger(q));
            break;
        case ItemType::ZombieDNA:
            if ((credited = player != nullptr)) player->AddZombieDNA(BigInteger(q));
            break;
        case ItemType::Chip:
            if ((credited = player != nullptr)) player->AddChip(BigInteger(q));
            break;
        case ItemType::BossHuntKey:
            if ((credited = keys != nullptr)) AddKeys(keys->bossHuntKeyCount, q);
            break;
        case ItemType::RescueKey:
            if ((credited = keys != nullptr)) AddKeys(keys->rescueCitizenKeyCount, q);
            break;
        case ItemType::ExpeditionKey:
            if ((credited = keys != nullptr)) AddKeys(keys->expeditionKeyCount, q);
            break;
        case ItemType::CaptureEnergy:
            if (auto* energy = GameManager::Profile<ZombieCaptureProfile>()) {
                energy->ModifyCurrentEnergy(q, true);
                credited = true;
            }
            break;
        case ItemType::TrafficEscapeEnergy:
            if (auto* energy = GameManager::Profile<TrafficEscapeProfile>()) {
                energy->ModifyCurrentEnergy(q, true);
                credited = true;
            }
            break;
        case ItemType::EnergyCube:
            // Here success is what AddExpTrainCore reports, so a loaded profile alone does not
            // count as credited.
            if (auto* core = GameManager::Profile<TrainCoreProfile>()) credited = core->AddExpTrainCore(q);
            break;
        case ItemType::PetShard:
            if ((credited = services && services->PetManager)) {
                // Shards are handed over as an event object that names the pet by ItemSupId;
                // weapon shards below work the same way.
                PetGetSharedEvent e(row.ItemSupId, q);
                services->PetManager->UpdatePetShared(e);
            }
            break;
        case ItemType::WeaponShard:
            if ((credited = services && services->WeaponManager)) {
                WeaponGetSharedEvent e(row.ItemSupId, q);
                services->WeaponManager->UpdateWeaponShared(e);
            }
            break;
        default:
            Log::Errorf("Raid pass: a reward of type {} cannot be credited; it gives nothing",
                        EnumToString(row.RewardType));
            return std::nullopt;
    }
    if (!credited) {
        Log::Errorf("Raid pass: a reward of type {} cannot be credited now (its owner is not loaded)",
                    EnumToString(row.RewardType));
        return std::nullopt;
    }
    return ItemData(row.ItemSupId, row.RewardType, BigInteger(q), row.Rarity);
}

ClaimResult ClaimFree(RaidRewardProfile& profile, const RaidRewardPassData& data, int level) {
    ClaimResult result;
    RaidRewardItemStatus* s = StatusAt(profile, level);
    if (!s || !s->claimAble || s->alreadyTakeFree) return result;
    // Set before anything is paid, so a repeated call for the same level stops at the check above
    // and cannot pay twice.
    s->alreadyTakeFree = true;
    result.claimed = true;
    const auto rows = data.LevelRows(profile.idCrDataPass, level, true);
    // A level without a free row is still marked as taken and reported as claimed, with an empty
    // item list, so the pop-up stays closed.
    if (rows.empty()) {
        Log::Warningf("Raid pass {}: level {} has no free reward", profile.idCrDataPass, level);
        return result;
    }
    if (auto item = CreditRow(*rows.front())) result.items.push_back(*item);
    return result;
}

ClaimResult ClaimPremium(RaidRewardProfile& profile, const RaidRewardPassData& data, int level) {
    ClaimResult result;
    RaidRewardItemStatus* s = StatusAt(profile, level);
    if (!s || !s->claimAble || s->alreadyTakeNotFree) return result;
    s->alreadyTakeNotFree = true;
    result.claimed = true;
    // Each row is credited on its own, so one that cannot be paid is left out of the result
    // without stopping the others.
    for (const RaidRewardLevelData* row : data.LevelRows(profile.idCrDataPass, level, false)) {
        if (auto item = CreditRow(*row)) result.items.push_back(*item);
    }
    return result;
}

// Adds up the train tickets of rewards already marked as taken in the running pass and pays them
// in one sum. If level 1 gave 5 free tickets and level 2 gave 10 premium ones, both taken, the
// player gets 15. Rewards not yet taken are left out, because claiming them pays normally.
int ReclaimMissedTrainTickets(RaidRewardProfile& profile, const RaidRewardPassData& data, int levelCount) {
    if (!profile.ShouldReclaimMissedReward()) return 0;
    int total = 0;
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    for (int level = 1; level <= levelCount && player; ++level) {
        // The cast selects the quiet const lookup, so levels without a saved status are skipped
        // without a warning for each.
        const RaidRewardItemStatus* s = StatusAt(static_cast<const RaidRewardProfile&>(profile), level);
        if (!s || !s->claimAble) continue;
        if (s->alreadyTakeFree) {
            const auto free = data.LevelRows(profile.idCrDataPass, level, true);
            if (!free.empty() && free.front()->RewardType == ItemType::TrainTicket) total += free.front()->Quantity;
        }
        if (s->alreadyTakeNotFree) {
            for (const RaidRewardLevelData* row : data.LevelRows(profile.idCrDataPass, level, false))
                if (row->RewardType == ItemType::TrainTicket) total += row->Quantity;
        }
    }
    // A total above zero means the loop ran, and the loop needs a player, so the pointer is not
    // tested again here.
    if (total > 0) {
        player->AddTrainTicket(BigInteger(total));
        Log::Infof("Raid pass: {} missed train tickets given back", total);
    }
    // Recorded even when there was nothing to give back, so that the check is settled for later
    // calls.
    profile.SetMissedRewardReclaimed();
    return total;
}

// Returns 0 when the table has no rows for the running pass; rows of other passes are ignored.
int TopLevel(const RaidRewardProfile& profile, const RaidRewardPassData& data) {
    int top = 0;
    for (const RaidRewardLevelData& row : data.LevelDatas)
        if (row.idPass == profile.idCrDataPass) top = std::max(top, row.Level);
    return top;
}

}  // namespace rh::raid_pass
