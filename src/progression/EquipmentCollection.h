#pragma once
// The rules pets and weapons share: shard grants (the first shard of a locked item unlocks it), levelling
// as far as the shards go, equip slots that open with the player's progress, equipping by hand and
// automatically, and random picks of an item of a rarity. PetManager and WeaponManager add their own bonus
// sums and names on top.
//
// `Access` describes one kind: its entry, slot, status and catalogue types, how to read an entry's id,
// level and state, a catalogue row's name, cap and rarity, the shard requirement and the slot rule.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/utils/WeightedRandomizer.h"
#include "progression/IItemManager.h"
#include "shell/GameManager.h"
#include "shell/ItemTier.h"
#include "shell/PlayerProfile.h"

namespace rh {

template <class Access>
class EquipmentCollection : public IItemManager, public EventListenerOwner {
public:
    using Item = typename Access::Item;
    using Slot = typename Access::Slot;
    using Status = typename Access::Status;
    using SlotStatus = typename Access::SlotStatus;
    using Row = typename Access::Row;
    using Table = typename Access::Table;

    static constexpr int WEIGHT_PER_ITEM = 100;

    WeightedRandomizer<int> Randomizer;

    void GetNotYetUnlockedItemIds(std::unordered_set<int>& ids) const override {
        for (const Item& item : *items_) {
            if (Access::State(item) != Status::Unlocked) ids.insert(Access::Id(item));
        }
    }

    // The catalogue row of an entry, or null (no message).
    const Row* RowOf(const Item& item) const { return table_ ? Access::FindRow(*table_, Access::Id(item)) : nullptr; }

protected:
    virtual ~EquipmentCollection() = default;
    // Recomputes the sums (raising the kind's update event on a change) and reloads the kind's screen.
    virtual void LoadInfosIntoPanelImpl() = 0;

    // Takes the profile's lists (kept by address: every change is what the profile saves) and the
    // equipped items in list order, mending a saved equipment that cannot stand.
    void Bind(const Table* table, std::vector<Item>* items, std::vector<Slot>* slots) {
        table_ = table;
        items_ = items ? items : &ownItems_;
        slots_ = slots ? slots : &ownSlots_;
        equipped_.clear();
        std::unordered_set<int> heldSlots;
        for (Item& item : *items_) {
            if (item.slotEquipId == -1) continue;
            Slot* slot = FindSlot(item.slotEquipId);
            const char* problem = nullptr;
            if (!slot) {
                problem = "a slot that does not exist";
            } else if (heldSlots.count(item.slotEquipId)) {
                problem = "a slot another item holds";
            } else if (!RowOf(item)) {
                problem = "a slot, but it is not in the catalogue";
            }
            if (problem) {
                Log::Warningf("{} {} is equipped in {}; it is unequipped", Access::KIND, Access::Id(item), problem);
                item.slotEquipId = -1;
                continue;
            }
            heldSlots.insert(item.slotEquipId);
            slot->slotStatus = SlotStatus::Equipped;
            equipped_.push_back(&item);
        }
        for (Slot& slot : *slots_) {
            if (slot.slotStatus == SlotStatus::Equipped && !heldSlots.count(slot.slotId)) {
                slot.slotStatus = SlotStatus::EquipAble;
            }
        }
    }

    Item* FindItem(int id) const {
        for (Item& item : *items_) {
            if (Access::Id(item) == id) return &item;
        }
        return nullptr;
    }

    Slot* FindSlot(int slotId) const {
        for (Slot& slot : *slots_) {
            if (slot.slotId == slotId) return &slot;
        }
        return nullptr;
    }

    Item* FindItemInSlot(int slotId) const {
        for (Item& item : *items_) {
            if (item.slotEquipId == slotId) return &item;
        }
        return nullptr;
    }

    bool IsEquipped(const Item& item) const {
        for (const Item* held : equipped_) {
            if (held == &item) return true;
        }
        return false;
    }

    static bool IsUnlocked(const Item& item) { return Access::State(item) == Status::Unlocked; }

