#pragma once
// One production building of a camp island. It is built by pouring zombies into it until its level 1 cost is
// filled; from then on it produces its product in timed cycles (unscaled time, every game mode) into a store,
// is collected into the wallet and upgraded with zombies. A cycle that ends with the store full stops the
// building; the next collection starts it again with a full cycle. A store may end one cycle above its
// capacity (the whole output is added); the offline catch-up caps it.
//
// The world view is kept as a model: the build view (zombies still needed, percentage, the meshes' fill) until
// built, the production view (store text, cycle timer arc, full marks) after.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/process/CountDownProcess.h"
#include "framework/tick/TickableBehaviour.h"
#include "minigames/camp/SurvivalCampProfile.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class ClickableObject;
class SurvivalCampController;

class ProductionBuilding : public TickableBehaviour {
public:
    static constexpr const char* MAT_CIRCULAR_FILL = "_Arc2";
    static constexpr const char* MAT_BUILDING_FILL_RANGE = "_FillRange";
    static constexpr const char* MAT_BUILDING_FILL_AMOUNT = "_FillAmount";

    int ID = 0;
    // The island this building stands on (set by the island).
    int islandId = 0;
    SurvivalCampController* controller = nullptr;
    // The tap target over the building that collects its store.
    Ref<ClickableObject> buttonCollectResource;

    // The view model.
    std::string productIcon;
    bool containerProductionInfoShown = false;
    bool containerBuildingProgressShown = true;
    bool spriteProductionProgressShown = false;
    bool spriteFullCapacityShown = false;
    bool notiFullCapacityShown = false;
    std::string textCurrentResourceAmount;
    std::string textBuildCost;
    std::string textBuildingProgress;
    float productionProgressArc = 360.0f;  // the timer sprite's "_Arc2"
    float buildingFillAmount = 0.0f;       // the progress meshes' "_FillAmount"
    bool progressRenderersShown = true;
    // The last floating "+amount" text raised while the building was on screen.
    std::string lastEarnText;

    void SetInfo(const SavedBuildingData& saved, const RawSurvivalCamp* row);
    void PopulateData();
    bool HasFullyBuilt() const;
    int GetCostToBuild();
    int GetFilledZombieAmount() const { return savedBuildingData.FilledZombieCount; }
    int LeftoverCostRequire() const;
    bool CanBeBuiltWithZombieAmount(const BigInteger& count);
    void Build(int usedZombieCount);
    void TryRunProductionProcess(int startNumber);
    void EarnProduction();
    bool IsCapacityFull() const;
    void CollectResource();
    void _InternalCollectResource();
    void Upgrade();
    bool IsUpgradable() const;
    void SetAllUIVisibility(bool isVisible);
    void PopulateBuildingProgressInfo();
    void PopulateProductionProgressInfo();

    // The countdown's current value; 0 without one.
    int CurrentReplenishmentTimeInSecond() const;
    bool IsProducing() const;
    const RawSurvivalCamp* CurrentBuildingLevelData() const { return currentBuildingLevelData; }
    const RawSurvivalCamp* NextBuildingLevelData() const { return nextBuildingLevelData; }
    const SavedBuildingData& GetSavedBuildingData() const { return savedBuildingData; }
    // The scaled output per cycle and capacity of the current level (0 without a row).
    BigInteger ScaledOutput() const;
    BigInteger ScaledCapacity() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    SurvivalCampProfile* Profile() const;
    void StoreRecord();
    void RefreshNotifications();
    void OnProductionEnd();
    const RawSurvivalCamp* LookUpRow(int level) const;

    SavedBuildingData savedBuildingData;
    const RawSurvivalCamp* currentBuildingLevelData = nullptr;
    const RawSurvivalCamp* nextBuildingLevelData = nullptr;
    int costToBuild = -1;
    std::unique_ptr<UnscaleCountDownProcessExtended> productionProcess;
    Vector3 originalPosition;
};

}  // namespace rh
