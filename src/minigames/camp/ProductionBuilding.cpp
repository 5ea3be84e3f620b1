/*
 * Drives one building through its states from a private copy of its saved record: filling with
 * zombies, timed production, collection and upgrade. SetInfo comes first, with ID and islandId
 * already set, because it loads the record and the level rows the other methods read. After that
 * each change to the record is written back through StoreRecord, the view state is recomputed and
 * the controller is asked to refresh its notifications where they may change. Production is a
 * countdown that relaunches itself from its own end callback until the store is full, and
 * CollectResource sets it going again.
 */
#include "minigames/camp/ProductionBuilding.h"

#include <algorithm>
#include <cmath>

#include "battle/CameraController.h"
#include "battle/FlyTextVfx.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/world/Collider.h"
#include "framework/input/ClickableObject.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/camp/SurvivalCampController.h"
#include "minigames/camp/SurvivalCampData.h"
#include "minigames/camp/SurvivalCampScreens.h"
#include "modes/common/ModePanels.h"
#include "services/TrackingManager.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/GameManager.h"
#include "shell/SpriteCollection.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// Gives null when there is no game manager, so each caller tests the result before it starts,
// queries or cancels a countdown.
ProcessManager* Processes() {
    GameManager* gm = GameManager::ExistingInstance();
    return gm ? &gm->processManager : nullptr;
}

std::string Short(const BigInteger& value) {
    return NumberConverter::ToStringN0(value, NumberLengthType::Short);
}

}  // namespace

void ProductionBuilding::Awake() {
    TickableBehaviour::Awake();
    // SurvivalCampController places the object before adding this component, so this is its place
    // in the row. It must be read before the late update starts shifting the building towards the
    // camera.
    originalPosition = transform().localPosition();
    GameObject* collect = GameObject::Create("CollectButton", &transform());
    collect->transform().SetLocalPosition({0, 1, 0});
    collect->AddComponent<SphereCollider>()->radius = 1.0f;
    auto* clickable = collect->AddComponent<ClickableObject>();
    buttonCollectResource = clickable;
    Ref<ProductionBuilding> self(this);
    clickable->OnObjectClick.Add([self](ClickableObject*) {
        if (self) self->CollectResource();
    });
}

void ProductionBuilding::OnDestroy() {
    // The process manager is handed a raw pointer to a countdown this building owns, so the
    // countdown is cancelled before the owner frees it.
    if (productionProcess) {
        if (ProcessManager* processes = Processes()) processes->CancelProcess(productionProcess.get());
    }
    TickableBehaviour::OnDestroy();
}

SurvivalCampProfile* ProductionBuilding::Profile() const {
    return SurvivalCampController::Profile();
}

const RawSurvivalCamp* ProductionBuilding::LookUpRow(int level) const {
    const SurvivalCampData* data = SurvivalCampController::Data();
    return data ? data->GetBuildingLevelData(islandId, ID, level) : nullptr;
}

// Takes a copy of the saved record, so later changes reach the profile only through StoreRecord.
// The steps go from data to view to production, since the last two read the rows set at the top.
void ProductionBuilding::SetInfo(const SavedBuildingData& saved, const RawSurvivalCamp* row) {
    savedBuildingData = saved;
    currentBuildingLevelData = row;
    const SurvivalCampData* data = SurvivalCampController::Data();
    const IslandData* island = data ? data->GetIslandDataById(islandId) : nullptr;
    // Without island data the top level is 0 and no next row is looked up. With a top level of 5,
    // a building saved at level 4 gets row 5 as its next, and one saved at 5 gets null.
    const int maxLevel = island ? island->GetMaxLevel(ID) : 0;
    nextBuildingLevelData =
        savedBuildingData.BuildingLevel < maxLevel ? LookUpRow(savedBuildingData.BuildingLevel + 1) : nullptr;
    if (row) {
        const SpriteCollection* sprites = GameManager::Data<SpriteCollection>();
        const std::string* icon = sprites ? sprites->GetItemRewardIconSprite(row->ProductType) : nullptr;
        productIcon = icon ? *icon : std::string();
    }
    PopulateBuildingProgressInfo();
    PopulateProductionProgressInfo();
    // Resumes the interrupted cycle: a saved time of 42.7 starts the countdown at 42, and a
    // negative one starts it at 0. Nothing starts if the building is unbuilt or its store is full.
    TryRunProductionProcess(static_cast<int>(std::floor(std::max(0.0, savedBuildingData.LastReplenishmentTime))));
}

