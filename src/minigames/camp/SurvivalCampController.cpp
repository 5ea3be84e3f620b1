/*
 * Builds the camp once from its table and the player's profile, then switches the game between the
 * camp and normal play. The islands stand side by side under one container, and paging slides that
 * container while only the current island is shown. Kills in normal battles raise the zombie count
 * in the profile, which buildings compare with their costs. The notification state depends on a
 * remembered building under construction, so GetBeingBuiltBuilding has to refresh that before
 * UpdateNotificationState can give a current answer.
 */
#include "minigames/camp/SurvivalCampController.h"

#include <cmath>

#include "battle/Agent.h"
#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/ui/LoadingUI.h"
#include "minigames/camp/CampVisuals.h"
#include "minigames/camp/Island.h"
#include "minigames/camp/ProductionBuilding.h"
#include "minigames/camp/RagdollZombie.h"
#include "minigames/camp/SurvivalCampData.h"
#include "minigames/camp/SurvivalCampProfile.h"
#include "minigames/camp/SurvivalCampScreens.h"
#include "modes/common/ExtraModeInBattlePanel.h"
#include "modes/common/ModePanels.h"
#include "shell/EnemyData.h"
#include "shell/GameManager.h"
#include "shell/StageDatabase.h"
#include "shell/UIMainManager.h"

