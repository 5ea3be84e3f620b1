#pragma once
// The saved state of pets and weapons: one entry per item (level, lock state, shards, the slot that holds
// it) and one per equip slot. Both kinds are saved the same way, as seven comma-joined integer lists in the
// settings store, one entry per item or per slot in list order; only the keys differ.
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "shell/PlayerPrefsExtension.h"

namespace rh {

enum class PetStatus : int { Lock = 0, Unlocked = 1, None = 127 };
enum class WeaponStatus : int { Lock = 0, Unlocked = 1, None = 127 };
enum class SlotEquipPetStatus : int { LockStage = 0, LockAds = 1, EquipAble = 2, Equipped = 3 };
enum class SlotEquipWeaponStatus : int { LockStage = 0, LockAds = 1, EquipAble = 2, Equipped = 3 };

struct ItemPetProfileData {
    int petId = 0;
    int petCurrentLevel = 1;
    PetStatus petStatus = PetStatus::Lock;
    int shardCount = 0;    // towards the next level
    int slotEquipId = -1;  // -1 while not equipped
};

struct SlotEquipPetProfileData {
    int slotId = 0;
    SlotEquipPetStatus slotStatus = SlotEquipPetStatus::LockStage;
};

struct ItemWeaponProfileData {
    int weaponId = 0;
    int weaponCurrentLevel = 1;
    WeaponStatus weaponStatus = WeaponStatus::Lock;
    int shardCount = 0;
    int slotEquipId = -1;
};

struct SlotEquipWeaponProfileData {
    int slotId = 0;
    SlotEquipWeaponStatus slotStatus = SlotEquipWeaponStatus::LockStage;
};

// The saved keys, in this order: slot ids, slot states, item ids, levels, item states, shards, slots held.
using EquipmentKeys = std::array<const char*, 7>;

// Saved lists <-> entries. `Item` has the fields named by the accessors of `Access` (Id, Level, State).
template <class Access>
class EquipmentLists {
public:
    using Item = typename Access::Item;
    using Slot = typename Access::Slot;
    using Status = typename Access::Status;
    using SlotStatus = typename Access::SlotStatus;

    static constexpr bool SETTINGS_STORE = false;

    // Rebuilds both lists from the store. A new game gets `maxSlots` slots, the first `preOpenSlots` of them
    // open, and one fresh entry per catalogue id. A save made with another catalogue keeps the progress of
    // every item it knows; items new in the catalogue start fresh, and saved items the catalogue lacks are
    // kept as they are (they count for nothing until their row is back).
    static void Load(const EquipmentKeys& keys, std::vector<Item>& items, std::vector<Slot>& slots, int maxSlots,
                     int preOpenSlots, const std::vector<int>& catalogueIds) {
        const std::vector<int> slotIds = GetList(keys[0]);
        const std::vector<int> slotStates = GetList(keys[1]);
        slots.clear();
        if (slotIds.empty()) {
            for (int i = 0; i < maxSlots; ++i) {
                Slot slot;
                slot.slotId = i;
                slot.slotStatus = i < preOpenSlots ? SlotStatus::EquipAble : SlotStatus::LockStage;
                slots.push_back(slot);
            }
        } else {
            for (size_t i = 0; i < slotIds.size(); ++i) {
                Slot slot;
                slot.slotId = slotIds[i];
                slot.slotStatus = ReadSlotStatus(keys[1], slotStates, i);
                slots.push_back(slot);
            }
        }

        const std::vector<int> ids = GetList(keys[2]);
        const std::vector<int> levels = GetList(keys[3]);
        const std::vector<int> states = GetList(keys[4]);
        const std::vector<int> shards = GetList(keys[5]);
        const std::vector<int> equipSlots = GetList(keys[6]);
        if (!ids.empty() && ids.size() != catalogueIds.size()) {
            Log::Infof("{}: {} saved items for a catalogue of {}; saved progress is kept by id", keys[2], ids.size(),
                       catalogueIds.size());
        }
        std::unordered_map<int, Item> saved;
        std::vector<int> savedOrder;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (saved.count(ids[i])) {
                Log::Warningf("{}: item {} is saved twice; the first entry is kept", keys[2], ids[i]);
                continue;
            }
            Item item = Fresh(ids[i]);
            Access::Level(item) = At(levels, i, 1);
            if (Access::Level(item) < 1) {
                Log::Warningf("{}: item {} has the saved level {}; read as 1", keys[3], ids[i], Access::Level(item));
                Access::Level(item) = 1;
            }
            const int state = At(states, i, 0);
            if (state == static_cast<int>(Status::Lock) || state == static_cast<int>(Status::Unlocked)) {
                Access::State(item) = static_cast<Status>(state);
            } else {
                Log::Warningf("{}: item {} has the saved state {}; read as locked", keys[4], ids[i], state);
            }
            item.shardCount = At(shards, i, 0);
            item.slotEquipId = At(equipSlots, i, -1);
            saved.emplace(ids[i], item);
            savedOrder.push_back(ids[i]);
        }
        if (!ids.empty() && (levels.size() != ids.size() || states.size() != ids.size() ||
                             shards.size() != ids.size() || equipSlots.size() != ids.size())) {
            Log::Warningf("{}: the saved item lists differ in length; missing values start fresh", keys[2]);
        }

