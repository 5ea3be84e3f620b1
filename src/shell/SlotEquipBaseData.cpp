/*
 * Decides whether a player's position opens a pet or weapon slot: each table finds the slot's row,
 * and both row types pass their thresholds to one shared comparison.
 */
#include "shell/SlotEquipBaseData.h"

#include <tuple>

namespace rh {

bool IsStageLevelReached(int stage, int level, int stageUnlock, int levelUnlock) {
    // Tuples compare left to right, so the level counts only on equal stages: for an unlock at
    // 3-5, 3-4 fails while 3-5 and 4-1 pass.
    return std::tie(stage, level) >= std::tie(stageUnlock, levelUnlock);
}

bool SlotEquipPetUnlockData::IsReached(int stage, int level) const {
    return IsStageLevelReached(stage, level, stageUnlock, levelUnlock);
}

bool SlotEquipWeaponUnlockData::IsReached(int stage, int level) const {
    return IsStageLevelReached(stage, level, stageUnlock, levelUnlock);
}

const SlotEquipPetUnlockData* SlotEquipPetBaseData::GetSlotUnlockData(int slotId) const {
    auto it = slotsUnlockData.find(slotId);
    return it == slotsUnlockData.end() ? nullptr : &it->second;
}

bool SlotEquipPetBaseData::IsSlotUnlockReached(int slotId, int stage, int level) const {
    const SlotEquipPetUnlockData* row = GetSlotUnlockData(slotId);
    // The null test must come first: a slot without a row stays closed.
    return row && row->IsReached(stage, level);
}

const SlotEquipWeaponUnlockData* SlotEquipWeaponBaseData::GetSlotUnlockData(int slotId) const {
    auto it = unlockDataSlotEquipWeapon.find(slotId);
    return it == unlockDataSlotEquipWeapon.end() ? nullptr : &it->second;
}

bool SlotEquipWeaponBaseData::IsSlotUnlockReached(int slotId, int stage, int level) const {
    const SlotEquipWeaponUnlockData* row = GetSlotUnlockData(slotId);
    return row && row->IsReached(stage, level);
}

}  // namespace rh
