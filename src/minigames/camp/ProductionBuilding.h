#pragma once
// One production building of a camp island. It is built by pouring zombies into it until its level 1 cost is
// filled; from then on it produces its product in timed cycles (unscaled time, every game mode) into a store,
// is collected into the wallet and upgraded with zombies. A cycle that ends with the store full stops the
// building; the next collection starts it again with a full cycle. A store may end one cycle above its
// capacity (the whole output is added); the offline catch-up caps it.
//
// The world view is kept as a model: the build view (zombies still needed, percentage, the meshes' fill) until
// built, the production view (store text, cycle timer arc, full marks) after. The objects that draw it (see
// CampVisuals) are shown and hidden from that model; the building stands up to the camera after every frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/process/CountDownProcess.h"
#include "framework/tick/TickableBehaviour.h"
#include "minigames/camp/SurvivalCampProfile.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class ClickableObject;
class GameObject;
class Prefab;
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

    // The objects of the look, each shown by the view state above (any may be empty).
    Ref<GameObject> modelObject;  // the finished building, shown once built
    std::vector<Ref<GameObject>> progressRenderers;
    Ref<GameObject> containerBuildingProgress;
    Ref<GameObject> containerProductionInfo;
    std::vector<Ref<GameObject>> spriteProductionIcons;
    Ref<GameObject> spriteProductionProgress;
    Ref<GameObject> spriteFullCapacity;
    Ref<GameObject> notiFullCapacity;
    // The floating text raised when a cycle ends on screen (a FlyTextVfx template).
    const Prefab* floatingTextTemplate = nullptr;

    // How far the building stands towards the camera from its place, and how high over the collect target
    // the floating text starts.
    static constexpr float TOWARD_CAMERA = 5.0f;
    static constexpr float EARN_TEXT_HEIGHT = 2.5f;
    // The first product icon's hop when a cycle ends: up and back, each way in the same time.
    static constexpr float ICON_HOP_HEIGHT = 0.15f;
    static constexpr float ICON_HOP_SECONDS = 0.15f;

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
    // Shows and hides the look's objects by the view state.
    void ApplyViews();
    // Its place on its island, recorded when it was created.
    Vector3 OriginalPosition() const { return originalPosition; }

    void OnTickableLateUpdated() override;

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
    void ShowEarned(const BigInteger& output);

    SavedBuildingData savedBuildingData;
    const RawSurvivalCamp* currentBuildingLevelData = nullptr;
    const RawSurvivalCamp* nextBuildingLevelData = nullptr;
    int costToBuild = -1;
    std::unique_ptr<UnscaleCountDownProcessExtended> productionProcess;
    Vector3 originalPosition;  // local: the island moves when the player pages
    Sequence iconHop_;
};

}  // namespace rh
