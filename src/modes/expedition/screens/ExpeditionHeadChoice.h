#pragma once
// The rules of the Expedition's head selection, apart from its widgets: which selected-head slots the player's
// progress has opened, the heads chosen so far, and the bonuses that the chosen heads add to the run's new core.
//
// The screen reads the two small tables it needs (when each selected-head slot opens, and what the k-th chosen
// head adds) and the offers' two numbers as one ExpeditionScreenTables copy, taken from the game's tables when it
// opens; tests give their own rows through ExpeditionScreenTables::source.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "modes/expedition/E_BaseBonusProcessSelectTrainData.h"
#include "modes/expedition/E_StageUnlockSlotSelectedTrain.h"

namespace rh {

struct ExpeditionScreenTables {
    // Selected-head slot `id` (counted from 1) opens at stage `stage`, level `level`.
    using SlotUnlock = E_StageUnlockSlotSelectedTrainData;
    // What the k-th chosen head adds to the new core.
    using BonusStep = E_BonusCoreProcessSelectTrain;

    std::vector<SlotUnlock> unlockRows;
    std::map<int, BonusStep> bonusSteps;  // by step number, from 1
    // Fuel percent the heads start again with after the extra-fuel offer, and the waves the extra-wave offer adds.
    int offerExtraFuelPercent = 50;
    int offerExtraWaveCount = 5;

    // The unlock row of slot `id`; an id below 1 or past the rows gives the first row; null without rows.
    const SlotUnlock* GetDataById(int id) const;
    // The step row, or null when there is none.
    const BonusStep* GetBonusDataByIndex(int index) const;

    // Where the screens read the tables; empty: the game's tables (no rows without them, logged by the screens).
    static std::function<ExpeditionScreenTables()> source;
    static ExpeditionScreenTables FromGameData();
    static ExpeditionScreenTables Current();
};

namespace expedition_heads {

struct BonusSums {
    int rarity = 0;
    int level = 0;
    bool operator==(const BonusSums&) const = default;
};

// Open slots among the first `slotCount`. Without unlock rows only the first slot is open, so that the mode stays
// playable with one head.
int CountUnlockedSlots(const ExpeditionScreenTables& tables, int slotCount, int playerStage, int playerLevel);
// Sums steps 1 .. min(chosen, stepCount): rarity steps into `rarity`, level steps into `level`.
BonusSums SumSteps(const ExpeditionScreenTables& tables, int chosen, int stepCount);

// The heads chosen, in the order chosen: choice-slot indexes and head ids side by side.
class HeadSelection {
public:
    static constexpr int ADD = 1;
    static constexpr int REMOVE = -1;

    void Clear();
    // Applies a press of choice slot `index` showing head `headId`. Adding is refused when `capacity` heads are
    // chosen or the slot is chosen already; removing is refused when the slot is not chosen. True when it changed.
    bool Apply(int index, int headId, int useStatus, int capacity);
    bool Contains(int index) const;
    int Count() const { return static_cast<int>(indexes_.size()); }
    const std::vector<int>& Indexes() const { return indexes_; }
    const std::vector<int>& Ids() const { return ids_; }

private:
    std::vector<int> indexes_;
    std::vector<int> ids_;
};

}  // namespace expedition_heads
}  // namespace rh
