/*
 * Keeps the train-core inventory in memory and carries it to and from the progress store. Load
 * settles the slot count first, then reads the JSON slot map record by record and fills the
 * missing keys below that count with empty slots. CheckAddNewTrainCoreAble and AddWaitingTrainCore
 * pick a key inside or outside the grid, and AddNewTrainCore stores a core under its SlotId.
 * Changes stay in memory until Save writes them.
 */
#include "station/cores/TrainCoreProfile.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "shell/ProfileDataUtils.h"

namespace rh {

namespace {

using Json = nlohmann::ordered_json;

// Saved rarities are clamped to 0 through this value, so a tier added above Legendary would be
// lowered on loading until this constant follows.
constexpr int MAX_RARITY = static_cast<int>(ItemTier::Legendary);

// The whole text must be one decimal number: "12" and "-1" pass, while "12x" stops before the end
// and an empty text gives an error code.
bool ParseKey(const std::string& text, int& key) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, key);
    return ec == std::errc() && ptr == end;
}

bool ReadInt(const Json& object, const char* field, int& out) {
    auto it = object.find(field);
    if (it == object.end() || !it->is_number_integer()) return false;
    // Read at 64 bits before the range test, so that 3000000000 is refused instead of being
    // narrowed to some other int.
    const auto value = it->get<int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// Accepts 0 to 4 and 127, nothing between. The test has to come before the cast to the 8-bit
// enumeration, where 260 would turn into 4, Equipped.
bool IsKnownStatus(int value) {
    return (value >= 0 && value <= static_cast<int>(SlotInventoryTrainCoreStatus::Equipped)) ||
           value == static_cast<int>(SlotInventoryTrainCoreStatus::None);
}

// One saved slot; false (logged) when a field is missing or holds no usable value.
bool ReadSlot(const std::string& name, const Json& value, SingleInventorySlotTrainCoreInfo& info) {
    int slotId = 0, status = 0, rarity = 0, rank = 0, level = 0;
    if (!value.is_object() || !ReadInt(value, "SlotId", slotId) || !ReadInt(value, "Status", status) ||
        !ReadInt(value, "Rarity", rarity) || !ReadInt(value, "Rank", rank) || !ReadInt(value, "Level", level)) {
        Log::Errorf("Saved train core \"{}\" is not a core slot; it is dropped", name);
        return false;
    }
    if (!IsKnownStatus(status)) {
        Log::Errorf("Saved train core \"{}\" has no status {}; it is dropped", name, status);
        return false;
    }
    if (rarity < 0 || rarity > MAX_RARITY) {
        Log::Errorf("Saved train core \"{}\" has rarity {}; using {}", name, rarity, std::clamp(rarity, 0, MAX_RARITY));
        rarity = std::clamp(rarity, 0, MAX_RARITY);
    }
    info.SlotId = slotId;
    info.Status = static_cast<SlotInventoryTrainCoreStatus>(status);
    info.Rarity = static_cast<ItemTier>(rarity);
    info.Rank = rank;
    info.Level = level;
    info.BonusLineId.clear();
    // The option list may be absent, unlike the five numbers above: the core then loads with no
    // lines. One bad entry costs that entry only, not the core.
    if (auto lines = value.find("BonusLineId"); lines != value.end() && lines->is_array()) {
        for (const Json& line : *lines) {
            if (line.is_number_integer()) {
                info.BonusLineId.push_back(line.get<int>());
            } else {
                Log::Errorf("Saved train core \"{}\" has an option line {} that is no index; it is left out", name,
                            line.dump());
            }
        }
    }
    return true;
}

}  // namespace

