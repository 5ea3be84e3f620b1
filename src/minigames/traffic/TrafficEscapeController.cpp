#include "minigames/traffic/TrafficEscapeController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/WorldVisual.h"
#include "engine/world/Collider.h"
#include "framework/input/ClickableObject.h"
#include "framework/ui/LoadingUI.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/energy/MinigameExtraEnergyPanel.h"
#include "minigames/traffic/TrafficEscapeData.h"
#include "minigames/traffic/TrafficEscapeScreens.h"
#include "modes/common/ModePanels.h"
#include "services/TrackingManager.h"
#include "shell/CurencyPanel.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameManager.h"
#include "shell/MapData.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"
#include "minigames/energy/EnergyModeSteps.h"

namespace rh {

namespace {
TrafficEscapeController* g_current = nullptr;

const Color RAIL_COLOR{0.45f, 0.4f, 0.35f, 1};
const Color CROSSROAD_COLOR{0.6f, 0.55f, 0.45f, 1};
const Color WAGON_COLOR{0.85f, 0.3f, 0.25f, 1};

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

const char* ArrowText(TE_TurningDirection turn) {
    switch (turn) {
        case TE_TurningDirection::Left:
            return "<";
        case TE_TurningDirection::Right:
            return ">";
        case TE_TurningDirection::UTurnLeft:
            return "<<";
        case TE_TurningDirection::UTurnRight:
            return ">>";
        case TE_TurningDirection::Straight:
            break;
    }
    return "^";
}
}  // namespace

// ---- wagon ----

void TE_Wagon::Start() {
    ClickableObject* click = GetComponent<ClickableObject>();
    if (!click) return;
    click->OnObjectClick.Add(this, [this](ClickableObject*) { OnWagonClicked(); });
}

void TE_Wagon::OnWagonClicked() {
    if (tappable && controller) controller->TryMovingWagon(wagonIndex);
}

// ---- life cycle ----

TrafficEscapeController* TrafficEscapeController::Current() {
    return g_current;
}

TrafficEscapeProfile* TrafficEscapeController::Profile() const {
    return GameManager::Profile<TrafficEscapeProfile>();
}

const TrafficEscapeData* TrafficEscapeController::Data() const {
    return GameManager::Data<TrafficEscapeData>();
}

void TrafficEscapeController::Start() {
    if (started_) return;
    started_ = true;
    g_current = this;
    TrafficEscapeProfile* profile = Profile();
    if (!profile) {
        Log::Error("TrafficEscapeController: no TrafficEscapeProfile; the energy does not refill");
        return;
    }
    energyReplenishmentProcess.TimeUpdateCallback.Add(this,
                                                      [this](int current) { OnEnergyReplenishmentUpdated(current); });
    energyReplenishmentProcess.TerminateCallback.Add(this, [this] { OnEnergyReplenishmentTerminated(); });
    profile->UpdateDataBasedOnOfflineTime();
    EventManager::Instance().AddListener(this, &TrafficEscapeController::OnEnergyChanged);
    EventManager::Instance().AddListener(this, &TrafficEscapeController::OnNextDay);
    StartEnergyReplenishmentProcess(static_cast<int>(std::trunc(profile->lastReplenishmentTime)), 0);
}

void TrafficEscapeController::OnDestroy() {
    energyReplenishmentProcess.TimeUpdateCallback.RemoveAll(this);
    energyReplenishmentProcess.TerminateCallback.RemoveAll(this);
    energyReplenishmentProcess.Cancel();
    EventManager::Instance().RemoveAllListeners(this);
    if (g_current == this) g_current = nullptr;
}

// ---- energy ----

double TrafficEscapeController::CurrentReplenishmentTimeInSecond() const {
    if (energyReplenishmentProcess.State() == ProcessState::STARTED) return energyReplenishmentProcess.Current();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->processManager.IsWaiting(&energyReplenishmentProcess))
        return energyReplenishmentProcess.StartNumber();
    return 0.0;
}

void TrafficEscapeController::StartEnergyReplenishmentProcess(int startNumber, int endNumber) {
    TrafficEscapeProfile* profile = Profile();
    if (!profile || profile->currentEnergy >= profile->MaxEnergy()) return;
    if (energyReplenishmentProcess.State() == ProcessState::STARTED) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    energyReplenishmentProcess.SetInfo(startNumber, endNumber);
    gm->processManager.LaunchProcess(&energyReplenishmentProcess);
}

