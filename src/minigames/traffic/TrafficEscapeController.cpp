/*
 * Shows a Traffic Escape level as scene objects, passes taps to the board and plays the resulting
 * routes frame by frame. The board decides a tap at once; the view then catches up through a list
 * of movements that Update advances, and a level is won only when the last wagon has finished
 * driving. One index names a wagon in the board's list, in wagonViews and in its movement, so the
 * views must be built in the board's order. Callbacks raised by movements run after Update's loop
 * because they may change the movement list.
 */
#include "minigames/traffic/TrafficEscapeController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/WorldVisual.h"
#include "engine/world/Collider.h"
#include "framework/input/ClickableObject.h"
#include "framework/ui/LoadingUI.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/energy/EnergyMinigameController.inl"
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

namespace rh {

namespace {

const Color RAIL_COLOR{0.45f, 0.4f, 0.35f, 1};
const Color CROSSROAD_COLOR{0.6f, 0.55f, 0.45f, 1};
const Color WAGON_COLOR{0.85f, 0.3f, 0.25f, 1};
constexpr float BUMP_EFFECT_SECONDS = 0.3f;

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Straight leaves the switch and shares the final return with values outside the enum.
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
    started_ = true;
    // The rest position must be read before the bob starts, since the bob and StopFeedback both
    // work from it.
    if (GameObject* model = modelTrain.Get()) originalModelTrainLocalPos = model->transform().localPosition();
    StartBob();
    ClickableObject* click = GetComponent<ClickableObject>();
    if (!click) return;
    click->OnObjectClick.Add(this, [this](ClickableObject*) { OnWagonClicked(); });
}

void TE_Wagon::OnEnable() {
    // Before Start has run, the rest position is not known yet, so the first bob is left to Start.
    if (started_) StartBob();
}

void TE_Wagon::OnDisable() {
    StopFeedback();
}

void TE_Wagon::StartBob() {
    // A bob already running is kept, so repeated calls do not stack two tweens on one model.
    if (!modelTrain || bob_.IsActive()) return;
    // Up by a random 0.1 to 0.2 over a random 0.2 to 0.3 seconds, and down again, endlessly.
    Transform* model = &modelTrain->transform();
    // The top is measured from the stored rest position, not from where the model is now, so
    // restarts do not let it creep upwards.
    const Vector3 top = originalModelTrainLocalPos + Vector3{0, Random::Range(0.1f, 0.2f), 0};
    bob_ = Tween::To([model] { return model->localPosition(); }, [model](Vector3 p) { model->SetLocalPosition(p); },
                     top, Random::Range(0.2f, 0.3f))
               .SetLoops(-1, LoopType::Yoyo)
               .SetLink(LifeToken());
}

// The tweens are killed before the pose is restored; otherwise a running one could overwrite it.
// The model is left at rest, ready for OnEnable to start the bob again.
void TE_Wagon::StopFeedback() {
    bob_.Kill();
    bob_ = {};
    tilt_.Kill();
    tilt_ = {};
    tiltDegrees_ = 0;
    if (GameObject* model = modelTrain.Get()) {
        model->transform().SetLocalPosition(originalModelTrainLocalPos);
        model->transform().SetLocalRotation(Quaternion::identity());
    }
}

void TE_Wagon::PlayTilt(bool isHitOnLeftSide) {
    if (!modelTrain) return;
    // A second blow during a tilt starts over from level, so angles do not add up.
    tilt_.Kill();
    tiltDegrees_ = 0;
    Transform* model = &modelTrain->transform();
    model->SetLocalRotation(Quaternion::identity());
    const Vector3 axis = forwardAxis;
    tilt_ = Tween::To([this] { return tiltDegrees_; },
                      [this, model, axis](float degrees) {
                          // The angle is kept as a number and the rotation rebuilt from it at each
                          // update, since the tween reads its start value from tiltDegrees_.
                          tiltDegrees_ = degrees;
                          model->SetLocalRotation(Quaternion::AngleAxis(degrees, axis));
                      },
                      isHitOnLeftSide ? -TILT_DEGREES : TILT_DEGREES, TILT_SECONDS)
                .SetEase(Ease::OutSine)
                .SetLoops(2, LoopType::Yoyo)
                .SetLink(LifeToken());
}

void TE_Wagon::OnWagonClicked() {
    // MovePath clears tappable and Update sets it again when the movement ends, so a wagon driving
    // its route ignores taps.
    if (tappable && controller) controller->TryMovingWagon(wagonIndex);
}

// ---- life cycle ----

template class EnergyMinigameController<TrafficEscapeController, TrafficEscapeGameMode>;

int& TrafficEscapeGameMode::AdsWatched(TrafficEscapeProfile& profile) {
    return profile.adsWatchedTimes;
}

const MapTemplate* TrafficEscapeGameMode::Map(const MapData& maps) {
    return maps.GetTrafficEscapeMap();
}

// Takes one energy if there is a profile; the result is true either way.
bool TrafficEscapeController::UseKey() {
    if (TrafficEscapeProfile* p = Profile()) p->ModifyCurrentEnergy(-1, true);
    return true;
}

// ---- the level ----

void TrafficEscapeController::StartBattle() {
    // Both the level table and the profile are needed to choose a level. Without either, the mode
    // is left before anything on the board is touched.
    const TrafficEscapeData* data = Data();
    TrafficEscapeProfile* profile = Profile();
    if (!data || !profile) {
        Log::Error("TrafficEscapeController: no Traffic Escape table or profile; back to the normal level");
        GotoNormalMode();
        return;
    }
    currentLevelData = data->GetTrafficEscapeLevelData(profile->currentLevel);
    escapedWagonCount = 0;
    // Removes the previous level's views and movements. Generate resets only the board, so it
    // could not do this.
    ResetBattle();
    // A board without wagons could never be won: lay it again.
    for (int attempt = 0; attempt < MAX_GENERATION_TRIES; ++attempt) {
        board.Generate(currentLevelData);
        if (!board.SpawnedWagons().empty()) break;
        Log::Warningf("Traffic Escape level {}: the board got no wagon; laid again", profile->currentLevel);
    }
    // Views are built once, after the tries are over, so a rejected board leaves no objects
    // behind.
    BuildBoardView();
    UpdateUI();
    if (auto* panel = FindModePanel<TrafficEscapeInGamePanel>()) panel->SetInfo();
    TrackingManager::TrackEvent("play_traffic_escape_level", "level", std::to_string(profile->currentLevel));
}

void TrafficEscapeController::ResetBattle() {
    // Dropping the movements also drops their callbacks, so a wagon still driving off from the old
    // level cannot be counted in the new one.
    movements.clear();
    for (GameObject* rail : railViews)
        if (rail) Destroy(rail);
    railViews.clear();
    for (TE_Wagon* wagon : wagonViews)
        if (wagon) Destroy(wagon->gameObject());
    wagonViews.clear();
    board.ResetBattle();
}

// Expects empty view lists, as ResetBattle leaves them, because it only appends. Rails, crossroads
// and wagons all hang under one container.
void TrafficEscapeController::BuildBoardView() {
    Scene& scene = SceneManager::ActiveScene();
    // The container outlives a level: ResetBattle destroys its children only, and later levels
    // reuse it.
    if (!containerRailwayAndWagon) containerRailwayAndWagon = scene.CreateGameObject("TE_RailwayAndWagon");
    const float d = board.distanceBetweenRail;
    for (const TE_Railway& rail : board.SpawnedRailways()) {
        GameObject* go =
            scene.CreateGameObject((rail.IsHorizontal ? "RowRail" : "ColumnRail") + std::to_string(rail.RailwayIndex),
                                   &containerRailwayAndWagon->transform());
        // A rail is one long rectangle placed by its middle cell. For a row rail that is column 4,
        // where x is 2 * 4 - 8 = 0 at a spacing of 2.
        const TE_Cell middle = rail.IsHorizontal ? TE_Cell{rail.RailwayIndex, TrafficEscapeBoard::MAX_COL_COUNT / 2}
                                                 : TE_Cell{TrafficEscapeBoard::MAX_ROW_COUNT / 2, rail.RailwayIndex};
        Vector3 at = board.CalculateWorldPositionBasedOnGridPos(middle);
        if (rail.IsHorizontal)
            at.x = 0;
        else
            at.z = 0;
        go->transform().SetPosition(at);
        // The length covers whole cells: 9 columns at a spacing of 2 give 18 units, reaching one
        // unit past the centres of the end cells.
        const Vector2 size = rail.IsHorizontal ? Vector2{d * TrafficEscapeBoard::MAX_COL_COUNT, 0.4f}
                                               : Vector2{0.4f, d * TrafficEscapeBoard::MAX_ROW_COUNT};
        ShapeVisual::Add(*go, VisualShape::Rectangle, RAIL_COLOR, size, world_layer::GROUND);
        railViews.push_back(go);
    }
    for (TE_Cell c : board.CrossroadGridPos()) {
        GameObject* go = scene.CreateGameObject("Crossroad", &containerRailwayAndWagon->transform());
        go->transform().SetPosition(board.CalculateWorldPositionBasedOnGridPos(c));
        ShapeVisual::Add(*go, VisualShape::Rectangle, CROSSROAD_COLOR, {0.9f, 0.9f}, world_layer::GROUND);
        // Crossroads share the list with the rails so that ResetBattle removes them as well.
        railViews.push_back(go);
    }
    const auto& wagons = board.SpawnedWagons();
    for (size_t i = 0; i < wagons.size(); ++i) {
        const TE_WagonInfo& w = wagons[i];
        GameObject* go = scene.CreateGameObject("Wagon" + std::to_string(i), &containerRailwayAndWagon->transform());
        const Vector3 a = board.CalculateWorldPositionBasedOnGridPos(w.GridPosition[0]);
        const Vector3 b = board.CalculateWorldPositionBasedOnGridPos(w.GridPosition[1]);
        // The wagon's origin is the midpoint of its two cells. With columns 4 and 5, x is 0 and 2,
        // so it stands at 1.
        go->transform().SetPosition((a + b) * 0.5f);
        // No row component means the wagon points along x, so its long side goes there. Its two
        // cells span 4 units, and a length of 3.4 leaves 0.3 free at either end.
        const bool alongRow = w.InitialMovingDirection.row == 0;
        // The model is a separate child so that the bob and the tilt can move it while Update
        // drives the wagon object itself; with a single object they would overwrite each other's
        // position.
        GameObject* model = scene.CreateGameObject("Model", &go->transform());
        model->transform().SetPosition((a + b) * 0.5f);
        ShapeVisual::Add(*model, VisualShape::Rectangle, WAGON_COLOR,
                         alongRow ? Vector2{3.4f, 1.3f} : Vector2{1.3f, 3.4f});
        // The arrow: the turn the wagon takes on its way out.
        GameObject* arrow = scene.CreateGameObject("Arrow", &model->transform());
        arrow->transform().SetPosition((a + b) * 0.5f + Vector3{0, 0.1f, 0});
        TextVisual::Add(*arrow, ArrowText(w.TurningDirection), 1.0f, Color::white());
        go->AddComponent<BoxCollider>();
        // The clickable component has to be present when TE_Wagon's Start looks for it, or the
        // wagon gets no click handler.
        go->AddComponent<ClickableObject>();
        auto* view = go->AddComponent<TE_Wagon>();
        view->wagonIndex = static_cast<int>(i);
        view->controller = this;
        // Kept because the wagon object moves: PlayFeedbackBeingHit puts a struck wagon back here
        // before pushing or tilting it.
        view->originalPosition = (a + b) * 0.5f;
        view->modelTrain = model;
        // Points from tail to head, so a tilt rolls the wagon about its length.
        view->forwardAxis = TrafficEscapeBoard::CalculateWorldDirectionBasedOnGridDirection(w.InitialMovingDirection);
        wagonViews.push_back(view);
    }
}

// Gives null for an index without a view, for instance after ResetBattle has emptied the list;
// callers rely on this instead of checking the range.
TE_Wagon* TrafficEscapeController::WagonView(int wagonIndex) const {
    if (wagonIndex < 0 || wagonIndex >= static_cast<int>(wagonViews.size())) return nullptr;
    return wagonViews[static_cast<size_t>(wagonIndex)];
}

// True means the wagon is leaving. A blocked tap returns false even though it plays a bump and a
// rewind.
bool TrafficEscapeController::TryMovingWagon(int wagonIndex) {
    if (!IsPlaying()) return false;
    const TE_Route route = board.TryMovingWagon(wagonIndex);
    if (route.free) {
        MovePath(wagonIndex, route.waypoints, false, nullptr, [this] { OnWagonDrivenOff(); });
        return true;
    }
    // No wagon in the way means the index was unknown, the wagon had already left, or the route
    // never ended; then nothing is shown.
    if (route.hitWagon < 0 || route.waypoints.size() < 2) return false;
    const int struck = route.hitWagon;
    // The last step's direction is the one the blow lands in, which after a turn differs from the
    // way the wagon faced at the start. It is copied because the callback runs long after this
    // route is gone.
    const TE_Cell blow = route.lastDirection;
    MovePath(
        wagonIndex, route.waypoints, true,
        [this, wagonIndex, struck, blow] {
            ShowBumpEffect(wagonIndex, blow);
            PlayFeedbackBeingHit(struck, blow);
        },
        nullptr);
    return false;
}

// Queues the drive; Update does the moving. Without a view it returns at once and neither callback
// runs. With rewind, onHitObstacle runs at the far end and the wagon then goes back along the same
// points.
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
    // A blow {0,1} on a wagon facing {-1,0} is a side blow, since the row parts 0 and 1 differ.
    // The cross product 0 * 0 - (-1) * 1 = 1 is positive, so it lands on the left.
    if (TrafficEscapeBoard::IsSideBlow(blow, info.InitialMovingDirection)) {
        view->PlayTilt(TrafficEscapeBoard::IsHitOnLeftSide(blow, info.InitialMovingDirection));
        return;
    }
    // Along its rail: pushed 1.5 units and back, staying tappable.
    const Vector3 push = TrafficEscapeBoard::CalculateWorldDirectionBasedOnGridDirection(blow) * 1.5f;
    // MovePath switches tappable off, so the value is saved here and put back afterwards.
    const bool wasTappable = view->tappable;
    // One point is enough: MovePath puts the current position in front of it, and the rewind
    // brings the wagon back there.
    MovePath(struck, {view->originalPosition + push}, true, nullptr, nullptr);
    view->tappable = wasTappable;
}

