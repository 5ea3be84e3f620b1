/*
 * Answers the selection's rules from a snapshot of the tables: which slots are open, what the
 * chosen heads add, and which heads are in. Current() hands out the snapshot, and the two free
 * functions work only on the copy they are given. HeadSelection keeps its own state, which changes
 * only through Apply() and Clear().
 */
#include "modes/expedition/screens/ExpeditionHeadChoice.h"

#include <algorithm>

#include "modes/expedition/ExpeditionData.h"
#include "shell/GameManager.h"

namespace rh {

std::function<ExpeditionScreenTables()> ExpeditionScreenTables::source;

ExpeditionScreenTables ExpeditionScreenTables::Current() {
    return source ? source() : FromGameData();
}

ExpeditionScreenTables ExpeditionScreenTables::FromGameData() {
    // Each missing table leaves its part at the struct's defaults: no rows, 50 percent fuel, 5
    // extra waves.
    ExpeditionScreenTables tables;
    if (const auto* unlocks = GameManager::Data<E_StageUnlockSlotSelectedTrain>())
        tables.unlockRows = unlocks->listE_StageUnlock;
    if (const auto* steps = GameManager::Data<E_BaseBonusProcessSelectTrainData>())
        tables.bonusSteps = steps->bonusData;
    if (const auto* data = GameManager::Data<ExpeditionData>()) {
        tables.offerExtraFuelPercent = data->OfferExtraFuelPercent;
        tables.offerExtraWaveCount = data->offerExtraWaveCount;
    }
    return tables;
}

const ExpeditionScreenTables::SlotUnlock* ExpeditionScreenTables::GetDataById(int id) const {
    if (unlockRows.empty()) return nullptr;
    if (id <= 0 || id > static_cast<int>(unlockRows.size())) return &unlockRows.front();
    // An id within the row count can still have no row of its own: with ids 1, 2 and 4, asking for
    // 3 ends at the first row.
    for (const SlotUnlock& row : unlockRows) {
        if (row.id == id) return &row;
    }
    return &unlockRows.front();
}

const ExpeditionScreenTables::BonusStep* ExpeditionScreenTables::GetBonusDataByIndex(int index) const {
    auto it = bonusSteps.find(index);
    return it == bonusSteps.end() ? nullptr : &it->second;
}

namespace expedition_heads {

int CountUnlockedSlots(const ExpeditionScreenTables& tables, int slotCount, int playerStage, int playerLevel) {
    if (slotCount <= 0) return 0;
    if (tables.unlockRows.empty()) return 1;
    int open = 0;
    for (int p = 0; p < slotCount; ++p) {
        const ExpeditionScreenTables::SlotUnlock* row = tables.GetDataById(p + 1);
        if (row && row->IsUnlockedAt(playerStage, playerLevel)) ++open;
    }
    return open;
}

BonusSums SumSteps(const ExpeditionScreenTables& tables, int chosen, int stepCount) {
    BonusSums sums;
    // With 6 heads chosen and 4 steps, only steps 1 to 4 count. A step without a row adds nothing,
    // and a zero or negative count skips the loop.
    const int steps = std::min(chosen, stepCount);
    for (int p = 0; p < steps; ++p) {
        const ExpeditionScreenTables::BonusStep* step = tables.GetBonusDataByIndex(p + 1);
        if (!step) continue;
        if (step->bonus == CreatCoreBonusType::RarityUp) sums.rarity += step->bonusValue;
        if (step->bonus == CreatCoreBonusType::AddLevel) sums.level += step->bonusValue;
    }
    return sums;
}

void HeadSelection::Clear() {
    indexes_.clear();
    ids_.clear();
}

bool HeadSelection::Contains(int index) const {
    return std::find(indexes_.begin(), indexes_.end(), index) != indexes_.end();
}

bool HeadSelection::Apply(int index, int headId, int useStatus, int capacity) {
    if (useStatus == REMOVE) {
        auto it = std::find(indexes_.begin(), indexes_.end(), index);
        if (it == indexes_.end()) return false;
        // The position is taken before erase, which invalidates `it`; both lists then lose the
        // same position, so index and id stay paired.
        const auto at = it - indexes_.begin();
        indexes_.erase(it);
        ids_.erase(ids_.begin() + at);
        return true;
    }
    if (useStatus != ADD) return false;
    if (Count() >= capacity || Contains(index)) return false;
    indexes_.push_back(index);
    ids_.push_back(headId);
    return true;
}

}  // namespace expedition_heads
}  // namespace rh