void TrafficEscapeController::OnEnergyChanged(TrafficEscapeEnergyChangeEvent& e) {
    if (e.currentEnergy < e.maxEnergy) {
        const TrafficEscapeProfile* profile = Profile();
        const int interval = profile ? static_cast<int>(profile->CalculateReplenishmentTimeInSecond())
                                     : TrafficEscapeProfile::REPLENISHMENT_TIME_IN_SECOND;
        StartEnergyReplenishmentProcess(interval, 0);
    } else if (energyReplenishmentProcess.State() == ProcessState::STARTED ||
               energyReplenishmentProcess.State() == ProcessState::CREATED) {
        energyReplenishmentProcess.Cancel();
    }
}

void TrafficEscapeController::OnEnergyReplenishmentUpdated(int current) {
    if (current < energyReplenishmentProcess.EndNumber()) return;
    energy_mode::AnnounceRefill(energyReplenishmentEvent, Profile(), &current);
}

void TrafficEscapeController::OnEnergyReplenishmentTerminated() {
    if (TrafficEscapeProfile* profile = Profile()) profile->ModifyCurrentEnergy(1, false);
    UpdateUI();
}

void TrafficEscapeController::UpdateUI() {
    energy_mode::AnnounceRefill(energyReplenishmentEvent, Profile());
}

void TrafficEscapeController::OnNextDay(TodayMidnightEvent&) {
    if (TrafficEscapeProfile* profile = Profile()) profile->ResetNewDayAdsKey();
}

// ---- the contract ----

int TrafficEscapeController::GetKeyCount() {
    return energy_mode::KeyCount(Profile());
}
int TrafficEscapeController::GetMaxKey() {
    return energy_mode::MaxKey(Profile());
}
bool TrafficEscapeController::HasKey() {
    return GetKeyCount() > 0;
}
void TrafficEscapeController::AddAdsKey() {
    TrafficEscapeProfile* p = Profile();
    const TrafficEscapeData* d = Data();
    if (!p) return;
    p->ModifyCurrentEnergy(d ? d->freeExtraEnergyEachTime : 1, true);
    ++p->adsWatchedTimes;
}
bool TrafficEscapeController::UseKey() {
    if (TrafficEscapeProfile* p = Profile()) p->ModifyCurrentEnergy(-1, true);
    return true;
}
int TrafficEscapeController::GetAdsMax() {
    const TrafficEscapeData* d = Data();
    return d ? d->maxAdsPerDay : 0;
}
int TrafficEscapeController::GetAdsWatchedCount() {
    const TrafficEscapeProfile* p = Profile();
    return p ? p->adsWatchedTimes : 0;
}
int TrafficEscapeController::GetCurrentLevel() {
    const TrafficEscapeProfile* p = Profile();
    return p ? p->currentLevel : 1;
}

// ---- entering and leaving ----

bool TrafficEscapeController::LoadGameMode() {
    TrafficEscapeController* self = Current();
    GameController* battle = GameController::ExistingInstance();
    if (!self || !battle) {
        Log::Error("Traffic Escape: no controller in this scene");
        return false;
    }
    if (battle->gameMode == GameMode::TrafficEscape) return true;
    if (!self->HasKey()) {
        if (auto* popup = FindModePanel<MinigameExtraEnergyPanel>()) popup->SetInfoAndShow(GameMode::TrafficEscape);
        return false;
    }
    // While a map loads (also the normal run's, right after leaving a mode) the battle is not running yet.
    const LoadingUI* loading = FindModePanel<LoadingUI>();
    if (battle->state != GameState::Battle || battle->gameMode != GameMode::Normal ||
        (loading && loading->IsLoading())) {
        Log::Warning("Traffic Escape: the normal battle is not running; the mode does not start");
        return false;
    }
    battle->StartExtraMode(GameMode::TrafficEscape, -1);
    return battle->gameMode == GameMode::TrafficEscape;
}

bool TrafficEscapeController::IsPlaying() const {
    const GameController* battle = gameController ? gameController : GameController::ExistingInstance();
    return battle && battle->gameMode == GameMode::TrafficEscape;
}