void ProductionBuilding::PopulateData() {
    if (!currentBuildingLevelData) return;
    PopulateBuildingProgressInfo();
    PopulateProductionProgressInfo();
}

// The level 1 cost is looked up once and kept; -1 means not looked up yet. A failed lookup returns
// 0 without storing it, so a later call tries again.
int ProductionBuilding::GetCostToBuild() {
    if (costToBuild < 0) {
        const RawSurvivalCamp* first = LookUpRow(1);
        if (!first) return 0;
        costToBuild = first->UnlockCost;
    }
    return costToBuild;
}

// Compares with the level 1 cost whatever the current level is. Upgrades leave the filled count
// alone, so a test against the current row's cost could turn an upgraded building back into an
// unbuilt one. The cast is there because GetCostToBuild fills its cache.
bool ProductionBuilding::HasFullyBuilt() const {
    return savedBuildingData.FilledZombieCount >= const_cast<ProductionBuilding*>(this)->GetCostToBuild();
}

// Uses the current row's cost, unlike HasFullyBuilt, and goes negative when the fill passes it:
// cost 100 with 120 filled gives -20.
int ProductionBuilding::LeftoverCostRequire() const {
    const int cost = currentBuildingLevelData ? currentBuildingLevelData->UnlockCost : 0;
    return cost - savedBuildingData.FilledZombieCount;
}

// The count must cover the whole remainder. With cost 100 and 40 filled, 60 zombies are enough and
// 59 are not.
bool ProductionBuilding::CanBeBuiltWithZombieAmount(const BigInteger& count) {
    if (HasFullyBuilt()) return false;
    return BigInteger(GetCostToBuild() - savedBuildingData.FilledZombieCount) <= count;
}

void ProductionBuilding::StoreRecord() {
    if (SurvivalCampProfile* profile = Profile()) profile->SetSavedBuildingData(islandId, ID, savedBuildingData);
}

void ProductionBuilding::RefreshNotifications() {
    if (controller) controller->UpdateNotificationState();
}

// Adds to the fill only; the zombies are not taken from the profile here, so the caller accounts
// for them. A negative count adds nothing, and the fill is not clamped to the cost.
void ProductionBuilding::Build(int usedZombieCount) {
    if (HasFullyBuilt()) return;
    savedBuildingData.FilledZombieCount += std::max(0, usedZombieCount);
    StoreRecord();
    RefreshNotifications();
    PopulateBuildingProgressInfo();
    // Reached only by the call that completes the building, because later calls return at the top.
    // The first cycle therefore starts once, at full length.
    if (HasFullyBuilt() && currentBuildingLevelData) {
        PopulateProductionProgressInfo();
        TryRunProductionProcess(currentBuildingLevelData->ProductionTime);
    }
}

// A countdown that is launched but still waiting counts as producing, so that it is not launched a
// second time.
bool ProductionBuilding::IsProducing() const {
    ProcessManager* processes = Processes();
    return productionProcess && processes &&
           (processes->IsRunning(productionProcess.get()) || processes->IsWaiting(productionProcess.get()));
}