namespace rh {

SurvivalCampProfile* SurvivalCampController::Profile() {
    return GameManager::Profile<SurvivalCampProfile>();
}

const SurvivalCampData* SurvivalCampController::Data() {
    return GameManager::Data<SurvivalCampData>();
}

// Only gold is scaled, and the multiplier works as a percentage: amount 10, base gold 3 and
// multiplier 150 give 10 * 3 * 150 / 100 = 45. Dividing last keeps the loss from integer division
// small.
BigInteger SurvivalCampController::CalculateProductionAmount(const RawSurvivalCamp& row, const BigInteger& baseAmount,
                                                             const BigInteger& baseGold,
                                                             const BigInteger& goldBonusMultiplier) {
    if (row.ProductType != ItemType::Gold) return baseAmount;
    return baseAmount * baseGold * goldBonusMultiplier / BigInteger(100);
}

// Takes the base gold from one enemy's row and the multiplier from level 1 of the stage in the
// building's row, so the result does not follow the player's own stage. If either is missing, the
// amount comes back unscaled and an error is logged.
BigInteger SurvivalCampController::CalculateProductionAmount(const RawSurvivalCamp& row, const BigInteger& baseAmount) {
    if (row.ProductType != ItemType::Gold) return baseAmount;
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    StageDatabase* stages = GameManager::Data<StageDatabase>();
    const RawEnemy* zombie = enemies ? enemies->GetEnemyData(EnemyType::ZombieSmall1) : nullptr;
    const LevelData* level = stages ? stages->GetLevelData(row.StageUnlock, 1) : nullptr;
    if (!zombie || !level) {
        Log::Errorf("SurvivalCampController: no enemy row or stage {} to scale gold with; the amount is unscaled",
                    row.StageUnlock);
        return baseAmount;
    }
    return CalculateProductionAmount(row, baseAmount, BigInteger(zombie->BaseGold), level->goldBonusMultiplier.Value);
}

void SurvivalCampController::Start() {
    SetUp();
}

// Both Start and InitBattle call this, and the flag lets whichever comes first do the work. The
// flag is set before the data is checked, so a run without table or profile is not repeated later.
void SurvivalCampController::SetUp() {
    if (setUp) return;
    setUp = true;
    SurvivalCampProfile* profile = Profile();
    const SurvivalCampData* data = Data();
    // Must come before the islands are built: each building works on a copy of its saved record,
    // and a copy taken earlier would miss the offline gains and later write the old values back.
    if (profile) profile->UpdateDataBasedOnOfflineTime();
    spawnedIslands.reserve(5);
    cachedIslandIndexThatHaveNotify.reserve(5);
    camp_visuals::RegisterTemplates();
    // The template, the figures, the sea and the container are each created only if still empty,
    // so ones assigned beforehand are kept.
    if (!floatingTextTemplate) floatingTextTemplate = Resources::Load(camp_visuals::FLOATING_TEXT);
    if (zombieFigureTemplates.empty()) {
        for (int k = 0; k < camp_visuals::ZOMBIE_FIGURE_COUNT; ++k)
            if (const Prefab* figure = Resources::Load(camp_visuals::ZombieFigureName(k)))
                zombieFigureTemplates.push_back(figure);
    }
    if (!sea) sea = camp_visuals::AddSea(transform());
    if (!containerIsland) containerIsland = &GameObject::Create("IslandContainer", &transform())->transform();
    if (profile && data) {
        int i = 0;
        for (const auto& [islandId, islandData] : data->mapIslandIdWithIslandData) {
            GameObject* object = GameObject::Create("Island" + std::to_string(islandId), containerIsland);
            // The spacing equals the paging step. With a distance of 20, island 2 stands at x 40,
            // and two pages move the container to -40, which puts that island at the centre.
            object->transform().SetLocalPosition({distanceBetweenIsland * static_cast<float>(i), 0, 0});
            auto* island = object->AddComponent<Island>();
            island->id = islandId;
            island->controller = this;
            camp_visuals::AddIslandLook(*island);
            // The buildings stand in a row across the island, the middle one a little further back.
            const size_t count = islandData.buildingLevelData.size();
            size_t k = 0;
            for (const auto& [buildingId, levels] : islandData.buildingLevelData) {
                GameObject* b = GameObject::Create("Building" + std::to_string(buildingId), &object->transform());
                // Centres the row: three buildings stand at -1, 0 and 1 times the spacing, four at
                // -1.5, -0.5, 0.5 and 1.5. The count is at least 1 inside this loop, so the
                // unsigned subtraction cannot wrap.
                const float x = BUILDING_SPACING * (static_cast<float>(k) - static_cast<float>(count - 1) * 0.5f);
                b->transform().SetLocalPosition({x, 0, k % 2 == 1 ? BUILDING_STAGGER : 0.0f});
                ++k;
                auto* building = b->AddComponent<ProductionBuilding>();
                building->ID = buildingId;
                building->floatingTextTemplate = floatingTextTemplate;
                // The look follows the product of the first level row; a building without rows
                // gets the gold look.
                camp_visuals::AddBuildingLook(*building, levels.empty() ? ItemType::Gold : levels.front().ProductType);
                island->buildings.emplace_back(building);
            }
            // Comes after the loop, so the island has its full building list when it receives the
            // saved records.
            island->SetInfo(&islandData, profile->GetAllSavedBuildingDataFromIslandID(islandId));
            object->SetActive(false);
            // Islands are added in table order, so the index in this list matches the position
            // along the container. Paging and notifications both use that index, not the island
            // id.
            spawnedIslands.emplace_back(island);
            ++i;
        }
    } else {
        Log::Error("SurvivalCampController: no camp table or profile; the camp has no islands");
    }
    // Looked up before the notifications, which read the remembered building and do not search for
    // it.
    beingBuiltBuilding = GetBeingBuiltBuilding();
    UpdateNotificationState();
    // Registered last, so that no kill is handled before the islands exist.
    EventManager::Instance().AddListener(this, &SurvivalCampController::OnKill);
}

// The event manager would otherwise keep a handler that points to a destroyed object.
void SurvivalCampController::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
    pagingTween.Kill(false);
}

void SurvivalCampController::OnKill(AgentDeadEvent&) {
    GameController* battle = gameController ? gameController : GameController::ExistingInstance();
    // Kills in other modes, or outside the battle state, do not add zombies.
    if (!battle || battle->gameMode != GameMode::Normal || battle->state != GameState::Battle) return;
    if (SurvivalCampProfile* profile = Profile()) profile->ModifyCurrentZombieKillCount(BigInteger(1));
    UpdateNotificationState();
}