Coroutine TrafficEscapeController::InitBattle(int) {
    GameController* battle = gameController ? gameController : GameController::ExistingInstance();
    const MapData* maps = GameManager::Data<MapData>();
    const MapTemplate* map = maps ? maps->GetTrafficEscapeMap() : nullptr;
    if (!battle || !map) {
        Log::Error("TrafficEscapeController: no Traffic Escape map to load; back to the normal level");
        GotoNormalMode();
        co_return;
    }
    Coroutine load = battle->CoLoadMap(map, [this, battle] {
        ShowHideNecessaryUI(true);
        battle->SetTrainVisibility(false);
        if (CameraController* camera = CameraController::Instance())
            camera->SetCameraByGameMode(GameMode::TrafficEscape);
        StartBattle();
    });
    if (LoadingUI* loading = FindModePanel<LoadingUI>()) {
        co_await loading->CoLoading(std::move(load));
    } else {
        co_await std::move(load);
    }
}

void TrafficEscapeController::ShowHideNecessaryUI(bool inMode) {
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) {
        if (auto* currency = ui->GetPanel<CurencyPanel>()) inMode ? currency->Hide() : currency->Show();
    }
    if (inMode) {
        SetLeftAndRightPanels(false);
        if (auto* panel = FindModePanel<TrafficEscapeInGamePanel>()) {
            panel->Show();
            panel->SetInfo();
        }
    }
}

void TrafficEscapeController::GotoNormalMode() {
    ResetBattle();
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraByGameMode(GameMode::Normal);
    if (auto* panel = FindModePanel<TrafficEscapeInGamePanel>()) panel->Hide();
    if (auto* end = FindModePanel<TrafficEscapeEndGamePanel>()) {
        end->StopClaimSequence();
        end->Hide();
    }
    ShowHideNecessaryUI(false);
    ShowNormalModePanels();
    GameController* battle = gameController ? gameController : GameController::ExistingInstance();
    if (!battle) return;
    battle->SetTrainVisibility(true);
    battle->StartInitBattle();
}

// ---- the level ----

void TrafficEscapeController::StartBattle() {
    const TrafficEscapeData* data = Data();
    TrafficEscapeProfile* profile = Profile();
    if (!data || !profile) {
        Log::Error("TrafficEscapeController: no Traffic Escape table or profile; back to the normal level");
        GotoNormalMode();
        return;
    }
    currentLevelData = data->GetTrafficEscapeLevelData(profile->currentLevel);
    escapedWagonCount = 0;
    ResetBattle();
    // A board without wagons could never be won: lay it again.
    for (int attempt = 0; attempt < MAX_GENERATION_TRIES; ++attempt) {
        board.Generate(currentLevelData);
        if (!board.SpawnedWagons().empty()) break;
        Log::Warningf("Traffic Escape level {}: the board got no wagon; laid again", profile->currentLevel);
    }
    BuildBoardView();
    UpdateUI();
    if (auto* panel = FindModePanel<TrafficEscapeInGamePanel>()) panel->SetInfo();
    TrackingManager::TrackEvent("play_traffic_escape_level", "level", std::to_string(profile->currentLevel));
}

void TrafficEscapeController::ResetBattle() {
    movements.clear();
    for (GameObject* rail : railViews)
        if (rail) Destroy(rail);
    railViews.clear();
    for (TE_Wagon* wagon : wagonViews)
        if (wagon) Destroy(wagon->gameObject());
    wagonViews.clear();
    board.ResetBattle();
}

