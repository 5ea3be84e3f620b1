#pragma once
// Survival Camp as a game mode: it counts the zombies killed in the normal run (the camp's currency), lays out
// the islands along x, pages between them, fixes the one building that can be built next (the first one not
// built, islands in order and buildings in order, locked islands included), keeps the islands' notification
// marks, flies zombie figures into the building being built, and enters and leaves the mode. It has no levels,
// keys or battle; of the mode contract it answers only the bonus-zombie advertisement counter.
//
// Production runs on every island in every mode; only the island on screen is shown while the camp is open.
#include <array>
#include <vector>

#include "engine/core/BigInteger.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameEvent.h"
#include "modes/IExtraModeController.h"
#include "shell/sheets/RawRows.h"

namespace rh {

class AgentDeadEvent;
class GameController;
class GameObject;
class Prefab;
class Island;
class ProductionBuilding;
class RagdollZombie;
class SurvivalCampData;
class SurvivalCampProfile;
class Transform;

class SurvivalCampNotifyEvent : public GameEvent {
public:
    std::vector<int> CachedIslandIndexThatHaveNotify;
};

class SurvivalCampController : public Component, public IExtraModeController, public EventListenerOwner {
public:
    float distanceBetweenIsland = 5.0f;
    Transform* containerIsland = nullptr;
    GameController* gameController = nullptr;
    std::vector<Ref<Island>> spawnedIslands;
    std::vector<int> cachedIslandIndexThatHaveNotify;
    SurvivalCampNotifyEvent notifyEvent;
    std::array<std::array<Vector3, 3>, 3> zombiePaths{};
    bool hasZombiePaths = false;
    float zombiePathOffset = 0.5f;
    float zombieMoveDuration = 0.3f;
    int zombiePathIndex = 0;
    // Figures launched so far (the flights themselves are a look only).
    int spawnedZombieFigures = 0;
    // The zombie figure templates (RagdollZombie) and the buildings' floating text template.
    std::vector<const Prefab*> zombieFigureTemplates;
    const Prefab* floatingTextTemplate = nullptr;
    // The water under the island on screen, shown with the camp.
    Ref<GameObject> sea;

    static constexpr float BUILDING_SPACING = 4.5f;
    static constexpr float BUILDING_STAGGER = 1.5f;
    static constexpr float ZOMBIE_FIGURE_END_SCALE = 0.4f;
    static constexpr int ZOMBIE_FIGURE_PRELOAD = 5;

    // The scaling of a product amount: gold is multiplied by ZombieSmall1's base gold and the gold multiplier
    // of the row's unlock stage at level 1, then divided by 100; every other product is taken as it is.
    static BigInteger CalculateProductionAmount(const RawSurvivalCamp& currentBuildingLevelData,
                                                const BigInteger& baseAmount);
    static BigInteger CalculateProductionAmount(const RawSurvivalCamp& currentBuildingLevelData,
                                                const BigInteger& baseAmount, const BigInteger& baseGold,
                                                const BigInteger& goldBonusMultiplier);

    // Opens the camp unless it is open already (through the battle controller's mode switch).
    void LoadGameMode();
    Coroutine InitBattle(int level) override;
    void GotoNormalMode() override;
    void ResetBattle();
    void StartBattle() {}
    void UpdateUIState();
    void InitMap();
    void PrevIsland();
    void NextIsland();
    void CollectAllResourcesFromCurrentIsland();
    void CollectAllResourcesFromAllIslands();
    bool FindBuildingWithMaxCapacity() const;
    std::vector<ProductionBuilding*> GetAllBuildingsOfCurrentIsland() const;
    ProductionBuilding* GetBuildingById(int islandID, int buildingID) const;
    ProductionBuilding* GetBeingBuiltBuilding();
    void UpdateNotificationState();
    void CalculateZombiePath(Vector3 spawnPos, Vector3 destination);
    // Launches the next figure; the figure (null without a template or a path).
    RagdollZombie* SpawnZombie();

    int CurrentIslandIndex() const { return currentIslandIndex; }
    Island* CurrentIsland() const;
    int TotalIslandCount() const { return static_cast<int>(spawnedIslands.size()); }
    BigInteger ZombieKilledCount() const;
    bool HasZombieToSpawn() const;
    const std::vector<int>& CachedIslandIndexThatHaveNotify() const { return cachedIslandIndexThatHaveNotify; }
    // The camp is on screen.
    bool IsShown() const { return shown; }

    // IExtraModeController: only the bonus-zombie advertisement counter.
    void AddAdsKey() override;
    int GetAdsMax() override;
    int GetAdsWatchedCount() override;

    static SurvivalCampProfile* Profile();
    static const SurvivalCampData* Data();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Every death on the bus (the mode contract's hook runs only while the camp is the mode).
    void OnKill(AgentDeadEvent& e);
    void SetUp();
    void ShowIsland(int index, bool shown);
    Coroutine CoEnter();

    int currentIslandIndex = 0;
    ProductionBuilding* beingBuiltBuilding = nullptr;
    bool setUp = false;
    bool shown = false;
    TweenHandle pagingTween;
};

}  // namespace rh
