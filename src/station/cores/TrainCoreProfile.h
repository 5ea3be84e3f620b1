#pragma once
// The player's train-core inventory: the slots with their cores, the number of slots, the core EXP and the
// extra levels every new core receives (a shop package raises it).
//
// Saved in the progress store: "slotTrainCoreInfo" (a JSON object, member name = slot key as decimal text,
// value = {"SlotId", "Status", "Rarity", "Rank", "Level", "BonusLineId": [...]}, the enumerations as numbers,
// members in the slots' order), "slotTrainCoreNumber" (30 when absent), "currentExpTrainCore",
// "trainCoreBonusLevel".
//
// The slot map keeps the order in which keys were added: keys 0 .. slots - 1, and negative keys -1, -2, ... for
// cores stored while every slot was taken. Those wait outside the grid, none replacing another, until a re-sort
// after a dismantle takes them in as far as there are free slots.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/utils/EnumNames.h"
#include "shell/IProfile.h"
#include "shell/ItemTier.h"
#include "station/TrainCoreEvents.h"

namespace rh {

enum class SlotInventoryTrainCoreStatus : uint8_t {
    Lock = 0,
    Unlocked = 1,
    Empty = 2,
    HasItem = 3,
    Equipped = 4,
    None = 127,
};

template <>
struct EnumNames<SlotInventoryTrainCoreStatus> {
    static constexpr std::string_view typeName = "SlotInventoryTrainCoreStatus";
    static constexpr EnumEntry<SlotInventoryTrainCoreStatus> entries[] = {
        {"Lock", SlotInventoryTrainCoreStatus::Lock},         {"Unlocked", SlotInventoryTrainCoreStatus::Unlocked},
        {"Empty", SlotInventoryTrainCoreStatus::Empty},       {"HasItem", SlotInventoryTrainCoreStatus::HasItem},
        {"Equipped", SlotInventoryTrainCoreStatus::Equipped}, {"None", SlotInventoryTrainCoreStatus::None},
    };
};

struct SingleInventorySlotTrainCoreInfo {
    int SlotId = 0;  // the slot key; -1 for a core made while no slot was free
    SlotInventoryTrainCoreStatus Status = SlotInventoryTrainCoreStatus::Empty;
    ItemTier Rarity = ItemTier::Common;
    int Rank = 0;  // 1 for a new core, 0 in an empty slot
    int Level = 0;
    std::vector<int> BonusLineId;  // option rows, in the order they were taken

    static SingleInventorySlotTrainCoreInfo EmptySlot(int slotId) {
        SingleInventorySlotTrainCoreInfo info;
        info.SlotId = slotId;
        return info;
    }
    // A slot that holds a core (equipped or not).
    bool HasCore() const {
        return Status == SlotInventoryTrainCoreStatus::HasItem || Status == SlotInventoryTrainCoreStatus::Equipped;
    }
    bool operator==(const SingleInventorySlotTrainCoreInfo&) const = default;
};

class TrainCoreProfile : public IProfile {
public:
    static constexpr const char* SLOT_INFO_KEY = "slotTrainCoreInfo";
    static constexpr const char* SLOT_NUMBER_KEY = "slotTrainCoreNumber";
    static constexpr const char* EXP_KEY = "currentExpTrainCore";
    static constexpr const char* BONUS_LEVEL_KEY = "trainCoreBonusLevel";
    static constexpr int DEFAULT_SLOT_COUNT = 30;
    // Bounds kept on a saved slot count, so that a damaged save cannot ask for millions of widgets.
    static constexpr int MAX_SLOT_COUNT = 500;

    using SlotMap = std::vector<std::pair<int, SingleInventorySlotTrainCoreInfo>>;

    SlotMap slotTrainCoreInfos;
    int currentNumberSlotOpened = DEFAULT_SLOT_COUNT;
    int currentExpTrainCore = 0;
    int trainCoreBonusLevel = 0;
    OnExpTrainCoreChange onExpTrainCoreChange;

    void Save() override;
    void Load() override;
    // Fills the map with currentNumberSlotOpened empty slots, keys 0 upward.
    void RenderFirstOpenData();

    // Refused (false, unchanged) when the result would be negative or would overflow.
    bool AddExpTrainCore(int number);
    bool CheckCanConsumeExpTrainCore(int number) const;
    bool ConsumeExpTrainCore(int number);

    // The lowest key below currentNumberSlotOpened whose slot is Empty, or -1.
    int CheckAddNewTrainCoreAble() const;
    // Stores the core under its SlotId, replacing what is there (appended when the key is new).
    void AddNewTrainCore(const SingleInventorySlotTrainCoreInfo& info);
    // Stores a core that finds no free slot under the next waiting key (-1, then -2, ...); returns that key.
    int AddWaitingTrainCore(SingleInventorySlotTrainCoreInfo info);
    // Cores waiting outside the grid for a free slot.
    int WaitingCoreCount() const;
    void ReloadCoreExp() { onExpTrainCoreChange.Trigger(); }
    int GetTrainCoreBonusLevel() const { return trainCoreBonusLevel; }
    void ChangeTrainCoreBonusLevel(int bonus) { trainCoreBonusLevel = bonus; }

    SingleInventorySlotTrainCoreInfo* FindSlot(int key);
    const SingleInventorySlotTrainCoreInfo* FindSlot(int key) const;

    // The slot map as saved, and back; a text that is no slot map gives false (nothing changed). Slots whose
    // fields do not read are dropped with a logged error.
    static std::string SlotsToJson(const SlotMap& slots);
    static bool SlotsFromJson(const std::string& text, SlotMap& slots);
};

}  // namespace rh
