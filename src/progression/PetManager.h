#pragma once
// The player's pets: shard grants, levels, the five equip slots, automatic equipping, random picks of a
// rarity, and the two sums the game reads: the owned-pet Attack bonus (percent) and the equipped pets'
// damage per second. Created and set up by the service manager after the profiles have loaded.
#include <unordered_set>
#include <vector>

#include "engine/core/BigInteger.h"
#include "progression/BonusStatsType.h"
#include "progression/EquipmentAccess.h"
#include "progression/EquipmentCollection.h"
#include "progression/EquipmentEvents.h"
#include "progression/PetProfile.h"

namespace rh {

class PetManager : public EquipmentCollection<PetAccess> {
public:
    PetData* petData = nullptr;
    PetProfile* petProfile = nullptr;
    BigInteger bonusValue;  // owned-pet Attack bonus, percent
    BigInteger lastBonusValue;
    BigInteger dpsAverageValue;  // equipped pets' damage per second
    BigInteger lastDpsAverageValue;

    // The profile's entries, one per pet, and its slots; the equipped pets in the order they were equipped.
    std::vector<ItemPetProfileData>& currentPets() const { return *items_; }
    std::vector<SlotEquipPetProfileData>& currentEquipPetSlot() const { return *slots_; }
    const std::vector<ItemPetProfileData*>& currentPetsEquipped() const { return equipped_; }

    // Takes the profile's lists and sums, then listens to pet-shard grants, booster changes (which change the
    // pets' damage per second through the Attack total) and level advances (which may open slots).
    void Init();
    void PetManagerInit();
    // A booster changed the Attack total, and with it the pets' damage per second.
    void OnBoosterStatusChanged();
    void LoadInfosIntoPanel();
    void UpdatePetShared(PetGetSharedEvent& e);
    void RecalculatePetOwnerBonus();

    // The owned-pet bonus for Attack, 0 for every other stat.
    BigInteger GetPetBonusValue(BonusStatsType stat) const;
    // OwnedBonus + level x OwnedBonusByLevelUp; 0 for an unknown id.
    BigInteger GetPetOwnerBonus(int idPet) const;
    // BasePower + level x PowerBonusByLevelUp, to compare pets when equipping; 0 for an unknown id.
    BigInteger GetPetPower(int idPet) const;
    // Damage at the pet's level after the Attack bonus, times its attacks per second; 0 for an unknown id.
    BigInteger GetPetDps(int idPet) const;

    bool CheckPetUpgradeable(int idPet) const { return CheckUpgradeable(idPet); }
    void UpgradePet(int idPet) { Upgrade(idPet); }
    void UpgradeAllPetsAble();
    void EquipNewPet(int idPet, int slotId) { Equip(idPet, slotId); }
    void CheckUnequippedPet(int slotId) { Unequip(slotId); }
    int TryFindBetterPet(int idPet) const { return TryFindBetter(idPet); }
    void AutoEquipPet() { AutoEquip(); }
    void CheckUnlockSlotEquipPet() { CheckUnlockSlots(); }

    ItemPetProfileData* GetPetInfosById(int id) const;
    ItemPetProfileData* GetInfosPetBySlotId(int slotId) const;
    SlotEquipPetProfileData* GetSlotInfosById(int id) const { return FindSlot(id); }

    // Draws `summonNumber` pets of the rarity (with replacement) and grants one shard of each.
    std::vector<int> GetResultSummonByRarity(ItemTier rarity, int summonNumber);
    // A shop summon of `summonNumber` items at that summon level: reports the quest progress, draws by the
    // level's rarity rates, grants one shard per drawn id in draw order and counts the summon in the
    // pet summon profile. The ids in draw order.
    std::vector<int> GetResultSummon(int levelSummon, int summonNumber);
    // Draws one pet of the rarity without granting it.
    int GetRandomOfferPetSharedByRarity(ItemTier rarity);

    bool IsFeatureUnlocked() const;

private:
    void LoadInfosIntoPanelImpl() override { LoadInfosIntoPanel(); }
    BigInteger SumOwnedBonus() const;

    PetUpdateInfosEvent petUpdateInfosEvent_;
};

}  // namespace rh
