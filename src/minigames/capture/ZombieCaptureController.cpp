/*
 * Shows the capture game in the scene and feeds it taps and arrivals. A tap on a tile goes to
 * ZombieCaptureGame, which decides the move at once; this code then walks the zombie's figure and
 * reports back when it arrives. The game answers through callbacks that send trains, move zombies
 * to seats or end the level. Update moves the walks and trains first and runs the arrival
 * callbacks last, since those callbacks can change both maps. zombieViews is indexed by zombie id
 * and trains is keyed by serial, and a figure changes owner when it takes its seat.
 */
#include "minigames/capture/ZombieCaptureController.h"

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
#include "liveops/QuestManager.h"
#include "minigames/ZombieCaptureProfile.h"
#include "minigames/capture/ZombieCaptureData.h"
#include "minigames/capture/ZombieCaptureScreens.h"
#include "minigames/capture/ZombieCaptureTutorialSupPanel.h"
#include "minigames/energy/EnergyMinigameController.inl"
#include "minigames/energy/MinigameExtraEnergyPanel.h"
#include "modes/common/ModePanels.h"
#include "services/AdManager.h"
#include "services/TrackingExtension.h"
#include "services/TrackingManager.h"
#include "shell/CurencyPanel.h"
#include "shell/GameManager.h"
#include "shell/MapData.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"

namespace rh {

// ---- tiles ----

void ZC_Tile::Start() {
    ClickableObject* click = GetComponent<ClickableObject>();
    if (!click) return;
    click->OnObjectClick.Add(this, [this](ClickableObject*) { OnTileClicked(); });
}

void ZC_Tile::OnTileClicked() {
    if (controller) controller->OnTileClicked(*this);
}

void ZC_QueueTile::Init(int index, bool isUnlocked) {
    slotIndex = index;
    // The icon doubles as the lock flag: OnTileClicked offers the advertisement only while it is
    // active.
    if (iconUnlockByAds) iconUnlockByAds->SetActive(!isUnlocked);
}

void ZC_QueueTile::OnTileClicked() {
    if (!iconUnlockByAds || !iconUnlockByAds->activeSelf()) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    // The reward may come after the tile has been destroyed, for example when the line is rebuilt,
    // so the callback holds a Ref and tests it before touching the tile.
    Ref<ZC_QueueTile> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (!self) return;
            if (self->controller) self->controller->UnlockQueueSlot(self->slotIndex);
            if (self->iconUnlockByAds) self->iconUnlockByAds->SetActive(false);
            TrackingExtension::TrackRewardComplete("zombie_capture_bonus_slot");
        },
        nullptr, "zombie_capture_bonus_slot");
}

// ---- life cycle ----

template class EnergyMinigameController<ZombieCaptureController, ZombieCaptureGameMode>;

int& ZombieCaptureGameMode::AdsWatched(ZombieCaptureProfile& profile) {
    return profile.adsWatchedReplenishmentEnergy;
}

const MapTemplate* ZombieCaptureGameMode::Map(const MapData& maps) {
    return maps.GetZombieCaptureMap();
}

void ZombieCaptureController::OnModeStart(ZombieCaptureProfile& profile) {
    // Replaces the whole game, so the callbacks are hooked after it; set before, they would be
    // lost with the old object. The saved slot mask goes in here, and later unlocks are passed on
    // by UnlockQueueSlot.
    game = ZombieCaptureGame(profile.unlockedQueueSlot);
    game.onSeatWalk = [this](int zombie, int train, int seat) { OnSeatWalk(zombie, train, seat); };
    game.onTrainSent = [this](int train, int colour) { OnTrainSent(train, colour); };
    game.onTrainLeaving = [this](int train) { OnTrainLeaving(train); };
    game.onWin = [this] { WinLevel(); };
    game.onLose = [this] { LoseLevel(); };
}

void ZombieCaptureController::OnMapLoaded() {
    GenerateWaitingQueue();
    StartBattle();
}

void ZombieCaptureController::OnBackToNormal() {
    // Leaving before the first win was claimed: the first-visit tutorial waits for that claim, which no
    // longer comes; it is offered again.
    ScreenHooks::AbandonTutorial(FIRST_VISIT_TUTORIAL);
}

