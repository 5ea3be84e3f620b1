#pragma once
// Train cores at run time: the expedition's temporary core with its option-card draw, and the inventory's
// equip, rank-up, dismantle and re-sort. It is the bonus calculator's train-core source: the equipped core's
// bonus, plus the temporary core's while an expedition runs.
//
// The inventory lives in TrainCoreProfile and the tables in TrainCoreData and ExpeditionData (all found through
// the game manager). The core EXP a rank-up costs or a dismantle gives is paid by the caller (the core screen).
#include <optional>
#include <vector>

#include "engine/core/BigInteger.h"
#include "framework/utils/WeightedRandomizer.h"
#include "modes/expedition/ExpeditionData.h"
#include "progression/BonusStatsType.h"
#include "station/TrainCoreEvents.h"
#include "station/cores/TrainCoreProfile.h"

namespace rh {

class TrainCoreData;

class TrainCoreManager {
public:
    static constexpr int OPTION_DRAW_CAPACITY = 10;

    // Finds the equipped slot of the loaded inventory. A damaged save with several equipped slots keeps the
    // last one equipped (logged); the others go back to the inventory.
    void Init();

    // The temporary core of an expedition run: rarity from the set-up's rarity bonus (at most Legendary), rank 1,
    // the run's level plus the player's core bonus level plus the set-up's level bonus, no option lines; it takes
    // the lowest free slot, or -1 when none is free. Raises OnTempTrainCoreInfoChange.
    void CreatNewCorePreBattle(int curLevel, int rarityBonus = 0, int levelBonus = 0);
    // Draws `numberOptionResult` different option rows by weight from `listCoreOption` (null: the list of the
    // last offer again); an advertisement offer draws only options above grade 1, and a Legendary core is never
    // offered a rarity-up. When fewer eligible options exist than asked for, all of them are returned (logged).
    std::vector<CoreOptionData> CreatRandomLineBonusForNewCore(const std::vector<CoreOptionData>* listCoreOption,
                                                               bool isAdsOffer, int numberOptionResult);
    // The card taken: an option line, or a rarity step (none past Legendary). Raises OnTempTrainCoreInfoChange.
    void ApplyNewOptionForNewCore(int idOption);
    bool CanOfferRarityUp() const;
    // The end-of-run rarity offer; Legendary stays Legendary (logged). No event.
    void RarityUpCrTempCore();
    // Stores the temporary core in the inventory and forgets it; with every slot taken it waits for a free slot
    // beside any other core waiting there. Raises OnTempTrainCoreInfoChange.
    void CompleteNewCore();
    // A core given as a reward: rank 1, the rarity (at most Legendary) and level given, no option lines, in the
    // lowest free slot or else waiting for one. Returns its key; NO_CORE when there is no inventory.
    static constexpr int NO_CORE = 1 << 30;
    int AddRewardCore(ItemTier rarity, int level);

    SingleInventorySlotTrainCoreInfo* GetCoreInfoById(int id);
    // The equipped slot, or null.
    const SingleInventorySlotTrainCoreInfo* CurrentCoreEquipped() const;
    const std::optional<SingleInventorySlotTrainCoreInfo>& TempNewCore() const { return tempNewCore; }
    const std::vector<CoreOptionData>& ListCoreOptionOfThisWave() const { return listCoreOptionOfThisWave; }

    // Rank + 1; raises OnTrainCoreEquipChange (also when no slot has that key).
    void UpgradeTrainCore(int idUpgradeCore);
    // Equips the core of that slot (the one equipped before goes back to the inventory) and raises
    // OnTrainCoreEquipChange. A key without a core is refused with a logged error and changes nothing.
    void EquipTrainCore(int idNewEquipCore);
    // Empties the slot and re-sorts the inventory. The equipped core is not dismantled (logged, nothing changes).
    void DismantleTrainCore(int idDismantleCore);
    // Equipped core first, then the cores by rarity and level (both descending, otherwise in their order), then
    // the empty slots; renumbered 0 .. slots - 1. Cores beyond the slots wait under keys -1, -2, ...; only
    // empty slots are dropped.
    void ResortTrainCoreAfterDismantle();

    BigInteger GetBonusStats(BonusStatsType bonusStatType, bool isInExpeditionMode) const;
    BigInteger GetFinalBonusFromCore(const SingleInventorySlotTrainCoreInfo* info, BonusStatsType bonusStatType) const;

private:
    TrainCoreProfile* Profile() const;
    const TrainCoreData* Data() const;
    const ExpeditionData* Expedition() const;

    WeightedRandomizer<int> randomizer;
    std::optional<SingleInventorySlotTrainCoreInfo> tempNewCore;
    std::optional<int> equippedKey;
    std::vector<CoreOptionData> listCoreOptionOfThisWave;
    OnTempTrainCoreInfoChange onTempTrainCoreInfoChange;
    OnTrainCoreEquipChange onTrainCoreEquipChange;
};

}  // namespace rh