void TrafficEscapeController::ShowBumpEffect(int wagon, TE_Cell blow) {
    TE_Wagon* view = WagonView(wagon);
    if (!view || !containerRailwayAndWagon) return;
    // One unit ahead of the wagon's centre in the direction of the blow, and raised by one.
    const Vector3 at = view->transform().position() +
                       TrafficEscapeBoard::CalculateWorldDirectionBasedOnGridDirection(blow) + Vector3{0, 1, 0};
    GameObject* flash =
        SceneManager::ActiveScene().CreateGameObject("BumpEffect", &containerRailwayAndWagon->transform());
    flash->transform().SetPosition(at);
    flash->transform().SetLocalScale({3, 3, 3});
    ShapeVisual::Add(*flash, VisualShape::Circle, Color(1, 0.9f, 0.5f, 0.8f), {0.5f, 0.5f});
    railViews.push_back(flash);  // goes with the board if the level ends first
    // The flash can be destroyed by ResetBattle while its tween still exists, so the callbacks
    // hold a checked reference and not the raw pointer.
    Ref<GameObject> ref(flash);
    Tween::To([ref] { return ref ? ref->transform().localScale() : Vector3{}; },
              [ref](Vector3 s) {
                  if (ref) ref->transform().SetLocalScale(s);
              },
              Vector3{4, 4, 4}, BUMP_EFFECT_SECONDS)
        .SetLink(flash->LifeToken())
        .OnComplete([this, ref] {
            if (!ref) return;
            // It leaves the list before it is destroyed, so ResetBattle does not meet it a second
            // time.
            std::erase(railViews, ref.Get());
            Destroy(ref.Get());
        });
}