void ZombieCaptureController::ClearBoard() {
    // CleanUp spares departing trains, so only their entries are left for the loop below. Clearing
    // the map drops their callbacks as well, and the game gets no OnTrainDeparted from them.
    CleanUp();
    // Leaving: the trains still departing go too, and the guide with the board.
    for (auto& [serial, view] : trains)
        DestroyTrainView(view);
    trains.clear();
    if (auto* guide = FindModePanel<ZombieCaptureTutorialSupPanel>(); guide && guide->IsVisible()) guide->Hide();
}

void ZombieCaptureController::ShowGuideOnFirstLevel() {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (!tutorial || tutorial->isCompleteZombieLab) return;
    auto* guide = FindModePanel<ZombieCaptureTutorialSupPanel>();
    if (!guide || guide->alreadyShow) return;
    std::vector<Vector3> positions;
    for (const ZC_ZombieModel& z : game.Board().Zombies())
        positions.push_back(TilePosition(z.tile.row, z.tile.col));
    guide->SetInfosAndShow(std::move(positions));
}

// ---- the level ----

void ZombieCaptureController::StartBattle() {
    const ZombieCaptureData* data = Data();
    ZombieCaptureProfile* profile = Profile();
    if (!data || !profile) {
        Log::Error("ZombieCaptureController: no Zombie Capture table or profile; back to the normal level");
        GotoNormalMode();
        return;
    }
    // The order matters from here on. TilePosition needs the new column count, CleanUp still asks
    // the old game state which trains are leaving, and the views and the guide read the board that
    // StartLevel has filled.
    currentLevelData = data->GetZombieCaptureLevelData(profile->currentLevel);
    CleanUp();
    game.StartLevel(currentLevelData);
    BuildBoardView();
    ShowGuideOnFirstLevel();
    UpdateUI();
    if (auto* panel = FindModePanel<ZombieCaptureInGamePanel>()) panel->SetInfo();
    TrackingManager::TrackEvent("play_zombie_capture_level", "level", std::to_string(profile->currentLevel));
}

void ZombieCaptureController::CleanUp() {
    // Drops the waiting callbacks along with the walks, so that no walk from the old level reports
    // its arrival to the next one.
    walks.clear();
    pendingArrivals.clear();
    for (ZC_Tile* tile : grid)
        if (tile) Destroy(tile->gameObject());
    grid.clear();
    for (GameObject* zombie : zombieViews)
        if (zombie) Destroy(zombie);
    zombieViews.clear();
    // Trains still arriving or waiting go; a train already leaving finishes its departure.
    for (auto it = trains.begin(); it != trains.end();) {
        // A train that the game no longer knows counts as not leaving and is destroyed. Riders of
        // a leaving train have already been taken out of zombieViews, so the loop above has not
        // destroyed them.
        const ZC_TrainModel* model = game.FindTrain(it->first);
        const bool leaving = model && model->HaveAllZombiesOnTrain();
        if (leaving) {
            ++it;
            continue;
        }
        DestroyTrainView(it->second);
        it = trains.erase(it);
    }
    game.CleanUp();
}

Vector3 ZombieCaptureController::TilePosition(int row, int col) const {
    // The middle of the grid sits on the container: with 3 inner columns, column 0 lies two tiles
    // to the left, column 2 at base.x and column 4 two tiles to the right. Higher rows go toward
    // lower z, away from the line and the trains.
    const int c = currentLevelData.ColumnCount;
    const Vector3 base = containerTileZombie ? containerTileZombie->transform().position() : Vector3{};
    return Vector3{base.x - (c + 1) * TILE_SIZE / 2 + TILE_SIZE * col, base.y, base.z - TILE_SIZE * row};
}

Vector3 ZombieCaptureController::SlotPosition(int slot) const {
    const Vector3 base = containerTileQueue ? containerTileQueue->transform().position() : Vector3{};
    const float w = TILE_SIZE;
    // Centres the row of tiles: with seven tiles, slot 3 lies at base.x and slot 0 three tile
    // widths below it.
    return Vector3{base.x + w * slot - (w * maxQueueTileCount - w) / 2, base.y, base.z};
}