    // Owned bonus and power grow by the full level: base + level x growth.
    BigInteger OwnedBonusOf(const Item& item) const {
        const Row* row = RowOf(item);
        if (!row) return BigInteger();
        return BigInteger(row->OwnedBonus) +
               BigInteger(static_cast<long>(Access::Level(item))) * BigInteger(row->OwnedBonusByLevelUp);
    }
    BigInteger PowerOf(const Item& item) const {
        const Row* row = RowOf(item);
        if (!row) return BigInteger();
        return BigInteger(row->BasePower) +
               BigInteger(static_cast<long>(Access::Level(item))) * BigInteger(row->PowerBonusByLevelUp);
    }

    // The first shard of a locked item unlocks it (and is taken off `shardCount`); a negative grant that
    // would go below zero is ignored.
    void GrantShards(int id, int& shardCount) {
        if (Item* item = FindItem(id)) {
            if (Access::State(*item) == Status::Lock) {
                Access::State(*item) = Status::Unlocked;
                shardCount -= 1;
            }
            if (item->shardCount + shardCount >= 0) item->shardCount += shardCount;
        }
        LoadInfosIntoPanelImpl();
    }

    int RequiredShard(const Item& item) const {
        return table_ ? Access::RequiredShard(*table_, Access::Id(item), Access::Level(item)) : 0;
    }

    bool CheckUpgradeable(int id) const {
        const Item* item = FindItem(id);
        if (!item) return false;
        const Row* row = RowOf(*item);
        if (!row) return false;
        return Access::Level(*item) < Access::MaxLevel(*row) && item->shardCount >= RequiredShard(*item);
    }

    // Levels up as far as the shards allow; true when the item exists.
    bool Upgrade(int id) {
        Item* item = FindItem(id);
        const Row* row = item ? RowOf(*item) : nullptr;
        if (!row) {
            LoadInfosIntoPanelImpl();
            return false;
        }
        while (Access::Level(*item) < Access::MaxLevel(*row)) {
            const int required = RequiredShard(*item);
            if (item->shardCount < required) break;
            item->shardCount -= required;
            ++Access::Level(*item);
        }
        Access::TrackUpgrade(*row);
        LoadInfosIntoPanelImpl();
        return true;
    }

    template <class F>
    void UpgradeAllAble(F&& upgrade) {
        for (Item& item : *items_) {
            if (IsUnlocked(item) && CheckUpgradeable(Access::Id(item))) upgrade(Access::Id(item));
        }
    }

    void Equip(int id, int slotId) {
        Item* item = FindItem(id);
        if (!item) {
            Log::Warningf("{} {} cannot be equipped: there is no such item", Access::KIND, id);
            return;
        }
        // One item per slot and one slot per item: a second equip moves, never doubles.
        if (Item* occupant = FindItemInSlot(slotId); occupant && occupant != item) {
            Log::Warningf("{} slot {} already holds {}; it is unequipped first", Access::KIND, slotId,
                          Access::Id(*occupant));
            RemoveFromSlot(*occupant);
        }
        if (item->slotEquipId != -1 && item->slotEquipId != slotId) {
            if (Slot* old = FindSlot(item->slotEquipId)) old->slotStatus = SlotStatus::EquipAble;
        }
        item->slotEquipId = slotId;
        if (!IsEquipped(*item)) equipped_.push_back(item);
        if (const Row* row = RowOf(*item)) Access::TrackEquip(*row);
        if (Slot* slot = FindSlot(slotId)) slot->slotStatus = SlotStatus::Equipped;
        LoadInfosIntoPanelImpl();
    }

    void Unequip(int slotId) {
        if (Item* item = FindItemInSlot(slotId)) RemoveFromSlot(*item);
        if (Slot* slot = FindSlot(slotId)) slot->slotStatus = SlotStatus::EquipAble;
        LoadInfosIntoPanelImpl();
    }