void ProductionBuilding::TryRunProductionProcess(int startNumber) {
    if (!HasFullyBuilt() || IsCapacityFull() || !currentBuildingLevelData) return;
    ProcessManager* processes = Processes();
    if (!processes) return;
    // The countdown is created on the first start and reused, so its callbacks are added just
    // once. Adding them on each start would make one finished cycle pay out several times.
    if (!productionProcess) {
        productionProcess = std::make_unique<UnscaleCountDownProcessExtended>();
        Ref<ProductionBuilding> self(this);
        productionProcess->TimeUpdateDeltaTimeCallback.Add([self](float elapsed) {
            if (!self || !self->currentBuildingLevelData) return;
            const float cycle = static_cast<float>(self->currentBuildingLevelData->ProductionTime);
            // With a production time of 60 and an elapsed value of 15 the arc is 360 * 0.75 = 270.
            // The row is read on each update, so an upgrade during a cycle changes the time the
            // arc is measured against.
            self->productionProgressArc = 360.0f * (1.0f - elapsed / cycle);
        });
        productionProcess->TerminateCallback.Add([self] {
            if (self) self->OnProductionEnd();
        });
    }
    // A running countdown is left alone, so collecting in the middle of a cycle does not lose its
    // progress.
    if (IsProducing()) return;
    Log::Infof("<color=cyan>Run process on building {}</color>", ID);
    productionProcess->SetInfo(std::max(0, startNumber), 0);
    processes->LaunchProcess(productionProcess.get());
}

// Pays the cycle first and then tests the store, so the cycle that fills it is also the one that
// stops production. Otherwise the next cycle is launched here directly, with the production time
// of the row current at that moment.
void ProductionBuilding::OnProductionEnd() {
    EarnProduction();
    if (IsCapacityFull()) {
        PopulateProductionProgressInfo();
        RefreshNotifications();
        return;
    }
    ProcessManager* processes = Processes();
    if (!processes || !currentBuildingLevelData) return;
    productionProcess->SetInfo(currentBuildingLevelData->ProductionTime, 0);
    processes->LaunchProcess(productionProcess.get());
}

// Text that does not parse as a number counts as 0. Output and capacity go through the same
// scaling, so the two stay comparable for gold as well.
BigInteger ProductionBuilding::ScaledOutput() const {
    if (!currentBuildingLevelData) return BigInteger(0);
    return SurvivalCampController::CalculateProductionAmount(
        *currentBuildingLevelData, BigInteger::ParseOr(currentBuildingLevelData->ProductValue, BigInteger(0)));
}

BigInteger ProductionBuilding::ScaledCapacity() const {
    if (!currentBuildingLevelData) return BigInteger(0);
    return SurvivalCampController::CalculateProductionAmount(
        *currentBuildingLevelData, BigInteger::ParseOr(currentBuildingLevelData->Capacity, BigInteger(0)));
}

// Without a row the capacity is 0, so even an empty store counts as full and no production starts.
bool ProductionBuilding::IsCapacityFull() const {
    return savedBuildingData.CurrentResourceAmount >= ScaledCapacity();
}

// The output is added whole: with capacity 100 and 90 stored, an output of 30 leaves 120, and the
// next call returns at once.
void ProductionBuilding::EarnProduction() {
    if (IsCapacityFull()) return;
    const BigInteger output = ScaledOutput();
    savedBuildingData.CurrentResourceAmount += output;
    StoreRecord();
    textCurrentResourceAmount = Short(savedBuildingData.CurrentResourceAmount);
    // Buildings on hidden islands still earn; only the floating text and the icon hop are left out
    // for them.
    if (gameObject()->activeInHierarchy()) ShowEarned(output);
}