Vector3 ZombieCaptureController::SeatPosition(int trainSerial, int seat) const {
    auto it = trains.find(trainSerial);
    Vector3 p = it != trains.end() && it->second.object ? it->second.object->transform().position() : Vector3{};
    // Seat 1 is the middle; seats 0 and 2 lie 1.4 to either side. The point is where the train
    // stands now and does not follow it later. Without a view it counts from the origin.
    p.x += (seat - 1) * 1.4f;
    return p;
}

void ZombieCaptureController::GenerateWaitingQueue() {
    Scene& scene = SceneManager::ActiveScene();
    auto container = [&](GameObject*& slot, const char* name, Vector3 at) {
        if (!slot) slot = scene.CreateGameObject(name);
        slot->transform().SetPosition(at);
    };
    container(containerTileZombie, "ZC_TileZombie", {0, 0, -2.0f});
    container(containerTileQueue, "ZC_TileQueue", {0, 0, 0.5f});
    container(containerTrain, "ZC_Train", {0, 0, 2.5f});
    for (ZC_QueueTile* tile : queueTiles)
        if (tile) Destroy(tile->gameObject());
    queueTiles.clear();
    const ZombieCaptureProfile* profile = Profile();
    for (int i = 0; i < maxQueueTileCount; ++i) {
        GameObject* go = scene.CreateGameObject("Slot" + std::to_string(i), &containerTileQueue->transform());
        go->transform().SetPosition(SlotPosition(i));
        ShapeVisual::Add(*go, VisualShape::Rectangle, Color(0.35f, 0.35f, 0.4f, 1), {1.0f, 1.0f});
        go->AddComponent<BoxCollider>();
        go->AddComponent<ClickableObject>();
        GameObject* icon = scene.CreateGameObject("AdsIcon", &go->transform());
        ShapeVisual::Add(*icon, VisualShape::Circle, Color(0.95f, 0.6f, 0.15f, 1), {0.5f, 0.5f});
        auto* tile = go->AddComponent<ZC_QueueTile>();
        tile->controller = this;
        tile->iconUnlockByAds = icon;
        tile->Init(i, profile && profile->IsQueueSlotUnlocked(i));
        queueTiles.push_back(tile);
    }
}

void ZombieCaptureController::BuildBoardView() {
    Scene& scene = SceneManager::ActiveScene();
    if (!containerTileZombie) containerTileZombie = scene.CreateGameObject("ZC_TileZombie");
    const ZombieCaptureBoard& board = game.Board();
    grid.assign(static_cast<size_t>(board.Rows() * board.Columns()), nullptr);
    for (int r = 0; r < board.Rows(); ++r) {
        for (int c = 0; c < board.Columns(); ++c) {
            if (!board.HasTile(r, c)) continue;
            GameObject* go = scene.CreateGameObject("Tile_" + std::to_string(r) + "_" + std::to_string(c),
                                                    &containerTileZombie->transform());
            go->transform().SetPosition(TilePosition(r, c));
            ShapeVisual::Add(*go, VisualShape::Rectangle, Color(0.55f, 0.5f, 0.42f, 1), {1.1f, 1.1f},
                             world_layer::GROUND);
            go->AddComponent<BoxCollider>();
            go->AddComponent<ClickableObject>();
            auto* tile = go->AddComponent<ZC_Tile>();
            tile->GridPos_ = {r, c};
            tile->controller = this;
            grid[static_cast<size_t>(r * board.Columns() + c)] = tile;
        }
    }
    const ZombieCaptureData* data = Data();
    for (const ZC_ZombieModel& z : board.Zombies()) {
        GameObject* go = scene.CreateGameObject("Zombie" + std::to_string(z.id), &containerTileZombie->transform());
        go->transform().SetPosition(TilePosition(z.tile.row, z.tile.col) + offsetZombiePosition);
        ShapeVisual::Add(*go, VisualShape::Circle, data ? data->GetZombieMaterial(z.colorId) : Color::white(),
                         {0.8f, 0.8f});
        // The position in this list must equal the zombie's id. That holds because ids count from
        // 0 in the board's order and CleanUp has emptied the list.
        zombieViews.push_back(go);
    }
}

ZC_Tile* ZombieCaptureController::TileAt(int row, int col) const {
    const ZombieCaptureBoard& board = game.Board();
    if (board.IsGridPosOutOfBounds(row, col) || grid.empty()) return nullptr;
    return grid[static_cast<size_t>(row * board.Columns() + col)];
}