void TrafficEscapeController::BuildBoardView() {
    Scene& scene = SceneManager::ActiveScene();
    if (!containerRailwayAndWagon) containerRailwayAndWagon = scene.CreateGameObject("TE_RailwayAndWagon");
    const float d = board.distanceBetweenRail;
    for (const TE_Railway& rail : board.SpawnedRailways()) {
        GameObject* go =
            scene.CreateGameObject((rail.IsHorizontal ? "RowRail" : "ColumnRail") + std::to_string(rail.RailwayIndex),
                                   &containerRailwayAndWagon->transform());
        const TE_Cell middle = rail.IsHorizontal ? TE_Cell{rail.RailwayIndex, TrafficEscapeBoard::MAX_COL_COUNT / 2}
                                                 : TE_Cell{TrafficEscapeBoard::MAX_ROW_COUNT / 2, rail.RailwayIndex};
        Vector3 at = board.CalculateWorldPositionBasedOnGridPos(middle);
        if (rail.IsHorizontal)
            at.x = 0;
        else
            at.z = 0;
        go->transform().SetPosition(at);
        const Vector2 size = rail.IsHorizontal ? Vector2{d * TrafficEscapeBoard::MAX_COL_COUNT, 0.4f}
                                               : Vector2{0.4f, d * TrafficEscapeBoard::MAX_ROW_COUNT};
        ShapeVisual::Add(*go, VisualShape::Rectangle, RAIL_COLOR, size, world_layer::GROUND);
        railViews.push_back(go);
    }
    for (TE_Cell c : board.CrossroadGridPos()) {
        GameObject* go = scene.CreateGameObject("Crossroad", &containerRailwayAndWagon->transform());
        go->transform().SetPosition(board.CalculateWorldPositionBasedOnGridPos(c));
        ShapeVisual::Add(*go, VisualShape::Rectangle, CROSSROAD_COLOR, {0.9f, 0.9f}, world_layer::GROUND);
        railViews.push_back(go);
    }
    const auto& wagons = board.SpawnedWagons();
    for (size_t i = 0; i < wagons.size(); ++i) {
        const TE_WagonInfo& w = wagons[i];
        GameObject* go = scene.CreateGameObject("Wagon" + std::to_string(i), &containerRailwayAndWagon->transform());
        const Vector3 a = board.CalculateWorldPositionBasedOnGridPos(w.GridPosition[0]);
        const Vector3 b = board.CalculateWorldPositionBasedOnGridPos(w.GridPosition[1]);
        go->transform().SetPosition((a + b) * 0.5f);
        const bool alongRow = w.InitialMovingDirection.row == 0;
        ShapeVisual::Add(*go, VisualShape::Rectangle, WAGON_COLOR,
                         alongRow ? Vector2{3.4f, 1.3f} : Vector2{1.3f, 3.4f});
        // The arrow: the turn the wagon takes on its way out.
        GameObject* arrow = scene.CreateGameObject("Arrow", &go->transform());
        arrow->transform().SetPosition((a + b) * 0.5f + Vector3{0, 0.1f, 0});
        TextVisual::Add(*arrow, ArrowText(w.TurningDirection), 1.0f, Color::white());
        go->AddComponent<BoxCollider>();
        go->AddComponent<ClickableObject>();
        auto* view = go->AddComponent<TE_Wagon>();
        view->wagonIndex = static_cast<int>(i);
        view->controller = this;
        view->originalPosition = (a + b) * 0.5f;
        wagonViews.push_back(view);
    }
}

TE_Wagon* TrafficEscapeController::WagonView(int wagonIndex) const {
    if (wagonIndex < 0 || wagonIndex >= static_cast<int>(wagonViews.size())) return nullptr;
    return wagonViews[static_cast<size_t>(wagonIndex)];
}

bool TrafficEscapeController::TryMovingWagon(int wagonIndex) {
    if (!IsPlaying()) return false;
    const TE_Route route = board.TryMovingWagon(wagonIndex);
    if (route.free) {
        MovePath(wagonIndex, route.waypoints, false, nullptr, [this] { OnWagonDrivenOff(); });
        return true;
    }
    if (route.hitWagon < 0 || route.waypoints.size() < 2) return false;
    const int struck = route.hitWagon;
    const TE_Cell blow = route.lastDirection;
    MovePath(
        wagonIndex, route.waypoints, true, [this, struck, blow] { PlayFeedbackBeingHit(struck, blow); }, nullptr);
    return false;
}

void TrafficEscapeController::MovePath(int wagon, std::vector<Vector3> points, bool withRewind,
                                       std::function<void()> onHitObstacle, std::function<void()> onDone) {
    TE_Wagon* view = WagonView(wagon);
    if (!view) return;
    // A new movement replaces the one running for this wagon.
    std::erase_if(movements, [wagon](const Movement& m) { return m.wagon == wagon; });
    view->tappable = false;
    // Start from where the wagon stands (its centre), then follow the route.
    points.insert(points.begin(), view->transform().position());
    Movement m;
    m.wagon = wagon;
    m.points = TrafficEscapeBoard::CatmullRomPolyline(points, PATH_SAMPLES_PER_SEGMENT);
    m.withRewind = withRewind;
    m.onHitObstacle = std::move(onHitObstacle);
    m.onDone = std::move(onDone);
    movements.push_back(std::move(m));
}

