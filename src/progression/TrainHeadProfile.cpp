/*
 * Rebuilds the list of train heads from two parallel saved lists, ids and levels, matched against
 * the train-head table, and writes the same lists back. Loading first walks the saved entries,
 * then appends the table rows the save doesn't mention, so a head added to the table later shows
 * up without any migration. The list owns the infos, while byId_ holds bare pointers into it for
 * lookup by id. Both are filled together in AddInfo and must stay in step.
 */
#include "progression/TrainHeadProfile.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "shell/GameManager.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/ProfileDataUtils.h"
#include "shell/TrainHeadData.h"

namespace rh {

namespace {

constexpr bool PROGRESS_STORE = true;

// The empty test has to come first, because front() on an empty list is undefined. A row with no
// unlock entries therefore counts as owned, and otherwise only the first entry decides.
bool OwnedFromStart(const TrainHeadSingleData& row) {
    return row.UnlockInfos.empty() || row.UnlockInfos.front().UnlockType == PriceCurrencyType::None;
}

// The low five bits of the id choose the bit: id 3 gives 1 << 3 = 8, and id 35 gives the same 8.
// The unsigned cast keeps the shift within 0..31 for a negative id too.
int OfferedBit(int id) {
    return 1 << (static_cast<unsigned>(id) & 31u);
}

}  // namespace

void TrainHeadProfile::Load() {
    LoadFrom(GameManager::Data<TrainHeadData>());
}

void TrainHeadProfile::LoadFrom(TrainHeadData* table) {
    TrainHeadInfos.clear();
    byId_.clear();
    todayShowOfferBigBoyPackage = false;

    const KeyValueStore& progress = PlayerStores::Progress();
    expeditionGasBonus = ProfileDataUtils::GetInt(progress, EXPEDITION_GAS_BONUS, 0);
    // A list that was never saved reads as empty, so on a first run every head comes from the
    // table pass further down.
    const std::vector<int> ids =
        PlayerPrefsExtension::GetListInt(TRAIN_HEAD_ID, PROGRESS_STORE).value_or(std::vector<int>{});
    const std::vector<int> levels =
        PlayerPrefsExtension::GetListInt(TRAIN_HEAD_LVL, PROGRESS_STORE).value_or(std::vector<int>{});
    const int defaultId = table ? table->defaultTrainHeadId : 1;
    usingTrainHeadId = ProfileDataUtils::GetInt(progress, USING_TRAIN_HEAD, defaultId);
    alreadyOfferedFreeIngameTrainHead = ProfileDataUtils::GetInt(progress, ALREADY_OFFERED_FREE_INGAME_TRAIN_HEAD, 0);

    // Returning here leaves TrainHeadInfos empty, and Save does nothing with an empty list, so the
    // stored heads survive a session without a table.
    if (!table) {
        Log::Error("TrainHeadProfile: no train-head table to load against");
        return;
    }
    if (ids.size() != levels.size()) {
        Log::Warningf("TrainHeadProfile: {} saved heads but {} saved levels; heads without a level start over",
                      ids.size(), levels.size());
    }

    for (size_t i = 0; i < ids.size(); ++i) {
        TrainHeadSingleData* row = table->GetTrainHeadById(ids[i]);
        if (!row) {
            Log::Warningf("TrainHeadProfile: saved head {} is not in the table and is skipped", ids[i]);
            continue;
        }
        // The check also keeps byId_ and the list one to one; a second info for the same id would
        // take over the map entry and be written out twice by Save.
        if (byId_.count(ids[i])) {
            Log::Warningf("TrainHeadProfile: head {} is saved twice; the first entry is kept", ids[i]);
            continue;
        }
        if (expeditionGasBonus > 0) {
            // Whole hundreds only: 150 multiplies by 1, 250 by 2. Always from the authored value.
            if (row->authoredFuel < 0) row->authoredFuel = row->Fuel;
            row->Fuel = row->authoredFuel * (expeditionGasBonus / 100);
        }
        // The starting level applies only when the levels list is shorter than the ids list. With
        // 5 ids and 3 levels, the entries at index 3 and 4 start at 1 if owned from the start,
        // else at 0.
        int level = OwnedFromStart(*row) ? 1 : 0;
        if (i < levels.size()) {
            level = levels[i];
            if (level < 0) {
                Log::Warningf("TrainHeadProfile: head {} has the saved level {}; read as locked", ids[i], level);
                level = 0;
            }
        }
        AddInfo(row, level);
    }
    // Iterates by reference because AddInfo is handed the row's address, which must be that of the
    // table's row and not of a loop copy.
    for (TrainHeadSingleData& row : table->TrainHeads) {
        if (byId_.count(row.Id)) continue;
        AddInfo(&row, OwnedFromStart(row) ? 1 : 0);
    }
    if (!byId_.count(usingTrainHeadId) && !TrainHeadInfos.empty()) {
        Log::Warningf("TrainHeadProfile: the head in use, {}, is not in the table; head {} is used instead",
                      usingTrainHeadId, defaultId);
        usingTrainHeadId = defaultId;
    }
}

// Each info lives in its own heap allocation, so the pointer put in byId_ stays valid when
// TrainHeadInfos grows and moves its unique_ptrs. The reference is taken before the move, since
// info is null afterwards.
TrainHeadInfo& TrainHeadProfile::AddInfo(TrainHeadSingleData* row, int level) {
    auto info = std::make_unique<TrainHeadInfo>(row, level);
    info->LoadInfo(true);
    info->skillInfo = TrainHeadSkillInfo(&row->skillData, level);
    TrainHeadInfo& ref = *info;
    byId_[row->Id] = &ref;
    TrainHeadInfos.push_back(std::move(info));
    return ref;
}

void TrainHeadProfile::Save() {
    // An empty list means that nothing was loaded; writing it would replace the saved heads with
    // empty lists.
    if (TrainHeadInfos.empty()) return;
    std::vector<int> ids;
    std::vector<int> levels;
    ids.reserve(TrainHeadInfos.size());
    levels.reserve(TrainHeadInfos.size());
    // One pass fills both lists, so the same index means the same head in each. LoadFrom relies on
    // that pairing.
    for (const auto& info : TrainHeadInfos) {
        ids.push_back(info->id);
        levels.push_back(info->level);
    }
    PlayerPrefsExtension::SetListInt(TRAIN_HEAD_ID, ids, PROGRESS_STORE);
    PlayerPrefsExtension::SetListInt(TRAIN_HEAD_LVL, levels, PROGRESS_STORE);
    KeyValueStore& progress = PlayerStores::Progress();
    progress.SetInt(USING_TRAIN_HEAD, usingTrainHeadId);
    progress.SetInt(ALREADY_OFFERED_FREE_INGAME_TRAIN_HEAD, alreadyOfferedFreeIngameTrainHead);
    progress.SetInt(EXPEDITION_GAS_BONUS, expeditionGasBonus);
}

TrainHeadInfo* TrainHeadProfile::FindTrainHeadInfo(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

TrainHeadInfo* TrainHeadProfile::GetTrainHeadInfo(int id) const {
    TrainHeadInfo* info = FindTrainHeadInfo(id);
    if (!info) Log::Errorf("Not found train head info: {}", id);
    return info;
}

void TrainHeadProfile::SetAlreadyOfferedFreeIngameTrainHead(int id) {
    alreadyOfferedFreeIngameTrainHead |= OfferedBit(id);
}

bool TrainHeadProfile::IsAlreadyOfferedFreeIngameTrainHead(int id) const {
    return (alreadyOfferedFreeIngameTrainHead & OfferedBit(id)) != 0;
}

}  // namespace rh