void ZombieCaptureController::OnTileClicked(ZC_Tile& tile) {
    if (!IsPlaying()) return;
    const int row = tile.GridPos_.row;
    const int col = tile.GridPos_.col;
    // The game has taken its decision when this returns; what follows is the figure's walk along
    // cachePath. A refused or blocked tap leaves before the move event is raised.
    const ZombieCaptureGame::Tap tap = game.TryMovingZombieFromTile(row, col, cachePath);
    switch (tap.result) {
        case ZombieCaptureGame::TapResult::NoZombie:
        case ZombieCaptureGame::TapResult::Refused:
            return;
        case ZombieCaptureGame::TapResult::NoPath:
            PlayFeedbackNoPathFound(tap.zombie, row, col);
            return;
        default:
            break;
    }
    std::vector<Vector3> points;
    for (const GridPos& p : cachePath)
        points.push_back(TilePosition(p.row, p.col) + offsetZombiePosition);
    const int zombie = tap.zombie;
    if (tap.result == ZombieCaptureGame::TapResult::ToTrain) {
        points.push_back(SeatPosition(tap.train, tap.seat));
        const int train = tap.train;
        StartWalk(zombie, std::move(points), [this, zombie, train] { SeatOnTrain(zombie, train); });
    } else {
        points.push_back(SlotPosition(tap.slot));
        StartWalk(zombie, std::move(points), [this, zombie] { game.OnZombieReachedLine(zombie); });
    }
    // The event is raised until the tutorial is complete, and also when there is no tutorial
    // profile; posX carries the row and posY the column.
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (tutorial && tutorial->isCompleteZombieLab) return;
    tile.moveEvent.posX = row;
    tile.moveEvent.posY = col;
    tile.moveEvent.Trigger();
}

void ZombieCaptureController::StartWalk(int zombie, std::vector<Vector3> points, std::function<void()> onArrive) {
    auto it = walks.find(zombie);
    // One such case is a zombie called to a train while still on its way to the line: its arrival
    // in the line is still reported. The report is queued for Update rather than made here,
    // because this can run inside one of the game's own callbacks.
    if (it != walks.end()) {
        // A newer walk replaces this one: the replaced walk ends now and what waited on it goes on.
        if (it->second.onArrive) pendingArrivals.push_back(std::move(it->second.onArrive));
        walks.erase(it);
    }
    walks[zombie] = Walk{std::move(points), 0, std::move(onArrive)};
}

void ZombieCaptureController::PlayFeedbackNoPathFound(int zombie, int row, int col) {
    game.Board().OccupiedNeighbours(row, col, cacheCandidateNeighbor);
    if (cacheCandidateNeighbor.empty() || zombie < 0 || zombie >= static_cast<int>(zombieViews.size())) return;
    const GridPos target =
        cacheCandidateNeighbor[static_cast<size_t>(Random::Range(0, static_cast<int>(cacheCandidateNeighbor.size())))];
    const Vector3 home = TilePosition(row, col) + offsetZombiePosition;
    const Vector3 other = TilePosition(target.row, target.col) + offsetZombiePosition;
    Vector3 towards = other - home;
    const float length = std::sqrt(towards.x * towards.x + towards.z * towards.z);
    towards = length < 0.00001f ? Vector3{} : Vector3{towards.x / length, 0, towards.z / length};
    // Stops half a unit short of the neighbour's centre, at the walker's own height: with home at
    // x = 0 and the neighbour at x = 2, the bump is at 1.5. The second point brings the zombie
    // home, and there is no callback because nothing changed in the game.
    const Vector3 bump{other.x - 0.5f * towards.x, home.y, other.z - 0.5f * towards.z};
    StartWalk(zombie, {bump, home}, nullptr);
}

void ZombieCaptureController::OnSeatWalk(int zombie, int trainSerial, int seat) {
    if (zombie < 0 || zombie >= static_cast<int>(zombieViews.size()) || !zombieViews[static_cast<size_t>(zombie)])
        return;
    // Starts from where the figure is now, not from its slot, since it may still be on its way to
    // the line.
    const Vector3 from = zombieViews[static_cast<size_t>(zombie)]->transform().position();
    StartWalk(zombie, {from, SeatPosition(trainSerial, seat)},
              [this, zombie, trainSerial] { SeatOnTrain(zombie, trainSerial); });
}