void TrafficEscapeController::PlayFeedbackBeingHit(int struck, TE_Cell blow) {
    TE_Wagon* view = WagonView(struck);
    if (!view || struck >= static_cast<int>(board.SpawnedWagons().size())) return;
    const TE_WagonInfo& info = board.SpawnedWagons()[static_cast<size_t>(struck)];
    std::erase_if(movements, [struck](const Movement& m) { return m.wagon == struck; });
    view->transform().SetPosition(view->originalPosition);
    view->tappable = true;
    if (TrafficEscapeBoard::IsSideBlow(blow, info.InitialMovingDirection)) return;  // a tilt only; no move
    // Along its rail: pushed 1.5 units and back, staying tappable.
    const Vector3 push = TrafficEscapeBoard::CalculateWorldDirectionBasedOnGridDirection(blow) * 1.5f;
    const bool wasTappable = view->tappable;
    MovePath(struck, {view->originalPosition + push}, true, nullptr, nullptr);
    view->tappable = wasTappable;
}

void TrafficEscapeController::OnWagonDrivenOff() {
    if (ScreenHooks::RunningTutorial() == "FirstTimeNanoTrain")
        DoingTutorialEvent::Trigger(EventTutorialTrigger::TrafficEscape1TrainMove);
    ++escapedWagonCount;
    if (escapedWagonCount == static_cast<int>(board.SpawnedWagons().size())) FinishBattle(true);
}

void TrafficEscapeController::Update() {
    const float dt = Time::deltaTime();
    std::vector<std::function<void()>> finished;
    for (auto it = movements.begin(); it != movements.end();) {
        TE_Wagon* view = WagonView(it->wagon);
        if (!view) {
            it = movements.erase(it);
            continue;
        }
        Vector3 pos = view->transform().position();
        float budget = static_cast<float>(wagonMovementSpeed) * dt;
        bool done = false;
        while (budget > 0 && !done) {
            const Vector3 target = it->points[it->next];
            const Vector3 delta = target - pos;
            const float dist = Length(delta);
            if (dist <= budget) {
                pos = target;
                budget -= dist;
                if (!it->rewinding) {
                    if (it->next + 1 < it->points.size()) {
                        ++it->next;
                    } else if (it->withRewind) {
                        it->rewinding = true;
                        if (it->onHitObstacle) {
                            auto hit = std::move(it->onHitObstacle);
                            it->onHitObstacle = nullptr;
                            finished.push_back(std::move(hit));
                        }
                        if (it->next == 0)
                            done = true;
                        else
                            --it->next;
                    } else {
                        done = true;
                    }
                } else if (it->next > 0) {
                    --it->next;
                } else {
                    done = true;
                }
            } else {
                pos = pos + delta * (budget / dist);
                budget = 0;
            }
        }
        view->transform().SetPosition(pos);
        if (done) {
            if (it->withRewind) view->transform().SetPosition(it->points.front());
            if (!board.SpawnedWagons().empty() && !board.SpawnedWagons()[static_cast<size_t>(it->wagon)].escaped)
                view->tappable = true;
            if (it->onDone) finished.push_back(std::move(it->onDone));
            it = movements.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& f : finished)
        f();
}

void TrafficEscapeController::FinishBattle(bool isWin) {
    if (!isWin || !IsPlaying()) return;
    TrafficEscapeProfile* profile = Profile();
    const TrafficEscapeData* data = Data();
    if (!profile || !data) return;
    const BigInteger reward = data->CalculateRewardAtLevel(profile->currentLevel, profile->TotalRewardChipPercentage());
    const int count = static_cast<int>(board.SpawnedWagons().size());
    if (auto* end = FindModePanel<TrafficEscapeEndGamePanel>()) {
        end->SetInfo(true, count, count, reward);
        end->Show();
    }
}

void TrafficEscapeController::TryStartLevel() {
    TrafficEscapeProfile* profile = Profile();
    if (HasKey()) {
        StartBattle();
    } else if (!profile || !CanWatchAdsForKey() || !profile->ShouldShowExtraEnergyOffer()) {
        GotoNormalMode();
    } else if (auto* popup = FindModePanel<MinigameExtraEnergyPanel>()) {
        popup->SetOnHideAction([this] {
            if (HasKey()) {
                StartBattle();
            } else {
                GotoNormalMode();
            }
        });
        popup->SetInfoAndShow(GameMode::TrafficEscape);
        profile->ResetCountdownToShowOfferExtraEnergy();
    } else {
        GotoNormalMode();
    }
}

}  // namespace rh