void ProductionBuilding::ShowEarned(const BigInteger& output) {
    lastEarnText = "+" + Short(output);
    const Transform* collect = buttonCollectResource ? &buttonCollectResource->transform() : &transform();
    if (floatingTextTemplate) {
        const Vector3 at = collect->position() + Vector3{0, EARN_TEXT_HEIGHT, 0};
        if (FlyTextVfx* text = FastPoolExtension::Spawn<FlyTextVfx>(floatingTextTemplate, at, nullptr, 5)) {
            text->SetText(lastEarnText, 1.0f);
            text->SetColor({0, 1, 0, 1});
        }
    }
    GameObject* icon = spriteProductionIcons.empty() ? nullptr : spriteProductionIcons.front().Get();
    if (!icon) return;
    // A hop still running ends first, so that the icon always hops from its resting place.
    iconHop_.Kill(true);
    Transform* t = &icon->transform();
    auto height = [t] { return t->position().y; };
    // Only the height is written, so the hop does not undo the sideways and depth changes the late
    // update makes to the building.
    auto setHeight = [t](float y) {
        Vector3 p = t->position();
        p.y = y;
        t->SetPosition(p);
    };
    const float rest = t->position().y;
    iconHop_ =
        Tween::NewSequence()
            .Append(Tween::To(height, setHeight, rest + ICON_HOP_HEIGHT, ICON_HOP_SECONDS).SetEase(Ease::OutSine))
            .Append(Tween::To(height, setHeight, rest, ICON_HOP_SECONDS).SetEase(Ease::OutSine))
            .SetLink(icon->LifeToken());
}

// Pays out and empties the store but neither restarts production nor refreshes the full marks;
// CollectResource adds those steps. An unbuilt building, an empty store or a missing row pays
// nothing.
void ProductionBuilding::_InternalCollectResource() {
    if (!HasFullyBuilt() || savedBuildingData.CurrentResourceAmount <= BigInteger(0) || !currentBuildingLevelData)
        return;
    RawReward reward;
    reward.RewardType = currentBuildingLevelData->ProductType;
    reward.BaseQuantity = savedBuildingData.CurrentResourceAmount;
    reward.RewardMultiplier = 1;
    ClaimRewardCommand::Execute(reward, false, 0.0f);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) {
        // One particle per unit up to 10: 3 stored gives 3, 5000 gives 10. The minimum is taken
        // before narrowing, so a huge amount cannot overflow the int.
        const int particles =
            static_cast<int>(BigInteger::Min(savedBuildingData.CurrentResourceAmount, BigInteger(10)).ToInt64());
        ui->CastParticleAttract(transform().position(), particles, currentBuildingLevelData->ProductType);
    }
    // Cleared only now, because the reward and the particle count above both read the amount.
    savedBuildingData.CurrentResourceAmount = BigInteger(0);
    StoreRecord();
    textCurrentResourceAmount = Short(savedBuildingData.CurrentResourceAmount);
}

// The store has to be emptied first, since TryRunProductionProcess refuses to start while it is
// full. Notifications come last, so that they see the emptied store.
void ProductionBuilding::CollectResource() {
    _InternalCollectResource();
    PopulateProductionProgressInfo();
    if (currentBuildingLevelData) TryRunProductionProcess(currentBuildingLevelData->ProductionTime);
    RefreshNotifications();
}

bool ProductionBuilding::IsUpgradable() const {
    if (!HasFullyBuilt() || !nextBuildingLevelData) return false;
    SurvivalCampProfile* profile = Profile();
    return profile && profile->zombieKilled >= BigInteger(nextBuildingLevelData->UnlockCost);
}

void ProductionBuilding::Upgrade() {
    SurvivalCampProfile* profile = Profile();
    if (!nextBuildingLevelData || !currentBuildingLevelData || !profile ||
        profile->zombieKilled < BigInteger(nextBuildingLevelData->UnlockCost))
        return;
    // Shown before the rows move on, while the current and next pointers still hold the old and
    // the new level.
    if (auto* popup = FindModePanel<BuildingUpgradeSuccesPanel>())
        popup->SetUpgradeInfoAndShow(*currentBuildingLevelData, *nextBuildingLevelData);
    savedBuildingData.BuildingLevel += 1;
    StoreRecord();
    // The price is in the next row, so it is paid before that pointer is replaced. A countdown
    // already running is not reset and keeps its old length until it ends.
    profile->ModifyCurrentZombieKillCount(-BigInteger(nextBuildingLevelData->UnlockCost));
    currentBuildingLevelData = nextBuildingLevelData;
    const SurvivalCampData* data = SurvivalCampController::Data();
    const IslandData* island = data ? data->GetIslandDataById(islandId) : nullptr;
    const int maxLevel = island ? island->GetMaxLevel(ID) : 0;
    // The row past the top is looked up anyway, so that the log shows the building reached its top level.
    nextBuildingLevelData = LookUpRow(savedBuildingData.BuildingLevel + 1);
    if (savedBuildingData.BuildingLevel >= maxLevel) nextBuildingLevelData = nullptr;
    TrackingManager::TrackEvent("survival_camp", "upgrade_building_id",
                                std::to_string(currentBuildingLevelData->BuildingId));
    PopulateProductionProgressInfo();
    // A building stopped by a full store may have room again at the new capacity; it still waits for a collection.
    RefreshNotifications();
}