void ZombieCaptureController::OnTrainSent(int trainSerial, int colorId) {
    Scene& scene = SceneManager::ActiveScene();
    if (!containerTrain) containerTrain = scene.CreateGameObject("ZC_Train");
    GameObject* go = scene.CreateGameObject("Train" + std::to_string(trainSerial), &containerTrain->transform());
    const Vector3 base = containerTrain->transform().position();
    go->transform().SetPosition({base.x + TRAIN_START_X, base.y, base.z});
    const ZombieCaptureData* data = Data();
    ShapeVisual::Add(*go, VisualShape::Rectangle, data ? data->GetZombieMaterial(colorId) : Color::white(),
                     {4.4f, 1.2f});
    TrainView view;
    view.object = go;
    view.fromX = base.x + TRAIN_START_X;
    view.toX = base.x;
    // The value serves as the length of the trip in seconds, not as a speed: 2 means two seconds
    // whatever the distance. The lower bound of 1 keeps Update from dividing by zero.
    view.duration = static_cast<float>(std::max(trainMovementSpeed, 1));
    view.moving = true;
    view.onArrive = [this, trainSerial] { game.OnTrainArrived(trainSerial); };
    trains[trainSerial] = std::move(view);
}

void ZombieCaptureController::OnTrainLeaving(int trainSerial) {
    auto it = trains.find(trainSerial);
    if (it == trains.end()) {
        // There is no view to drive away, so the departure is reported at once; otherwise the game
        // would not be told of it.
        game.OnTrainDeparted(trainSerial);
        return;
    }
    TrainView& view = it->second;
    const Vector3 base = containerTrain ? containerTrain->transform().position() : Vector3{};
    view.fromX = view.object ? view.object->transform().position().x : base.x;
    view.toX = base.x + TRAIN_END_X;
    view.elapsed = 0;
    view.moving = true;
    // Erasing the entry destroys its onArrive too. That works because Update has moved this
    // callback out of the entry before running it. The view goes before the game is told, as the
    // game's answer may change the trains.
    view.onArrive = [this, trainSerial] {
        auto t = trains.find(trainSerial);
        if (t != trains.end()) {
            DestroyTrainView(t->second);
            trains.erase(t);
        }
        game.OnTrainDeparted(trainSerial);
    };
}

void ZombieCaptureController::Update() {
    const float dt = Time::deltaTime();
    // Walks.
    std::vector<int> arrived;
    for (auto& [zombie, walk] : walks) {
        GameObject* go =
            zombie < static_cast<int>(zombieViews.size()) ? zombieViews[static_cast<size_t>(zombie)] : nullptr;
        // A missing figure counts as arrived, so that whatever waits on the walk still goes on.
        if (!go) {
            arrived.push_back(zombie);
            continue;
        }
        float budget = static_cast<float>(zombieMovementSpeed) * dt;
        Vector3 at = go->transform().position();
        // One frame can pass several points. With a budget of 1.0 and the next point 0.3 away, the
        // zombie reaches it and spends the other 0.7 toward the one after. Points that coincide
        // with the figure's position cost nothing.
        while (walk.next < walk.points.size() && budget > 0) {
            const Vector3 goal = walk.points[walk.next];
            const Vector3 d = goal - at;
            const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            if (length <= budget) {
                at = goal;
                budget -= length;
                ++walk.next;
            } else {
                at = at + d * (budget / length);
                budget = 0;
            }
        }
        go->transform().SetPosition(at);
        if (walk.next >= walk.points.size()) arrived.push_back(zombie);
    }
    for (int zombie : arrived) {
        auto it = walks.find(zombie);
        if (it == walks.end()) continue;
        std::function<void()> done = std::move(it->second.onArrive);
        walks.erase(it);
        if (done) pendingArrivals.push_back(std::move(done));
    }
    // Trains (and the zombies seated on them).
    std::vector<int> stopped;
    for (auto& [serial, view] : trains) {
        if (!view.moving || !view.object) continue;
        view.elapsed += dt;
        const float t = std::min(view.elapsed / view.duration, 1.0f);
        Vector3 p = view.object->transform().position();
        const float before = p.x;
        p.x = view.fromX + (view.toX - view.fromX) * t;
        view.object->transform().SetPosition(p);
        // Riders move by the train's own step, which keeps each at the offset it had when it sat
        // down.
        for (GameObject* rider : view.seated) {
            Vector3 zp = rider->transform().position();
            zp.x += p.x - before;
            rider->transform().SetPosition(zp);
        }
        if (t >= 1.0f) {
            view.moving = false;
            stopped.push_back(serial);
        }
    }
    for (int serial : stopped) {
        auto it = trains.find(serial);
        if (it == trains.end() || !it->second.onArrive) continue;
        std::function<void()> done = std::move(it->second.onArrive);
        // A moved-from function may still test as set, so it is emptied by hand for the check
        // above to hold. OnTrainLeaving puts a new callback here later.
        it->second.onArrive = nullptr;
        pendingArrivals.push_back(std::move(done));
    }
    std::vector<std::function<void()>> run;
    // Swapped out first, because a callback may queue another by starting a walk, and adding to
    // the list under iteration would break the loop. Callbacks queued meanwhile run on the next
    // frame.
    run.swap(pendingArrivals);
    for (auto& done : run)
        done();
}