void SurvivalCampController::LoadGameMode() {
    GameController* battle = gameController ? gameController : GameController::ExistingInstance();
    if (!battle) {
        Log::Error("SurvivalCampController: no battle controller; the camp cannot open");
        return;
    }
    // Asking for the camp while already in it does nothing, so the mode is not started over.
    if (battle->gameMode == GameMode::SurvivalCamp) return;
    battle->StartExtraMode(GameMode::SurvivalCamp, -1);
}

// The panels and the map are ready before the wait begins, so the extra second of real time passes
// over a finished camp.
Coroutine SurvivalCampController::CoEnter() {
    UpdateUIState();
    InitMap();
    co_await WaitForSecondsRealtime{1.0f};
}

// The islands must exist before CoEnter shows one, and this may run before Start. Without a
// loading screen the same entry runs uncovered.
Coroutine SurvivalCampController::InitBattle(int) {
    SetUp();
    if (LoadingUI* loading = FindModePanel<LoadingUI>()) {
        co_await loading->CoLoading(CoEnter());
    } else {
        co_await CoEnter();
    }
}

void SurvivalCampController::UpdateUIState() {
    SetLeftAndRightPanels(false);
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->Hide();
    if (auto* panel = FindModePanel<SurvivalCampMainPanel>()) {
        // Set before the panel is shown, so it opens with the current count.
        panel->SetZombieCountLeft(ZombieKilledCount());
        panel->Show();
    }
}

void SurvivalCampController::InitMap() {
    GameController* battle = gameController ? gameController : GameController::ExistingInstance();
    if (battle) battle->SetTrainVisibility(false);
    if (CameraController* camera = CameraController::Instance()) {
        camera->SetCameraByGameMode(GameMode::SurvivalCamp);
        // Paging slides the islands under a still camera: the island on screen always stands here.
        camera->ClearCameraTargets();
        camera->AddCameraTarget(&transform(), 1.0f, 1.0f);
    }
    if (GameObject* water = sea.Get()) water->SetActive(true);
    shown = true;
    ShowIsland(currentIslandIndex, true);
    if (Island* island = CurrentIsland()) island->UpdateAllBuildingsUIState();
}

// An index outside the list is ignored, which also covers a camp with no islands, where the
// current index is still 0.
void SurvivalCampController::ShowIsland(int index, bool show) {
    if (index < 0 || index >= TotalIslandCount()) return;
    if (Island* island = spawnedIslands[static_cast<size_t>(index)].Get()) island->SetShown(show);
}

void SurvivalCampController::ResetBattle() {
    for (const Ref<Island>& island : spawnedIslands)
        if (island) island->SetShown(false);
    if (GameObject* water = sea.Get()) water->SetActive(false);
}

// Leaves in order: the camp is hidden first, then the normal camera and panels return, and the
// battle starts last.
void SurvivalCampController::GotoNormalMode() {
    // Refreshed on the way out, because each kill in normal play updates the notifications from
    // this remembered building without a new search.
    beingBuiltBuilding = GetBeingBuiltBuilding();
    ResetBattle();
    shown = false;
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->Hide();
    if (auto* panel = FindModePanel<SurvivalCampMainPanel>()) panel->Hide();
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraByGameMode(GameMode::Normal);
    ShowNormalModePanels();
    GameController* battle = gameController ? gameController : GameController::ExistingInstance();
    if (battle) {
        battle->SetTrainVisibility(true);
        battle->StartInitBattle();
    }
}

