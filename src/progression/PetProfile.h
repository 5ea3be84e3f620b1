#pragma once
// The saved pets and pet equip slots, in the settings store. Load needs the pet table and the
// configuration record (for the slots a new game opens at once).
#include <vector>

#include "progression/EquipmentProfileData.h"
#include "shell/IProfile.h"

namespace rh {

class PetProfile : public IProfile {
public:
    static constexpr EquipmentKeys KEYS{"slot_id",    "slot_status", "pet_id",       "pet_current_level",
                                        "pet_status", "card_count",  "slot_equip_id"};

    std::vector<ItemPetProfileData> itemPetData;            // one entry per catalogue pet, by id
    std::vector<SlotEquipPetProfileData> slotEquipPetData;  // in slot order
    int maxSlotEquipPet = 5;                                // slots of a new game

    void Save() override;
    void Load() override;
};

}  // namespace rh
