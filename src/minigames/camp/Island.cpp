/*
 * Joins an island's buildings to their saved records and level tables, and answers questions about
 * them for the rest of the camp. SetInfo comes first: it supplies the island data and gives each
 * building its record. The island's lock state is worked out from the player's current stage on
 * each call, and the applied look is changed only when that state changes. Null building
 * references are skipped throughout.
 */
#include "minigames/camp/Island.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "minigames/camp/ProductionBuilding.h"
#include "minigames/camp/SurvivalCampController.h"
#include "minigames/camp/SurvivalCampData.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

void Island::SetInfo(const IslandData* data, SurvivalCampProfile::BuildingMap& saved) {
    islandData = data;
    SurvivalCampProfile* profile = SurvivalCampController::Profile();
    for (const Ref<ProductionBuilding>& ref : buildings) {
        ProductionBuilding* building = ref.Get();
        if (!building) {
            Log::Error(
                "<color=red>Building is null. You might be using [SC] BaseIsland instead of actual Island. "
                "Re-serialize it in MapData!</color>");
            continue;
        }
        // The building gets its island and controller before its own SetInfo below.
        building->islandId = id;
        building->controller = controller;
        auto it = saved.find(building->ID);
        if (it == saved.end()) {
            // A building with no record starts with a default one, given to both the profile and
            // the caller's map.
            if (profile) profile->SetSavedBuildingData(id, building->ID, SavedBuildingData{});
            // If the map already holds the key by now, emplace keeps that record and returns it,
            // so the iterator is valid either way.
            it = saved.emplace(building->ID, SavedBuildingData{}).first;
        }
        // A reference into the caller's map, so a corrected level is kept there too.
        SavedBuildingData& record = it->second;
        const int maxLevel = data ? data->GetMaxLevel(building->ID) : 0;
        // A record at level 7 of a building with 5 levels drops to 5. A maximum of 0, as when
        // there is no island data, leaves the saved level alone.
        if (maxLevel > 0 && record.BuildingLevel > maxLevel) {
            // A table update removed levels: the building stands at the top level there is.
            Log::Errorf("Island {}: building {} is saved at level {} of {}; the top level is used", id, building->ID,
                        record.BuildingLevel, maxLevel);
            record.BuildingLevel = maxLevel;
        }
        const RawSurvivalCamp* row = data ? data->GetBuildingLevelData(building->ID, record.BuildingLevel) : nullptr;
        building->SetInfo(record, row);
    }
}

bool Island::IsUnlocked() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // Without a player profile the island counts as locked.
    return player && player->currentGameStage >= GetUnlockStage();
}

int Island::GetUnlockStage() const {
    return islandData ? islandData->unlockStage : 1;
}

// An island with no buildings counts as fully built.
bool Island::IsAllBuildingsFullyBuilt() const {
    for (const Ref<ProductionBuilding>& building : buildings)
        if (building && !building->HasFullyBuilt()) return false;
    return true;
}

// The first unfinished building in list order, so the order of `buildings` sets the building
// order.
ProductionBuilding* Island::GetBeingBuiltBuilding() const {
    for (const Ref<ProductionBuilding>& building : buildings)
        if (building && !building->HasFullyBuilt()) return building.Get();
    return nullptr;
}

ProductionBuilding* Island::GetBuildingById(int buildingId) const {
    for (const Ref<ProductionBuilding>& building : buildings)
        if (building && building->ID == buildingId) return building.Get();
    return nullptr;
}

bool Island::ContainsBuilding(const ProductionBuilding* building) const {
    // Needed because an empty reference in the list would otherwise match a null argument.
    if (!building) return false;
    for (const Ref<ProductionBuilding>& b : buildings)
        if (b.Get() == building) return true;
    return false;
}

bool Island::HasBuildingWithMaxCapacityReached() const {
    for (const Ref<ProductionBuilding>& building : buildings)
        if (building && building->HasFullyBuilt() && building->IsCapacityFull()) return true;
    return false;
}

bool Island::HasUpgradableBuilding() const {
    for (const Ref<ProductionBuilding>& building : buildings)
        if (building && building->IsUpgradable()) return true;
    return false;
}

void Island::CollectAllResources() {
    for (const Ref<ProductionBuilding>& building : buildings)
        if (building) building->CollectResource();
}

void Island::UpdateAllBuildingsUIState() {
    const bool unlocked = IsUnlocked();
    // The controller's choice may stand on another island; then no unfinished building here shows
    // its UI.
    ProductionBuilding* next = controller ? controller->GetBeingBuiltBuilding() : GetBeingBuiltBuilding();
    for (const Ref<ProductionBuilding>& ref : buildings) {
        ProductionBuilding* building = ref.Get();
        if (!building) continue;
        // On an unlocked island, finished buildings other than `next` match no branch and keep
        // their visibility.
        if (!unlocked)
            building->SetAllUIVisibility(false);
        else if (building == next)
            building->SetAllUIVisibility(true);
        else if (!building->HasFullyBuilt())
            building->SetAllUIVisibility(false);
    }
}

void Island::ShowIslandBasedOnUnlockedState() {
    const bool unlocked = IsUnlocked();
    // Repeated calls in the same state stop here, so the material and the log change only on a
    // switch.
    if (unlocked == lastUnlockedState) return;
    lastUnlockedState = unlocked;
    if (!unlocked) {
        const SurvivalCampData* data = SurvivalCampController::Data();
        // The fallback name must not be empty, since an empty material stands for the unlocked
        // look.
        appliedMaterial = data ? data->materialLockedIsland : std::string("locked");
        Log::Info("<color=red>Show LOCK state</color>");
    } else {
        appliedMaterial.clear();
        Log::Info("<color=green>Show UNLOCK state</color>");
    }
}

void Island::SetShown(bool shown) {
    gameObject()->SetActive(shown);
    // Hiding refreshes nothing. A stage reached while the island was hidden is picked up by the
    // look at the next showing.
    if (!shown) return;
    for (const Ref<ProductionBuilding>& building : buildings)
        if (building) building->PopulateData();
    ShowIslandBasedOnUnlockedState();
}

}  // namespace rh