void TrafficEscapeController::OnWagonDrivenOff() {
    if (ScreenHooks::RunningTutorial() == "FirstTimeNanoTrain")
        DoingTutorialEvent::Trigger(EventTutorialTrigger::TrafficEscape1TrainMove);
    // Counts finished drives, not freed cells. With 5 wagons, the fifth to drive off ends the
    // level even if the board was already empty when it was tapped.
    ++escapedWagonCount;
    if (escapedWagonCount == static_cast<int>(board.SpawnedWagons().size())) FinishBattle(true);
}

// Moves each running wagon along its curve at constant speed. A movement whose view is gone is
// dropped without running its callbacks.
void TrafficEscapeController::Update() {
    const float dt = Time::deltaTime();
    // Callbacks are collected here because they may add or erase movements, as
    // PlayFeedbackBeingHit does, which would invalidate the iterator of the loop below.
    std::vector<std::function<void()>> finished;
    for (auto it = movements.begin(); it != movements.end();) {
        TE_Wagon* view = WagonView(it->wagon);
        if (!view) {
            it = movements.erase(it);
            continue;
        }
        Vector3 pos = view->transform().position();
        // The distance this wagon may cover in the frame. With 0.5 to spend and the next two
        // points 0.2 apart, it passes both and goes 0.1 towards the third, so its speed does not
        // depend on how densely the curve is sampled. A frame time of 0 leaves it standing.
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
                        // The far end turns the movement round within the same frame, and any
                        // distance left is spent on the way back.
                        it->rewinding = true;
                        if (it->onHitObstacle) {
                            // The callback is moved out and cleared so that the blow is reported
                            // once.
                            auto hit = std::move(it->onHitObstacle);
                            it->onHitObstacle = nullptr;
                            finished.push_back(std::move(hit));
                        }
                        // A path of a single point has nothing to go back over.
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
            // A wagon that has left the board stays untappable; one that bumped and came back can
            // be tried again.
            if (!board.SpawnedWagons().empty() && !board.SpawnedWagons()[static_cast<size_t>(it->wagon)].escaped)
                view->tappable = true;
            // Taken out before the movement is erased, since the erase would destroy it.
            if (it->onDone) finished.push_back(std::move(it->onDone));
            it = movements.erase(it);
        } else {
            ++it;
        }
    }
    // By now the movement list is settled, so a callback may start new movements; these first
    // advance in the next frame.
    for (auto& f : finished)
        f();
}

// Only a win is handled; a call with false does nothing. The reward is worked out for the
// profile's current level and handed to the end panel, not paid here.
void TrafficEscapeController::FinishBattle(bool isWin) {
    if (!isWin || !IsPlaying()) return;
    TrafficEscapeProfile* profile = Profile();
    const TrafficEscapeData* data = Data();
    if (!profile || !data) return;
    const BigInteger reward = data->CalculateRewardAtLevel(profile->currentLevel, profile->TotalRewardChipPercentage());
    const int count = static_cast<int>(board.SpawnedWagons().size());
    if (auto* end = FindModePanel<TrafficEscapeEndGamePanel>()) {
        // On a win all wagons are out, so one count serves for both numbers.
        end->SetInfo(true, count, count, reward);
        end->Show();
    }
}

}  // namespace rh