// The member name comes from the map key, not from SlotId. The ordered JSON type keeps members in
// insertion order, so the slots come back in the order they had.
std::string TrainCoreProfile::SlotsToJson(const SlotMap& slots) {
    Json object = Json::object();
    for (const auto& [key, info] : slots) {
        Json slot = Json::object();
        slot["SlotId"] = info.SlotId;
        slot["Status"] = static_cast<int>(info.Status);
        slot["Rarity"] = static_cast<int>(info.Rarity);
        slot["Rank"] = info.Rank;
        slot["Level"] = info.Level;
        slot["BonusLineId"] = info.BonusLineId;
        object[std::to_string(key)] = std::move(slot);
    }
    return object.dump();
}

bool TrainCoreProfile::SlotsFromJson(const std::string& text, SlotMap& slots) {
    // With exceptions switched off, malformed text yields a discarded value, which the next line
    // turns into false.
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) return false;
    // Filled apart and moved into slots only at the end, so a false return leaves the caller's map
    // as it was.
    SlotMap read;
    for (const auto& [name, value] : object.items()) {
        int key = 0;
        if (!ParseKey(name, key)) {
            Log::Errorf("Saved train core key \"{}\" is no slot number; it is dropped", name);
            continue;
        }
        SingleInventorySlotTrainCoreInfo info;
        if (!ReadSlot(name, value, info)) continue;
        // The member name wins, because lookups go by the map key: a record "5" with SlotId 7
        // becomes slot 5 in both places.
        if (info.SlotId != key) {
            Log::Warningf("Saved train core \"{}\" names slot {}; it is kept as slot {}", name, info.SlotId, key);
            info.SlotId = key;
        }
        read.emplace_back(key, std::move(info));
    }
    slots = std::move(read);
    return true;
}

void TrainCoreProfile::Load() {
    const KeyValueStore& store = PlayerStores::Progress();
    // The count must be valid before the slots are read, since both RenderFirstOpenData and the
    // filling loop below run up to it.
    currentNumberSlotOpened = ProfileDataUtils::GetInt(store, SLOT_NUMBER_KEY, DEFAULT_SLOT_COUNT);
    if (currentNumberSlotOpened < 0 || currentNumberSlotOpened > MAX_SLOT_COUNT) {
        Log::Errorf("Saved value \"{}\" = {} is no slot count; using {}", SLOT_NUMBER_KEY, currentNumberSlotOpened,
                    DEFAULT_SLOT_COUNT);
        currentNumberSlotOpened = DEFAULT_SLOT_COUNT;
    }
    currentExpTrainCore = ProfileDataUtils::GetInt(store, EXP_KEY, 0);
    if (currentExpTrainCore < 0) {
        Log::Errorf("Saved value \"{}\" = {} is below 0; using 0", EXP_KEY, currentExpTrainCore);
        currentExpTrainCore = 0;
    }
    trainCoreBonusLevel = ProfileDataUtils::GetInt(store, BONUS_LEVEL_KEY, 0);
    // The default "{}" parses as an empty map, so a first start gets its empty grid without an
    // error being logged.
    const std::string text = store.GetString(SLOT_INFO_KEY, "{}");
    if (!SlotsFromJson(text, slotTrainCoreInfos)) {
        Log::Errorf("Saved value \"{}\" is no slot map; the inventory starts empty", SLOT_INFO_KEY);
        slotTrainCoreInfos.clear();
    }
    if (slotTrainCoreInfos.empty()) {
        RenderFirstOpenData();
        return;
    }
    // Every slot of the grid has a key (more slots may have been opened since the map was written).
    for (int key = 0; key < currentNumberSlotOpened; ++key) {
        // With 30 saved slots and a count of 35, keys 30 to 34 are appended. A key whose record
        // was dropped also returns here as an empty slot, at the end, so the map need not be in
        // key order.
        if (!FindSlot(key)) slotTrainCoreInfos.emplace_back(key, SingleInventorySlotTrainCoreInfo::EmptySlot(key));
    }
}

void TrainCoreProfile::Save() {
    KeyValueStore& store = PlayerStores::Progress();
    store.SetString(SLOT_INFO_KEY, SlotsToJson(slotTrainCoreInfos));
    store.SetInt(SLOT_NUMBER_KEY, currentNumberSlotOpened);
    store.SetInt(EXP_KEY, currentExpTrainCore);
    store.SetInt(BONUS_LEVEL_KEY, trainCoreBonusLevel);
}

