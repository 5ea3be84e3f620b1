#pragma once
// When the pet and weapon equipment slots open: each slot's stage and level. A slot that opens at stage S
// level L is open at every later position of the player, which compares stage first and then level: it
// opens at S-L, and stays open at S+1 whatever the level there.
#include <map>

#include "shell/GameData.h"

namespace rh {

struct SlotEquipPetUnlockData {
    int stageUnlock = 0;
    int levelUnlock = 0;

    // True once the player's (stage, level) is at or past (stageUnlock, levelUnlock).
    bool IsReached(int stage, int level) const;
};

struct SlotEquipWeaponUnlockData {
    int stageUnlock = 0;
    int levelUnlock = 0;

    // True once the player's (stage, level) is at or past (stageUnlock, levelUnlock).
    bool IsReached(int stage, int level) const;
};

class SlotEquipPetBaseData : public GameData {
public:
    std::map<int, SlotEquipPetUnlockData> slotsUnlockData;  // by slot index, from 0

    // The slot's row, or null (no message) for a slot without one, which never opens by stage.
    const SlotEquipPetUnlockData* GetSlotUnlockData(int slotId) const;
    // The slot has a row and the player's position has reached it.
    bool IsSlotUnlockReached(int slotId, int stage, int level) const;
};

class SlotEquipWeaponBaseData : public GameData {
public:
    std::map<int, SlotEquipWeaponUnlockData> unlockDataSlotEquipWeapon;  // by slot index, from 0

    const SlotEquipWeaponUnlockData* GetSlotUnlockData(int slotId) const;
    bool IsSlotUnlockReached(int slotId, int stage, int level) const;
};

// (stage, level) is at or past (stageUnlock, levelUnlock), comparing the stage first.
bool IsStageLevelReached(int stage, int level, int stageUnlock, int levelUnlock);

}  // namespace rh