void ZombieCaptureController::SeatOnTrain(int zombie, int trainSerial) {
    // The zombie rides with its train from now on, and goes with it.
    auto it = trains.find(trainSerial);
    if (it != trains.end() && zombie >= 0 && zombie < static_cast<int>(zombieViews.size()) &&
        zombieViews[static_cast<size_t>(zombie)]) {
        // The figure moves from zombieViews to the train, so exactly one of them destroys it.
        it->second.seated.push_back(zombieViews[static_cast<size_t>(zombie)]);
        zombieViews[static_cast<size_t>(zombie)] = nullptr;
    }
    // Told last: the game may answer by sending the train off, and the rider has to be in seated
    // by then to travel along.
    game.OnZombieMovedToTrain(zombie);
}

void ZombieCaptureController::DestroyTrainView(TrainView& view) {
    // Riders are destroyed one by one because they were created under the tile container, not
    // under the train. The map entry itself stays, and the caller erases it.
    for (GameObject* rider : view.seated)
        Destroy(rider);
    view.seated.clear();
    if (view.object) Destroy(view.object);
    view.object = nullptr;
}

void ZombieCaptureController::UnlockQueueSlot(int slotIndex) {
    // The running game opens the slot now; the profile's mask hands it to the new game at the next
    // OnModeStart.
    game.UnlockQueueSlot(slotIndex);
    if (ZombieCaptureProfile* profile = Profile()) profile->UnlockQueueSlot(slotIndex);
}

void ZombieCaptureController::WinLevel() {
    if (!IsPlaying()) return;
    ZombieCaptureProfile* profile = Profile();
    const ZombieCaptureData* data = Data();
    if (!profile || !data) return;
    const BigInteger reward = data->CalculateRewardAtLevel(profile->currentLevel, profile->TotalRewardDNAPercentage());
    if (auto* end = FindModePanel<ZombieCaptureEndGamePanel>()) {
        end->SetInfo(true, game.TotalZombieCount(), game.TotalZombieCount(), reward);
        end->Show();
    }
    if (ServiceManager* services = ServiceManager::ExistingInstance(); services && services->QuestManager) {
        services->QuestManager->AddOrSetQuestProgress(QuestType::ClearZombieCapture,
                                                      std::to_string(profile->currentLevel));
        services->QuestManager->AddOrSetQuestProgress(QuestType::ClearZombieCaptureQuantity, "1");
    }
}

void ZombieCaptureController::LoseLevel() {
    if (!IsPlaying()) return;
    if (auto* end = FindModePanel<ZombieCaptureEndGamePanel>()) {
        // Cleared zombies are the total less those left: 30 with 12 left gives 18. A lost level
        // carries a reward of 0.
        end->SetInfo(false, game.TotalZombieCount() - game.ZombieCountLeft(), game.TotalZombieCount(), BigInteger(0));
        end->Show();
    }
}

}  // namespace rh
