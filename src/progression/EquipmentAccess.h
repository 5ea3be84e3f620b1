/*
 * Two stateless structs give the EquipmentCollection template one set of names for pets and for
 * weapons, chosen at compile time through its Access parameter. The collection keeps the lists and
 * applies the rules; the structs only read or write one entry, look up catalogue rows and pass on
 * tracking.
 */
#pragma once
// How the shared pet and weapon rules read each kind.
#include <string>
#include <vector>

#include "progression/EquipmentProfileData.h"
#include "services/TrackingManager.h"
#include "shell/GameConfig.h"
#include "shell/PetData.h"
#include "shell/SlotEquipBaseData.h"
#include "shell/WeaponData.h"

namespace rh {

struct PetAccess {
    using Item = ItemPetProfileData;
    using Slot = SlotEquipPetProfileData;
    using Status = PetStatus;
    using SlotStatus = SlotEquipPetStatus;
    using Row = SinglePetData;
    using Table = PetData;
    using SlotTable = SlotEquipPetBaseData;
    static constexpr const char* KIND = "Pet";

    // The overload on a mutable item returns a reference, so the collection writes straight into
    // the profile entry: `++Access::Level(*item)` in Upgrade changes the stored level. The const
    // overload returns a copy.
    static int& Id(Item& item) { return item.petId; }
    static int Id(const Item& item) { return item.petId; }
    static int& Level(Item& item) { return item.petCurrentLevel; }
    static int Level(const Item& item) { return item.petCurrentLevel; }
    static Status& State(Item& item) { return item.petStatus; }
    static Status State(const Item& item) { return item.petStatus; }

    // Returns a pointer into the table's own map, or null for an id outside the catalogue, so
    // callers test it before reading a row.
    static const Row* FindRow(const Table& table, int id) {
        auto it = table.petsData.find(id);
        return it == table.petsData.end() ? nullptr : &it->second;
    }
    template <class F>
    static void ForEachRow(const Table& table, F&& f) {
        // The callback gets the row without its map key; FillRandomizer therefore takes the id
        // from the row itself.
        for (const auto& [id, row] : table.petsData)
            f(row);
    }
    static int CatalogueSize(const Table& table) { return table.GetNumberPet(); }
    static int RequiredShard(const Table& table, int id, int level) { return table.GetRequiredShard(id, level); }
    static int MaxLevel(const Row& row) { return row.MaxLevel; }
    static const std::string& Name(const Row& row) { return row.Bot; }
    // Runs once per Upgrade call, after the level loop, however many levels were gained.
    static void TrackUpgrade(const Row& row) { TrackingManager::TrackEvent("click_boss_tab", "pet_name", row.Bot); }
    static void TrackEquip(const Row& row) {
        TrackingManager::TrackEvent("equip_pet", std::vector<TrackParameter>{std::string("pet_name"), row.Bot});
    }
};

// Offers the same member names as PetAccess, because the shared template calls them without
// knowing the kind. A name the template starts to use has to exist in both structs.
struct WeaponAccess {
    using Item = ItemWeaponProfileData;
    using Slot = SlotEquipWeaponProfileData;
    using Status = WeaponStatus;
    using SlotStatus = SlotEquipWeaponStatus;
    using Row = SingleWeaponData;
    using Table = WeaponData;
    using SlotTable = SlotEquipWeaponBaseData;
    static constexpr const char* KIND = "Weapon";

    static int& Id(Item& item) { return item.weaponId; }
    static int Id(const Item& item) { return item.weaponId; }
    static int& Level(Item& item) { return item.weaponCurrentLevel; }
    static int Level(const Item& item) { return item.weaponCurrentLevel; }
    static Status& State(Item& item) { return item.weaponStatus; }
    static Status State(const Item& item) { return item.weaponStatus; }

    static const Row* FindRow(const Table& table, int id) {
        auto it = table.weaponsData.find(id);
        return it == table.weaponsData.end() ? nullptr : &it->second;
    }
    template <class F>
    static void ForEachRow(const Table& table, F&& f) {
        for (const auto& [id, row] : table.weaponsData)
            f(row);
    }
    static int CatalogueSize(const Table& table) { return table.GetNumberWeapon(); }
    static int RequiredShard(const Table& table, int id, int level) { return table.GetRequiredShard(id, level); }
    // The weapon row spells this field differently from the pet row; the accessor hides that from
    // the shared rules.
    static int MaxLevel(const Row& row) { return row.Maxlevel; }
    static const std::string& Name(const Row& row) { return row.Gear; }
    // Empty on purpose of the interface: the shared code calls both hooks unconditionally, and
    // weapons report nothing here.
    static void TrackUpgrade(const Row&) {}
    static void TrackEquip(const Row&) {}
};

}  // namespace rh