void SurvivalCampController::PrevIsland() {
    if (currentIslandIndex <= 0) return;
    ShowIsland(currentIslandIndex, false);
    --currentIslandIndex;
    // Finishes a slide still in progress, so the start below is read at a resting place. If the
    // container is halfway from -20 to -40, it jumps to -40 and then slides back to -20; starting
    // from -30 would leave every island off centre.
    pagingTween.Kill(true);
    if (containerIsland) {
        Transform* container = containerIsland;
        const Vector3 from = container->localPosition();
        const Vector3 to{from.x + distanceBetweenIsland, from.y, from.z};
        pagingTween = Tween::Value(from, to, 0.5f, [container](Vector3 p) { container->SetLocalPosition(p); })
                          .SetEase(Ease::OutQuart)
                          .SetLink(LifeToken());
    }
    ShowIsland(currentIslandIndex, true);
    if (Island* island = CurrentIsland()) island->UpdateAllBuildingsUIState();
}

// Mirror of PrevIsland: the container moves left by one distance. With no islands the limit is -1,
// so this returns at once.
void SurvivalCampController::NextIsland() {
    if (currentIslandIndex >= TotalIslandCount() - 1) return;
    ShowIsland(currentIslandIndex, false);
    ++currentIslandIndex;
    pagingTween.Kill(true);
    if (containerIsland) {
        Transform* container = containerIsland;
        const Vector3 from = container->localPosition();
        const Vector3 to{from.x - distanceBetweenIsland, from.y, from.z};
        pagingTween = Tween::Value(from, to, 0.5f, [container](Vector3 p) { container->SetLocalPosition(p); })
                          .SetEase(Ease::OutQuart)
                          .SetLink(LifeToken());
    }
    ShowIsland(currentIslandIndex, true);
    if (Island* island = CurrentIsland()) island->UpdateAllBuildingsUIState();
}

// Null when there are no islands or the island object is gone, so callers test the result.
Island* SurvivalCampController::CurrentIsland() const {
    if (currentIslandIndex < 0 || currentIslandIndex >= TotalIslandCount()) return nullptr;
    return spawnedIslands[static_cast<size_t>(currentIslandIndex)].Get();
}

void SurvivalCampController::CollectAllResourcesFromCurrentIsland() {
    if (Island* island = CurrentIsland()) island->CollectAllResources();
}

// Includes islands that are not on screen.
void SurvivalCampController::CollectAllResourcesFromAllIslands() {
    for (const Ref<Island>& island : spawnedIslands)
        if (island) island->CollectAllResources();
}

bool SurvivalCampController::FindBuildingWithMaxCapacity() const {
    for (const Ref<Island>& island : spawnedIslands)
        if (island && island->HasBuildingWithMaxCapacityReached()) return true;
    return false;
}

std::vector<ProductionBuilding*> SurvivalCampController::GetAllBuildingsOfCurrentIsland() const {
    std::vector<ProductionBuilding*> out;
    if (Island* island = CurrentIsland())
        for (const Ref<ProductionBuilding>& b : island->buildings)
            if (b) out.push_back(b.Get());
    return out;
}

// The first island with the id decides: if it lacks the building the answer is null, and no other
// island is searched.
ProductionBuilding* SurvivalCampController::GetBuildingById(int islandID, int buildingID) const {
    for (const Ref<Island>& island : spawnedIslands)
        if (island && island->id == islandID) return island->GetBuildingById(buildingID);
    return nullptr;
}

// Also replaces the remembered building, despite reading like a plain getter. The first island in
// list order that has one under construction wins, and null is remembered when none has.
ProductionBuilding* SurvivalCampController::GetBeingBuiltBuilding() {
    beingBuiltBuilding = nullptr;
    for (const Ref<Island>& island : spawnedIslands) {
        if (!island) continue;
        if (ProductionBuilding* b = island->GetBeingBuiltBuilding()) {
            beingBuiltBuilding = b;
            break;
        }
    }
    return beingBuiltBuilding;
}

