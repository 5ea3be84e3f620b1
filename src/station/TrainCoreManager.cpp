/*
 * Builds a temporary core over an expedition run, stores it in the profile and answers what the
 * cores add to each stat. CreatNewCorePreBattle fills tempNewCore, the option methods draw cards
 * and apply them to it, and CompleteNewCore moves it to a slot and clears it. Stored cores live in
 * the profile's slotTrainCoreInfos under keys from 0, or negative keys while they wait for a slot.
 * equippedKey mirrors the one slot whose status is Equipped, so Init has to run once the profile
 * is there, and code that changes statuses or keys must keep the two in step.
 */
#include "station/TrainCoreManager.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "shell/GameManager.h"
#include "station/cores/TrainCoreData.h"

namespace rh {

namespace {

using Status = SlotInventoryTrainCoreStatus;

constexpr int LEGENDARY = static_cast<int>(ItemTier::Legendary);

// The option kind whose lines feed a stat. A stat outside this list gives nullopt, and
// GetFinalBonusFromCore then skips the option lines altogether.
std::optional<CoreOptionType> OptionKindOf(BonusStatsType stat) {
    switch (stat) {
        case BonusStatsType::Attack:
            return CoreOptionType::Attack;
        case BonusStatsType::CriticalRate:
            return CoreOptionType::CritRate;
        case BonusStatsType::CriticalDmg:
            return CoreOptionType::CritDmg;
        case BonusStatsType::GoldBonus:
            return CoreOptionType::GoldBonus;
        case BonusStatsType::DmgAgainstBoss:
            return CoreOptionType::BossDmg;
        case BonusStatsType::PetDmg:
            return CoreOptionType::PetDmg;
        default:
            return std::nullopt;
    }
}

}  // namespace

TrainCoreProfile* TrainCoreManager::Profile() const {
    return GameManager::Profile<TrainCoreProfile>();
}
const TrainCoreData* TrainCoreManager::Data() const {
    return GameManager::Data<TrainCoreData>();
}
const ExpeditionData* TrainCoreManager::Expedition() const {
    return GameManager::Data<ExpeditionData>();
}

// Rebuilds equippedKey from the saved statuses and restores the rule that one core at most is
// equipped. The last equipped slot in profile order wins: with slots 2 and 5 both saved as
// equipped, 5 stays and 2 becomes HasItem.
void TrainCoreManager::Init() {
    equippedKey.reset();
    TrainCoreProfile* profile = Profile();
    if (!profile) {
        Log::Error("TrainCoreManager: no TrainCoreProfile; no core is equipped");
        return;
    }
    for (const auto& [key, info] : profile->slotTrainCoreInfos) {
        if (info.Status == Status::Equipped) equippedKey = key;
    }
    for (auto& [key, info] : profile->slotTrainCoreInfos) {
        // Dereferencing equippedKey is sound here: an Equipped status in this loop means the first
        // loop has set the key.
        if (info.Status == Status::Equipped && key != *equippedKey) {
            Log::Warningf("Train core slot {} was saved equipped beside slot {}; it goes back to the inventory", key,
                          *equippedKey);
            info.Status = Status::HasItem;
        }
    }
}

// Replaces any temporary core with a fresh one at rank 1. The level is a plain sum, so curLevel
// 10, a profile bonus of 2 and levelBonus 3 give 15.
void TrainCoreManager::CreatNewCorePreBattle(int curLevel, int rarityBonus, int levelBonus) {
    TrainCoreProfile* profile = Profile();
    SingleInventorySlotTrainCoreInfo core;
    core.Status = Status::HasItem;
    // Provisional: nothing reserves this slot during the run, so CompleteNewCore checks it again.
    // It is -1 without a profile.
    core.SlotId = profile ? profile->CheckAddNewTrainCoreAble() : -1;
    core.Rarity = static_cast<ItemTier>(std::clamp(rarityBonus, 0, LEGENDARY));
    core.Rank = 1;
    core.Level = curLevel + (profile ? profile->GetTrainCoreBonusLevel() : 0) + levelBonus;
    tempNewCore = core;
    onTempTrainCoreInfoChange.Trigger();
}

// Draws up to numberOptionResult different options, weighted by rate. A null list reuses the one
// from the last call that passed one, which allows a redraw within the same wave. An ads offer
// leaves out options of grade 1 and below.
std::vector<CoreOptionData> TrainCoreManager::CreatRandomLineBonusForNewCore(
    const std::vector<CoreOptionData>* listCoreOption, bool isAdsOffer, int numberOptionResult) {
    // A new randomizer for each draw, so that options of an earlier list or of a non-ads draw keep
    // no weight in this one.
    randomizer = WeightedRandomizer<int>(OPTION_DRAW_CAPACITY);
    if (listCoreOption) listCoreOptionOfThisWave = *listCoreOption;
    std::vector<CoreOptionData> chosen;
    if (numberOptionResult <= 0) return chosen;
    for (const CoreOptionData& option : listCoreOptionOfThisWave) {
        if (isAdsOffer && option.grade <= 1) continue;
        randomizer.AddOrUpdateValue(option.index, option.rate);
    }
    const ExpeditionData* table = Expedition();
    const bool legendary = tempNewCore && tempNewCore->Rarity == ItemTier::Legendary;
    // The rows the draw can give: a positive weight, a row in the table, and no rarity-up for a Legendary core.
    std::set<int> eligible;
    for (const auto& entry : randomizer.ElementList()) {
        if (entry.Weight <= 0) continue;
        const CoreOptionData* row = table ? table->FindCoreOptionByIndex(entry.Value) : nullptr;
        if (!row || (legendary && row->coreOption == CoreOptionType::RarityUp)) continue;
        eligible.insert(entry.Value);
    }
    const size_t wanted = static_cast<size_t>(numberOptionResult);
    if (eligible.size() < wanted) {
        Log::Warningf("Train core options: {} cards asked for, {} different options can be drawn; offering those",
                      numberOptionResult, eligible.size());
    }
    // The cap is what lets the loop below end: with 3 cards asked for and 2 eligible rows, a
    // target of 3 would never be reached. It also means that with nothing eligible, or no table,
    // the loop does not run and the table is not dereferenced.
    const size_t target = std::min(wanted, eligible.size());
    std::set<int> taken;
    while (chosen.size() < target) {
        const int index = randomizer.GetRandom();
        // Rejected draws are simply repeated, which keeps the odds among the remaining rows in
        // proportion. With weights 50, 30 and 20 and the first already taken, the other two come
        // at 60% and 40%.
        if (!eligible.count(index) || taken.count(index)) continue;
        taken.insert(index);
        chosen.push_back(*table->FindCoreOptionByIndex(index));
    }
    return chosen;
}

// A rarity-up takes effect at once and leaves no line on the core. Any other option is stored as
// its index, and its value is looked up in the table whenever the bonus is computed; the same
// index applied twice counts twice. An index without a row changes nothing and raises no event.
void TrainCoreManager::ApplyNewOptionForNewCore(int idOption) {
    if (!tempNewCore) {
        Log::Error("ApplyNewOptionForNewCore: there is no temporary core");
        return;
    }
    const ExpeditionData* table = Expedition();
    const CoreOptionData* row = table ? table->FindCoreOptionByIndex(idOption) : nullptr;
    if (!row) return;
    if (row->coreOption == CoreOptionType::RarityUp) {
        if (static_cast<int>(tempNewCore->Rarity) < LEGENDARY)
            tempNewCore->Rarity = static_cast<ItemTier>(static_cast<int>(tempNewCore->Rarity) + 1);
    } else {
        tempNewCore->BonusLineId.push_back(idOption);
    }
    onTempTrainCoreInfoChange.Trigger();
}

bool TrainCoreManager::CanOfferRarityUp() const {
    return tempNewCore && static_cast<int>(tempNewCore->Rarity) < LEGENDARY;
}

void TrainCoreManager::RarityUpCrTempCore() {
    if (!tempNewCore) {
        Log::Error("RarityUpCrTempCore: there is no temporary core");
        return;
    }
    if (static_cast<int>(tempNewCore->Rarity) >= LEGENDARY) {
        Log::Warning("RarityUpCrTempCore: the temporary core is already Legendary");
        return;
    }
    tempNewCore->Rarity = static_cast<ItemTier>(static_cast<int>(tempNewCore->Rarity) + 1);
}

// Hands the temporary core over to the profile, as a slot's core or as a waiting one. It is stored
// as HasItem, so it adds nothing to the stats until EquipTrainCore picks it.
void TrainCoreManager::CompleteNewCore() {
    if (!tempNewCore) {
        Log::Error("CompleteNewCore: there is no temporary core");
        return;
    }
    if (TrainCoreProfile* profile = Profile()) {
        SingleInventorySlotTrainCoreInfo core = *tempNewCore;
        // The slot picked when the run began may have been filled since (a re-sort moves cores forward), or
        // one may have been freed: the core goes to a slot that is free now.
        const SingleInventorySlotTrainCoreInfo* slot = profile->FindSlot(core.SlotId);
        if (core.SlotId < 0 || !slot || slot->Status != Status::Empty)
            core.SlotId = profile->CheckAddNewTrainCoreAble();
        if (core.SlotId < 0) {
            const int key = profile->AddWaitingTrainCore(core);
            Log::Infof("CompleteNewCore: every slot is taken; the new core waits for a free slot (key {})", key);
        } else {
            profile->AddNewTrainCore(core);
        }
    } else {
        Log::Error("CompleteNewCore: no TrainCoreProfile; the core is lost");
    }
    // Cleared before the event, so a listener that asks for the bonuses no longer gets the
    // temporary core's share.
    tempNewCore.reset();
    onTempTrainCoreInfoChange.Trigger();
}

// Gives a core without option lines, independent of any run in progress. Returns the key it is
// stored under: a slot, the waiting key when no slot is free, or NO_CORE without a profile.
int TrainCoreManager::AddRewardCore(ItemTier rarity, int level) {
    TrainCoreProfile* profile = Profile();
    if (!profile) {
        Log::Error("AddRewardCore: no TrainCoreProfile; the core is not given");
        return NO_CORE;
    }
    SingleInventorySlotTrainCoreInfo core;
    core.Status = Status::HasItem;
    core.Rarity = static_cast<ItemTier>(std::clamp(static_cast<int>(rarity), 0, LEGENDARY));
    core.Rank = 1;
    core.Level = std::max(level, 0);
    core.SlotId = profile->CheckAddNewTrainCoreAble();
    if (core.SlotId < 0) return profile->AddWaitingTrainCore(core);
    profile->AddNewTrainCore(core);
    return core.SlotId;
}

SingleInventorySlotTrainCoreInfo* TrainCoreManager::GetCoreInfoById(int id) {
    TrainCoreProfile* profile = Profile();
    return profile ? profile->FindSlot(id) : nullptr;
}

// The profile's status has the last word: if the slot under equippedKey is gone or no longer
// Equipped, the answer is null and the bonus counts as zero.
const SingleInventorySlotTrainCoreInfo* TrainCoreManager::CurrentCoreEquipped() const {
    if (!equippedKey) return nullptr;
    const TrainCoreProfile* profile = Profile();
    const SingleInventorySlotTrainCoreInfo* slot = profile ? profile->FindSlot(*equippedKey) : nullptr;
    return slot && slot->Status == Status::Equipped ? slot : nullptr;
}

// Adds one rank with no cap or cost applied here. The event is raised even when the slot does not
// exist.
void TrainCoreManager::UpgradeTrainCore(int idUpgradeCore) {
    if (SingleInventorySlotTrainCoreInfo* slot = GetCoreInfoById(idUpgradeCore)) ++slot->Rank;
    onTrainCoreEquipChange.Trigger();
}

void TrainCoreManager::EquipTrainCore(int idNewEquipCore) {
    TrainCoreProfile* profile = Profile();
    SingleInventorySlotTrainCoreInfo* target = profile ? profile->FindSlot(idNewEquipCore) : nullptr;
    // Negative keys belong to waiting cores, which must get a slot before they can be equipped.
    if (!target || !target->HasCore() || idNewEquipCore < 0) {
        Log::Errorf("EquipTrainCore: slot {} holds no core to equip", idNewEquipCore);
        return;
    }
    // The old core is released before the new one is marked. In the other order, equipping the
    // core that is already equipped could clear its own status. Stopping at the first match relies
    // on the single equipped core that Init ensures.
    for (auto& [key, info] : profile->slotTrainCoreInfos) {
        if (info.Status == Status::Equipped) {
            info.Status = Status::HasItem;
            break;
        }
    }
    target->Status = Status::Equipped;
    equippedKey = idNewEquipCore;
    onTrainCoreEquipChange.Trigger();
}

// Empties the slot, then closes the gap by sorting again, which can change the keys of the other
// cores. Ids and slot pointers obtained earlier must be fetched again afterwards.
void TrainCoreManager::DismantleTrainCore(int idDismantleCore) {
    if (SingleInventorySlotTrainCoreInfo* slot = GetCoreInfoById(idDismantleCore)) {
        if (slot->Status == Status::Equipped) {
            Log::Errorf("DismantleTrainCore: slot {} holds the equipped core; it is kept", idDismantleCore);
            return;
        }
        *slot = SingleInventorySlotTrainCoreInfo::EmptySlot(slot->SlotId);
    }
    ResortTrainCoreAfterDismantle();
}

// Rebuilds the whole slot list, with waiting cores competing for slots on equal terms. With two
// slots holding a Rare and a Common core and an Epic one waiting, none equipped, the Epic takes
// key 0, the Rare key 1, and the Common waits under -1.
void TrainCoreManager::ResortTrainCoreAfterDismantle() {
    TrainCoreProfile* profile = Profile();
    if (!profile) return;
    std::vector<SingleInventorySlotTrainCoreInfo> list;
    list.reserve(profile->slotTrainCoreInfos.size());
    for (const auto& [key, info] : profile->slotTrainCoreInfos)
        list.push_back(info);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.HasCore() != b.HasCore()) return a.HasCore();
        if (a.Rarity != b.Rarity) return a.Rarity > b.Rarity;
        return a.Level > b.Level;
    });
    // Moves the equipped core to the front without disturbing the order of the rest: A, B, E, C
    // becomes E, A, B, C. It therefore keeps a slot however weak it is, as long as one slot is
    // open.
    auto equipped = std::find_if(list.begin(), list.end(), [](const auto& s) { return s.Status == Status::Equipped; });
    if (equipped != list.end()) std::rotate(list.begin(), equipped, equipped + 1);
    profile->slotTrainCoreInfos.clear();
    equippedKey.reset();
    for (int i = 0; i < profile->currentNumberSlotOpened; ++i) {
        SingleInventorySlotTrainCoreInfo slot =
            i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : SingleInventorySlotTrainCoreInfo();
        slot.SlotId = i;
        if (slot.Status == Status::Equipped) {
            if (equippedKey)
                slot.Status = Status::HasItem;  // only one is equipped
            else
                equippedKey = i;
        }
        profile->slotTrainCoreInfos.emplace_back(i, std::move(slot));
    }
    // Cores beyond the slots keep waiting for one, best first; only empty slots are dropped.
    int waitingKey = -1;
    for (size_t i = static_cast<size_t>(std::max(profile->currentNumberSlotOpened, 0)); i < list.size(); ++i) {
        if (!list[i].HasCore()) continue;
        SingleInventorySlotTrainCoreInfo slot = list[i];
        slot.SlotId = waitingKey;
        // Reached by the equipped core when no slot is open; equippedKey then stays empty, so the
        // status has to follow.
        if (slot.Status == Status::Equipped) slot.Status = Status::HasItem;
        profile->slotTrainCoreInfos.emplace_back(waitingKey--, std::move(slot));
    }
}

