#pragma once
// The saved weapons and weapon equip slots, in the settings store. Load needs the weapon table and the
// configuration record (for the slots a new game opens at once).
#include <vector>

#include "progression/EquipmentProfileData.h"
#include "shell/IProfile.h"

namespace rh {

class WeaponProfile : public IProfile {
public:
    static constexpr EquipmentKeys KEYS{"slotEquipWeaponId",  "slotEquipWeaponStatus", "weaponId",
                                        "weaponCurrentLevel", "weaponStatus",          "shardCount",
                                        "weaponEquipSlotId"};

    std::vector<ItemWeaponProfileData> itemWeaponData;            // one entry per catalogue weapon, by id
    std::vector<SlotEquipWeaponProfileData> slotEquipWeaponData;  // in slot order
    int maxSlotEquipWeapon = 5;                                   // slots of a new game

    void Save() override;
    void Load() override;
};

}  // namespace rh
