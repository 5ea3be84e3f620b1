/*
 * Gathers the ids in the weapon table and passes them, with the number of slots open from the
 * start, to the shared equipment loader; saving goes through the same keys.
 */
#include "progression/WeaponProfile.h"

#include "progression/EquipmentAccess.h"
#include "shell/GameManager.h"

namespace rh {

void WeaponProfile::Load() {
    const WeaponData* table = GameManager::Data<WeaponData>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    std::vector<int> ids;
    if (table) {
        for (const auto& [id, row] : table->weaponsData)
            ids.push_back(id);
    } else {
        // Loading still goes on, with an empty id list.
        Log::Error("WeaponProfile: no weapon table to load against");
    }
    EquipmentLists<WeaponAccess>::Load(KEYS, itemWeaponData, slotEquipWeaponData, maxSlotEquipWeapon,
                                       config ? config->numPreOpenSlotEquipWeapon : 0, ids);
}

void WeaponProfile::Save() {
    EquipmentLists<WeaponAccess>::Save(KEYS, itemWeaponData, slotEquipWeaponData);
}

}  // namespace rh