BigInteger TrainCoreManager::GetFinalBonusFromCore(const SingleInventorySlotTrainCoreInfo* info,
                                                   BonusStatsType bonusStatType) const {
    if (!info) return BigInteger();
    long long total = 0;
    if (const auto kind = OptionKindOf(bonusStatType)) {
        if (const ExpeditionData* table = Expedition()) {
            for (int line : info->BonusLineId) {
                for (const CoreOptionData& row : table->coreOptionData) {
                    if (row.index != line) continue;
                    if (row.coreOption == *kind) total += static_cast<long long>(row.coreOptionValue);
                    break;
                }
            }
        }
    }
    // These two stats alone have a base amount that grows with the core itself; the others come
    // from option lines.
    if (bonusStatType == BonusStatsType::Attack || bonusStatType == BonusStatsType::GoldBonus) {
        if (const TrainCoreData* data = Data())
            total += data->GetFinalBonus(info->Rarity, info->Level, bonusStatType, info->Rank);
    }
    return BigInteger(total);
}

// During an expedition the unfinished core counts on top of the equipped one: 120 and 30 give 150.
// Outside it, the temporary core is ignored even if present.
BigInteger TrainCoreManager::GetBonusStats(BonusStatsType bonusStatType, bool isInExpeditionMode) const {
    BigInteger total = GetFinalBonusFromCore(CurrentCoreEquipped(), bonusStatType);
    if (isInExpeditionMode && tempNewCore) total += GetFinalBonusFromCore(&*tempNewCore, bonusStatType);
    return total;
}

}  // namespace rh