    // The strongest unlocked free item stronger than the given one (the first among equals), or the given
    // one; with -1, the last unlocked free item, or -1.
    int TryFindBetter(int id) const {
        int result = id;
        BigInteger resultPower;
        if (id != -1) {
            if (const Item* given = FindItem(id)) resultPower = PowerOf(*given);
        }
        for (const Item& item : *items_) {
            if (!IsUnlocked(item) || item.slotEquipId != -1 || Access::Id(item) == id || !RowOf(item)) continue;
            if (id == -1) {
                result = Access::Id(item);
                continue;
            }
            const BigInteger power = PowerOf(item);
            if (power > resultPower) {
                result = Access::Id(item);
                resultPower = power;
            }
        }
        return result;
    }

    void AutoEquip() {
        for (Slot& slot : *slots_) {
            if (slot.slotStatus != SlotStatus::EquipAble) continue;
            const int candidate = TryFindBetter(-1);
            if (candidate == -1) continue;
            const Item* item = FindItem(candidate);
            if (item && !IsEquipped(*item)) Equip(candidate, slot.slotId);
        }
        const std::vector<Item*> equippedNow = equipped_;
        for (Item* item : equippedNow) {
            const int better = TryFindBetter(Access::Id(*item));
            if (better == Access::Id(*item) || better == -1) continue;
            const int slotId = item->slotEquipId;
            Unequip(slotId);
            Equip(better, slotId);
        }
    }

    // Opens every slot waiting for its stage whose (stage, level) the player has reached. Nothing is raised
    // or saved; the screen shows it when it next reloads.
    void CheckUnlockSlots() {
        const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
        const auto* slotTable = GameManager::Data<typename Access::SlotTable>();
        if (!player || !slotTable) return;
        for (Slot& slot : *slots_) {
            if (slot.slotStatus != SlotStatus::LockStage) continue;
            if (slotTable->IsSlotUnlockReached(slot.slotId, player->currentGameStage, player->currentGameLevel)) {
                slot.slotStatus = SlotStatus::EquipAble;
            }
        }
    }

    // A fresh draw list of every catalogue item of that rarity, locked ones included, weight 100 each.
    void FillRandomizer(ItemTier rarity) {
        const int count = table_ ? Access::CatalogueSize(*table_) : 0;
        Randomizer = WeightedRandomizer<int>(count, 0);
        if (!table_) return;
        Access::ForEachRow(*table_, [&](const Row& row) {
            if (row.Rarity == rarity) Randomizer.AddOrUpdateValue(row.Id, WEIGHT_PER_ITEM);
        });
        if (Randomizer.ElementList().empty()) {
            Log::Warningf("No {} of rarity {} to pick from; item 0 is picked", Access::KIND, EnumName(rarity));
        }
    }

    // Draws `count` items with replacement from every item of the player's list, locked ones included, each
    // weighted by the rate of the first entry of `rates` for its rarity (0 without one). When no item has a
    // weight the draw is refused (logged) and nothing is returned: no item's shard is handed out by default.
    template <class Rates>
    std::vector<int> DrawByRates(const Rates& rates, int count) {
        Randomizer = WeightedRandomizer<int>(static_cast<int>(items_->size()), 0);
        for (const Item& item : *items_) {
            int weight = 0;
            if (const Row* row = RowOf(item)) {
                for (const auto& entry : rates) {
                    if (entry.tier == row->Rarity) {
                        weight = entry.rate;
                        break;
                    }
                }
            }
            Randomizer.AddOrUpdateValue(Access::Id(item), weight);
        }
        std::vector<int> result;
        if (count <= 0) return result;
        if (Randomizer.TotalWeight() <= 0) {
            Log::Errorf("{} summon: no item has a draw weight at these rates; nothing is summoned", Access::KIND);
            return result;
        }
        result.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            result.push_back(Randomizer.GetRandom());
        return result;
    }

    const Table* table_ = nullptr;
    std::vector<Item>* items_ = &ownItems_;
    std::vector<Slot>* slots_ = &ownSlots_;
    std::vector<Item*> equipped_;

private:
    void RemoveFromSlot(Item& item) {
        item.slotEquipId = -1;
        std::erase(equipped_, &item);
    }

    std::vector<Item> ownItems_;
    std::vector<Slot> ownSlots_;
};

}  // namespace rh
