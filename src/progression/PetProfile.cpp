/*
 * Gathers the pet ids and the number of slots open from the start, then leaves reading and writing
 * the entries to EquipmentLists under one set of keys.
 */
#include "progression/PetProfile.h"

#include "progression/EquipmentAccess.h"
#include "shell/GameManager.h"

namespace rh {

void PetProfile::Load() {
    const PetData* table = GameManager::Data<PetData>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    std::vector<int> ids;
    if (table) {
        for (const auto& [id, row] : table->petsData)
            ids.push_back(id);
    } else {
        Log::Error("PetProfile: no pet table to load against");
    }
    // Still runs without a pet table, then with an empty id list.
    EquipmentLists<PetAccess>::Load(KEYS, itemPetData, slotEquipPetData, maxSlotEquipPet,
                                    config ? config->numPreOpenSlotEquipPet : 0, ids);
}

void PetProfile::Save() {
    EquipmentLists<PetAccess>::Save(KEYS, itemPetData, slotEquipPetData);
}

}  // namespace rh
