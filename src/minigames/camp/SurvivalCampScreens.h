#pragma once
// The camp's screens: the main panel shown while the camp is on screen (paging, the zombie count, the
// bonus-zombie advertisement, collect-all, the island's lock state and the upgrade list), the hold-to-build
// gesture on the panel's open area, and the pop-ups for a finished building and an upgrade.
//
// Hold-to-build: after a warm-up of holdWarmupTime seconds, zombies flow from the count into the building being
// built at spawnZombiePercentagePerSecond percent of its cost per second, the rest of a build lasting at least
// minBuildTime - holdWarmupTime seconds; zombie figures fly in at most every minZombieSpawnInterval seconds.
// Releasing keeps what was poured. The completion pop-up opens on the first pour step after completion.
//
//   Canvas/SurvivalCampMainPanel                       the panel (its open area takes the hold)
//     .../PrevButton, NextButton, CollectAllButton, BackButton, MoreZombieButton
//     .../ZombieInfo/ZombieCount, UnlockStage, HoldToBuild, Pagination/Dot<i>
//     .../UpgradePanel/Item<k>/{Level,Time,Amount,Capacity,UpgradeButton/Cost,Noti}
//   Canvas/NewBuildingUnlockPanel, Canvas/BuildingUpgradeSuccesPanel   (Window/CloseButton)
#include <string>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class Button;
class Image;
class RectTransform;
class Scene;
class SurvivalCampController;
class SurvivalCampData;
class SurvivalCampNotifyEvent;
class SurvivalCampProfile;
class SurvivalCampZombieChangeEvent;
class ProductionBuilding;
class Text;

class UIItem_BuildingUpgrade : public Component, public EventListenerOwner {
public:
    Ref<Image> imageBuildingIcon, imageProductionIcon, imageIconUp;
    Ref<Text> textBuildingLevel, textProductionTime, textProductionAmount, textCapacity, textUpgradeCost;
    Ref<Button> buttonUpgrade;
    Ref<GameObject> notiUpgradeAvailable;
    ProductionBuilding* currentBuilding = nullptr;

    void SetInfo(ProductionBuilding* building);
    void OnUpgradeClicked();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnZombieChange(SurvivalCampZombieChangeEvent& e);
    void ApplyAffordable();
};

class BuildingUpgradeSuccesPanel : public BaseUI {
public:
    Ref<Image> buildingIcon, currentProductIcon, upgradeProductIcon;
    Ref<Text> currentTimeValueTxt, currentProductValueTxt, currentCapacityValueTxt;
    Ref<Text> upgradeTimeValueTxt, upgradeProductValueTxt, upgradeCapacityValueTxt;

    void SetUpgradeInfoAndShow(const RawSurvivalCamp& oldLevelData, const RawSurvivalCamp& newLevelData);
    void CloseThisPanel() { Hide(); }
};

class NewBuildingUnlockPanel : public BaseUI {
public:
    Ref<Image> buildingIcon, productIcon;
    Ref<Text> timeValueTxt, productValueTxt, capacityValueTxt;

    void SetNewBuildingInfoAndShow(const RawSurvivalCamp& newBuildingData);
    void CloseThisPanel() { Hide(); }
};

class SurvivalCampMainPanel : public BaseUI, public IPointerHandler, public EventListenerOwner {
public:
    Ref<Button> buttonPrev, buttonNext, buttonCollectAll, buttonBackToNormalMode;
    std::vector<Ref<Button>> buttonMoreZombie;
    Ref<GameObject> notiNext, notiPrev;
    Ref<GameObject> panelZombieInfo;
    std::vector<Ref<Text>> textZombieCount;
    std::vector<Ref<Text>> textAdsBonusZombie;
    Ref<RectTransform> containerPagination;
    Color colorCurrentIsland{1, 0.85f, 0.3f, 1};
    Color colorNotCurrentIsland{0.45f, 0.45f, 0.5f, 1};
    Ref<Text> textUnlockStage;
    Ref<GameObject> panelUpgrade;
    std::vector<Ref<UIItem_BuildingUpgrade>> uiItemBuildingUpgrades;
    Vector2 zombieSpawnPoint{0, -600};
    // The world point the zombie figures start from; `fallback` without a camera to see the camp through.
    Vector3 ZombieSpawnWorldPoint(Vector3 fallback) const;
    Ref<GameObject> panelHoldToBuild;
    float holdWarmupTime = 0.5f;
    float minBuildTime = 1.0f;
    float minZombieSpawnInterval = 0.1f;
    float spawnZombiePercentagePerSecond = 20.0f;
    std::vector<Ref<Image>> imagePaginations;
    SurvivalCampController* survivalCampController = nullptr;
    SurvivalCampProfile* survivalCampProfile = nullptr;

    float holdTimer = 0;
    bool isHolding = false;
    double zombieAddInterval = 0;
    float zombieAddTimer = 0;
    double zombieSpawnInterval = 0;
    float zombieSpawnTimer = 0;
    ProductionBuilding* beingBuiltBuilding = nullptr;

    void SetZombieCountLeft(const BigInteger& count);
    void UpdateUI();
    void UpdateLockState();
    void UpdateUIBaseOnIslandState();
    void UpdateUIUpgradeBuilding();
    void UpdatePagination();
    void UpdateTextAdsBonusZombie();
    void SetAdsBonusTxt(int i, const SurvivalCampData* data);
    bool HasNotifyOnPrevIsland(const std::vector<int>& list) const;
    bool HasNotifyOnNextIsland(const std::vector<int>& list) const;
    bool IsFinishBuilding() const;

    void OnPrevClicked();
    void OnNextClicked();
    void OnCollectAllClicked();
    void OnBackClicked();
    void OnMoreZombieClicked();

    // The hold on the panel's open area.
    bool TakesPress() const override { return true; }
    void OnPointerDown(const PointerData& data) override;
    void OnPointerUp(const PointerData& data) override;
    void OnInAnimationStart() override;

    // One frame of the hold (the panel's update runs it with the frame time).
    void HoldStep(float dt);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnZombieChange(SurvivalCampZombieChangeEvent& e);
    void OnNotify(SurvivalCampNotifyEvent& e);
    void ApplyPagingMarks(const std::vector<int>& list);
    void LookUp();
};

// The camp controller, its islands and buildings, and its screens; the controller is given to the battle
// controller as its Survival Camp mode.
void BuildSurvivalCamp(Scene& scene);

}  // namespace rh