// Lists the islands that need attention: a full store, an affordable upgrade once the whole island
// is built, or a construction the present zombies can finish. The event is sent even when the list
// is empty, which is how listeners learn that nothing is left to show.
void SurvivalCampController::UpdateNotificationState() {
    cachedIslandIndexThatHaveNotify.clear();
    const BigInteger count = ZombieKilledCount();
    for (int i = 0; i < TotalIslandCount(); ++i) {
        Island* island = spawnedIslands[static_cast<size_t>(i)].Get();
        if (!island) continue;
        const bool full = island->HasBuildingWithMaxCapacityReached();
        const bool upgrade = island->IsAllBuildingsFullyBuilt() && island->HasUpgradableBuilding();
        // A remembered building that has just been completed yields false here, since
        // CanBeBuiltWithZombieAmount refuses built ones. The mark therefore goes away even before
        // the next search.
        const bool build = beingBuiltBuilding && island->IsUnlocked() && island->ContainsBuilding(beingBuiltBuilding) &&
                           beingBuiltBuilding->CanBeBuiltWithZombieAmount(count);
        if (full || upgrade || build) cachedIslandIndexThatHaveNotify.push_back(i);
    }
    notifyEvent.CachedIslandIndexThatHaveNotify = cachedIslandIndexThatHaveNotify;
    notifyEvent.Trigger();
}

// Each path is start, raised middle and end, the middle lifted by a quarter of the distance: from
// (0,0,0) to (8,0,0) it is (4,2,0). The two side paths shift start and middle along x but share
// the end, so all figures meet at the building.
void SurvivalCampController::CalculateZombiePath(Vector3 s, Vector3 e) {
    Vector3 m = (s + e) * 0.5f;
    m.y += (e - s).Magnitude() / 4.0f;
    const Vector3 o{zombiePathOffset, 0, 0};
    zombiePaths[0] = {s, m, e};
    zombiePaths[1] = {s - o, m - o, e};
    zombiePaths[2] = {s + o, m + o, e};
    hasZombiePaths = true;
}

RagdollZombie* SurvivalCampController::SpawnZombie() {
    // The figures are a look only: each takes the next of the three flight paths.
    const size_t path = static_cast<size_t>(zombiePathIndex % 3);
    RagdollZombie* figure = nullptr;
    // No figure appears until CalculateZombiePath has run and at least one template has loaded;
    // the result is then null.
    if (hasZombiePaths && !zombieFigureTemplates.empty()) {
        const int pick = Random::Range(0, static_cast<int>(zombieFigureTemplates.size()));
        const std::array<Vector3, 3>& curve = zombiePaths[path];
        figure = FastPoolExtension::Spawn<RagdollZombie>(zombieFigureTemplates[static_cast<size_t>(pick)], curve[0],
                                                         nullptr, ZOMBIE_FIGURE_PRELOAD);
        if (figure) figure->Fly(curve, zombieMoveDuration, ZOMBIE_FIGURE_END_SCALE);
    }
    // Both counters move on even when no figure was spawned, so they count calls. The path index
    // is taken modulo 3, so calls 0, 1, 2, 3 use paths 0, 1, 2, 0.
    ++zombiePathIndex;
    ++spawnedZombieFigures;
    return figure;
}

// Without a profile the count is 0, so HasZombieToSpawn is false as well.
BigInteger SurvivalCampController::ZombieKilledCount() const {
    SurvivalCampProfile* profile = Profile();
    return profile ? profile->zombieKilled : BigInteger(0);
}

bool SurvivalCampController::HasZombieToSpawn() const {
    return ZombieKilledCount() > BigInteger(0);
}

// Raises the counter that GetAdsWatchedCount returns; the limit from GetAdsMax is not applied
// here.
void SurvivalCampController::AddAdsKey() {
    if (SurvivalCampProfile* profile = Profile()) profile->adsWatchedTimesBonusZombie += 1;
}

int SurvivalCampController::GetAdsMax() {
    const SurvivalCampData* data = Data();
    return data ? data->maxAdsPerDay : SurvivalCampData::DEFAULT_MAX_ADS_PER_DAY;
}

int SurvivalCampController::GetAdsWatchedCount() {
    SurvivalCampProfile* profile = Profile();
    return profile ? profile->adsWatchedTimesBonusZombie : 0;
}

}  // namespace rh
