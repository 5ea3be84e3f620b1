#pragma once
// The player's weapons: shard grants, levels, the five equip slots, automatic equipping, random picks of a
// rarity, and the two Attack sums (percent) the game reads: every owned weapon's owned bonus and every
// equipped weapon's equipped bonus. Created and set up by the service manager after the profiles have
// loaded.
#include <unordered_set>
#include <vector>

#include "engine/core/BigInteger.h"
#include "progression/BonusStatsType.h"
#include "progression/EquipmentAccess.h"
#include "progression/EquipmentCollection.h"
#include "progression/EquipmentEvents.h"
#include "progression/WeaponProfile.h"

namespace rh {

class WeaponManager : public EquipmentCollection<WeaponAccess> {
public:
    WeaponData* weaponData = nullptr;
    WeaponProfile* weaponProfile = nullptr;
    BigInteger equipBonusValue;  // equipped weapons, percent
    BigInteger ownerBonusValue;  // owned weapons, percent
    BigInteger lastEquipBonusValue;
    BigInteger lastOwnerBonusValue;

    std::vector<ItemWeaponProfileData>& currentWeapons() const { return *items_; }
    std::vector<SlotEquipWeaponProfileData>& currentEquipWeaponSlot() const { return *slots_; }
    const std::vector<ItemWeaponProfileData*>& currentWeaponsEquipped() const { return equipped_; }

    // Takes the profile's lists and both sums, then listens to weapon-shard grants and level advances.
    void Init();
    void WeaponManagerInit();
    void LoadInfosIntoPanel();
    void UpdateWeaponShared(WeaponGetSharedEvent& e);
    void RecalculateWeaponOwnerAndEquippedBonus();

    // Both sums for Attack, 0 for every other stat.
    BigInteger GetTotalBonusValue(BonusStatsType stat) const;
    float GetEquipWeaponBonusValue(BonusStatsType stat) const;
    float GetOwnerWeaponBonusValue(BonusStatsType stat) const;
    // Per weapon; an unknown id gives 0 after an error.
    BigInteger GetWeaponOwnerBonusValue(int id) const;
    BigInteger GetWeaponEquippedBonusValue(int id) const;
    BigInteger GetWeaponPower(int id) const;

    bool CheckWeaponUpgradeAble(int id) const { return CheckUpgradeable(id); }
    void UpgradeWeapon(int id) { Upgrade(id); }
    void UpgradeAllWeaponsAble();
    void EquipNewWeapon(int idWeapon, int idSlot) { Equip(idWeapon, idSlot); }
    void CheckUnequippedWeapon(int slotId) { Unequip(slotId); }
    int TryFindBetterWeapon(int id) const { return TryFindBetter(id); }
    void AutoEquipWeapon() { AutoEquip(); }
    void CheckUnlockSlotEquipWeapon() { CheckUnlockSlots(); }

    ItemWeaponProfileData* GetInfosWeaponById(int id) const;
    ItemWeaponProfileData* GetInfosWeaponBySlotId(int slotId) const;
    SlotEquipWeaponProfileData* GetInfosSlotById(int id) const;

    std::vector<int> GetResultSummonByRarity(ItemTier rarity, int summonNumber);
    // A shop summon of `summonNumber` items at that summon level: reports the quest progress, draws by the
    // level's rarity rates, grants one shard per drawn id in draw order and counts the summon in the
    // weapon summon profile. The ids in draw order.
    std::vector<int> GetResultSummon(int levelSummon, int summonNumber);
    int GetRandomOfferWeaponSharedByRarity(ItemTier rarity);

    bool IsFeatureUnlocked() const;

private:
    void LoadInfosIntoPanelImpl() override { LoadInfosIntoPanel(); }
    BigInteger EquippedBonusOf(const ItemWeaponProfileData& weapon) const;
    void Sum(BigInteger& owned, BigInteger& equipped) const;

    WeaponUpdateInfosEvent weaponUpdateInfosEvent_;
};

}  // namespace rh