        items.clear();
        items.reserve(catalogueIds.size() + saved.size());
        std::unordered_set<int> placed;
        for (int id : catalogueIds) {
            auto it = saved.find(id);
            items.push_back(it == saved.end() ? Fresh(id) : it->second);
            placed.insert(id);
        }
        for (int id : savedOrder) {
            if (placed.count(id)) continue;
            Log::Warningf("{}: saved item {} is not in the catalogue; kept without effect", keys[2], id);
            items.push_back(saved.at(id));
        }
    }

    static void Save(const EquipmentKeys& keys, const std::vector<Item>& items, const std::vector<Slot>& slots) {
        std::vector<int> slotIds, slotStates, ids, levels, states, shards, equipSlots;
        for (const Slot& slot : slots) {
            slotIds.push_back(slot.slotId);
            slotStates.push_back(static_cast<int>(slot.slotStatus));
        }
        for (const Item& item : items) {
            ids.push_back(Access::Id(item));
            levels.push_back(Access::Level(item));
            states.push_back(static_cast<int>(Access::State(item)));
            shards.push_back(item.shardCount);
            equipSlots.push_back(item.slotEquipId);
        }
        PlayerPrefsExtension::SetListInt(keys[0], slotIds, SETTINGS_STORE);
        PlayerPrefsExtension::SetListInt(keys[1], slotStates, SETTINGS_STORE);
        PlayerPrefsExtension::SetListInt(keys[2], ids, SETTINGS_STORE);
        PlayerPrefsExtension::SetListInt(keys[3], levels, SETTINGS_STORE);
        PlayerPrefsExtension::SetListInt(keys[4], states, SETTINGS_STORE);
        PlayerPrefsExtension::SetListInt(keys[5], shards, SETTINGS_STORE);
        PlayerPrefsExtension::SetListInt(keys[6], equipSlots, SETTINGS_STORE);
    }

    static Item Fresh(int id) {
        Item item;
        Access::Id(item) = id;
        return item;
    }

private:
    static std::vector<int> GetList(const char* key) {
        return PlayerPrefsExtension::GetListInt(key, SETTINGS_STORE).value_or(std::vector<int>{});
    }
    static int At(const std::vector<int>& list, size_t i, int fallback) { return i < list.size() ? list[i] : fallback; }
    static SlotStatus ReadSlotStatus(const char* key, const std::vector<int>& states, size_t i) {
        const int state = At(states, i, static_cast<int>(SlotStatus::LockStage));
        if (state < static_cast<int>(SlotStatus::LockStage) || state > static_cast<int>(SlotStatus::Equipped)) {
            Log::Warningf("{}: slot state {} cannot be read; the slot waits for its stage again", key, state);
            return SlotStatus::LockStage;
        }
        return static_cast<SlotStatus>(state);
    }
};

}  // namespace rh