void ProductionBuilding::ApplyViews() {
    auto show = [](const Ref<GameObject>& go, bool shown) {
        if (GameObject* object = go.Get()) object->SetActive(shown);
    };
    show(modelObject, !progressRenderersShown);
    for (const Ref<GameObject>& mesh : progressRenderers)
        show(mesh, progressRenderersShown);
    show(containerBuildingProgress, containerBuildingProgressShown);
    show(containerProductionInfo, containerProductionInfoShown);
    show(spriteProductionProgress, spriteProductionProgressShown);
    show(spriteFullCapacity, spriteFullCapacityShown);
    show(notiFullCapacity, notiFullCapacityShown);
}

void ProductionBuilding::OnTickableLateUpdated() {
    Vector3 forward;
    // Without a camera, or with a direction too short to normalize, the building keeps the pose it
    // has.
    if (!CameraController::GetMainCameraForward(forward) || forward.SqrMagnitude() < 1e-8f) return;
    forward = forward.Normalized();
    transform().SetRotation(Quaternion::LookRotation(forward, Vector3::up()));
    const Vector3 toward = forward * -TOWARD_CAMERA;
    const Transform* parent = transform().parent();
    // Computed from the recorded place each frame; adding to the current position would move the
    // building 5 units further every time. The offset is turned into the parent's space because
    // the recorded place is local.
    transform().SetLocalPosition(originalPosition + (parent ? parent->InverseTransformDirection(toward) : toward));
}

// Switches the whole object, so the model and the tap target go with the texts.
void ProductionBuilding::SetAllUIVisibility(bool isVisible) {
    gameObject()->SetActive(isVisible);
}

void ProductionBuilding::PopulateBuildingProgressInfo() {
    const bool built = HasFullyBuilt();
    containerBuildingProgressShown = !built;
    containerProductionInfoShown = built;
    const int cost = currentBuildingLevelData ? currentBuildingLevelData->UnlockCost : 0;
    textBuildCost = std::to_string(cost - savedBuildingData.FilledZombieCount);
    // With cost 200 and 150 filled the texts read 50 and 75%, and the fill is 0.75. Rounding down
    // keeps 199 of 200 at 99%, and a cost of 0 counts as complete.
    const double ratio = cost > 0 ? static_cast<double>(savedBuildingData.FilledZombieCount) / cost : 1.0;
    textBuildingProgress = std::to_string(static_cast<int>(std::floor(ratio * 100.0))) + "%";
    progressRenderersShown = !built;
    buildingFillAmount = static_cast<float>(ratio);
    ApplyViews();
}

// One capacity test sets the timer, both full marks and the text, so they cannot disagree.
void ProductionBuilding::PopulateProductionProgressInfo() {
    const bool full = IsCapacityFull();
    spriteProductionProgressShown = !full;
    spriteFullCapacityShown = full;
    notiFullCapacityShown = full;
    textCurrentResourceAmount = full ? "Full" : Short(savedBuildingData.CurrentResourceAmount);
    ApplyViews();
}

int ProductionBuilding::CurrentReplenishmentTimeInSecond() const {
    return productionProcess ? productionProcess->Current() : 0;
}

}  // namespace rh
