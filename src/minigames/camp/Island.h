#pragma once
// One camp island: its buildings in build order and its look, locked until the player's stage reaches the
// island's unlock stage. A locked island shows every building hidden; an unlocked one shows the building
// being built, hides the other unbuilt ones and leaves the built ones as they are.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "minigames/camp/SurvivalCampProfile.h"

namespace rh {

class IslandData;
class ProductionBuilding;
class SurvivalCampController;

class Island : public Component {
public:
    int id = 0;
    std::vector<Ref<ProductionBuilding>> buildings;
    const IslandData* islandData = nullptr;
    SurvivalCampController* controller = nullptr;
    bool lastUnlockedState = true;
    // The material every renderer shows: empty for the island's own, else the locked look.
    std::string appliedMaterial;

    void SetInfo(const IslandData* data, SurvivalCampProfile::BuildingMap& saved);
    bool IsUnlocked() const;
    int GetUnlockStage() const;
    bool IsAllBuildingsFullyBuilt() const;
    ProductionBuilding* GetBeingBuiltBuilding() const;
    ProductionBuilding* GetBuildingById(int buildingId) const;
    bool ContainsBuilding(const ProductionBuilding* building) const;
    bool HasBuildingWithMaxCapacityReached() const;
    bool HasUpgradableBuilding() const;
    void CollectAllResources();
    void UpdateAllBuildingsUIState();
    void ShowIslandBasedOnUnlockedState();
    // Shows the island (refreshing its buildings and look) or hides it.
    void SetShown(bool shown);
    int ID() const { return id; }
};

}  // namespace rh