void TrainCoreProfile::RenderFirstOpenData() {
    slotTrainCoreInfos.clear();
    for (int key = 0; key < currentNumberSlotOpened; ++key)
        slotTrainCoreInfos.emplace_back(key, SingleInventorySlotTrainCoreInfo::EmptySlot(key));
}

bool TrainCoreProfile::AddExpTrainCore(int number) {
    // Added in a wider type so that 2147483647 + 1 is seen as too large rather than overflowing.
    // The change event is not fired here; ReloadCoreExp does that.
    const long long sum = static_cast<long long>(currentExpTrainCore) + number;
    if (sum < 0 || sum > std::numeric_limits<int>::max()) return false;
    currentExpTrainCore = static_cast<int>(sum);
    return true;
}

bool TrainCoreProfile::CheckCanConsumeExpTrainCore(int number) const {
    return static_cast<long long>(currentExpTrainCore) - number >= 0;
}

bool TrainCoreProfile::ConsumeExpTrainCore(int number) {
    const long long rest = static_cast<long long>(currentExpTrainCore) - number;
    // The upper limit matters for a negative number, which raises the balance.
    if (rest < 0 || rest > std::numeric_limits<int>::max()) return false;
    currentExpTrainCore = static_cast<int>(rest);
    return true;
}

// Scans the whole map because its order is not key order. Waiting keys are skipped, so -1 here
// means no free slot, not the first waiting key.
int TrainCoreProfile::CheckAddNewTrainCoreAble() const {
    int best = -1;
    for (const auto& [key, info] : slotTrainCoreInfos) {
        if (key < 0 || key >= currentNumberSlotOpened || info.Status != SlotInventoryTrainCoreStatus::Empty) continue;
        if (best < 0 || key < best) best = key;
    }
    return best;
}

void TrainCoreProfile::AddNewTrainCore(const SingleInventorySlotTrainCoreInfo& info) {
    if (SingleInventorySlotTrainCoreInfo* slot = FindSlot(info.SlotId)) {
        *slot = info;
        return;
    }
    // Appending may move the vector's elements, so pointers obtained earlier from FindSlot must
    // not be used afterwards.
    slotTrainCoreInfos.emplace_back(info.SlotId, info);
}

// The first loop ends one below the lowest negative key, whatever the order: keys -1 and -2 give
// -3. With -1 and -3 taken and -2 present but empty, it gives -4 and the second loop then raises
// that to -2.
int TrainCoreProfile::AddWaitingTrainCore(SingleInventorySlotTrainCoreInfo info) {
    int key = -1;
    for (const auto& [k, slot] : slotTrainCoreInfos) {
        if (k <= key) key = k - 1;
    }
    // An empty waiting key (a damaged save) is reused rather than left behind.
    for (const auto& [k, slot] : slotTrainCoreInfos) {
        if (k < 0 && !slot.HasCore() && k > key) key = k;
    }
    info.SlotId = key;
    AddNewTrainCore(info);
    return key;
}

int TrainCoreProfile::WaitingCoreCount() const {
    int count = 0;
    for (const auto& [k, slot] : slotTrainCoreInfos) {
        if (k < 0 && slot.HasCore()) ++count;
    }
    return count;
}

// The pointer refers to the map's own element, so writing through it changes the inventory; null
// means the key is absent.
SingleInventorySlotTrainCoreInfo* TrainCoreProfile::FindSlot(int key) {
    for (auto& [k, info] : slotTrainCoreInfos) {
        if (k == key) return &info;
    }
    return nullptr;
}

const SingleInventorySlotTrainCoreInfo* TrainCoreProfile::FindSlot(int key) const {
    for (const auto& [k, info] : slotTrainCoreInfos) {
        if (k == key) return &info;
    }
    return nullptr;
}

}  // namespace rh
