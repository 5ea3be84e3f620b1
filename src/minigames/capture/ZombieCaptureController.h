#pragma once
// Zombie Capture (game mode 3): the colour-matching mini-game on its own map, played with energy.
//
// The controller lives with the gameplay scene. From its start it runs the energy refill (one unit per
// refill interval of real time while below the maximum, whatever mode is played), after catching up the time
// the game was closed. Entering the mode loads its map behind the loading overlay, builds the waiting line and
// starts the saved level; the rules are ZombieCaptureGame's, this class shows them: tiles and zombies as world
// objects that take taps, the walks, the line and the prison trains. A won level opens the end screen with its
// zombie-DNA reward; claiming it spends one energy unit and plays the next level while energy lasts.
//
// LoadGameMode() is the entry of the station (and of anything else that opens the mini-game).
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "minigames/MinigameEnergyEvents.h"
#include "minigames/capture/ZombieCaptureGame.h"
#include "minigames/energy/EnergyMinigameController.h"

namespace rh {

class GameObject;
class MapData;
struct MapTemplate;
class ZombieCaptureController;
class ZombieCaptureData;
class ZombieCaptureEndGamePanel;
class ZombieCaptureInGamePanel;
class ZombieCaptureProfile;

// A board tile or line slot that takes taps.
class ZC_Tile : public Component {
public:
    GridPos GridPos_;
    ZombieCaptureController* controller = nullptr;
    MoveZombieCaptureTile moveEvent;
    virtual void OnTileClicked();

protected:
    void Start() override;
};

class ZC_QueueTile : public ZC_Tile {
public:
    int slotIndex = 0;
    GameObject* iconUnlockByAds = nullptr;
    void Init(int slotIndex, bool isUnlocked);
    void OnTileClicked() override;
};

// Zombie Capture as an energy mini-game.
struct ZombieCaptureGameMode : EnergyGameModeOf<ZombieCaptureProfile, ZombieCaptureData, ZombieCaptureEnergyChangeEvent,
                                                ZombieCaptureEnergyReplenishmentEvent, ZombieCaptureInGamePanel,
                                                ZombieCaptureEndGamePanel, GameMode::ZombieCapture, 2> {
    static constexpr const char* NAME = "Zombie Capture";
    static int& AdsWatched(Profile& profile);
    static const MapTemplate* Map(const MapData& maps);
};

class ZombieCaptureController : public EnergyMinigameController<ZombieCaptureController, ZombieCaptureGameMode> {
public:
    static constexpr float TILE_SIZE = 1.2f;
    static constexpr float TRAIN_START_X = -10.0f;
    static constexpr float TRAIN_END_X = 10.0f;
    // The object the trains drive under (the in-battle offer's box flies to it); null before the first level.
    const GameObject* ContainerTrain() const { return containerTrain; }
    // The tutorial of the first visit; it ends with the claim of the first win.
    static constexpr const char* FIRST_VISIT_TUTORIAL = "FirstTimeZombieCapture";

    int maxQueueTileCount = 7;
    int trainCapacity = 3;
    int trainMovementSpeed = 7;   // seconds of a train's arrival and of its departure
    int zombieMovementSpeed = 5;  // units per second
    Vector3 offsetZombiePosition{0, 0, 0.5f};

    void StartBattle() override;
    void ResetBattle() { CleanUp(); }
    void CleanUp();
    void WinLevel();
    void LoseLevel();
    void UnlockQueueSlot(int slotIndex);

    // A tap on a board tile.
    void OnTileClicked(ZC_Tile& tile);

    const ZombieCaptureGame& Game() const { return game; }
    // The tile object of a board cell (null when there is none); for tools and tests.
    ZC_Tile* TileAt(int row, int col) const;
    // The line slot object of that index (null outside the line or before it is built).
    ZC_QueueTile* QueueTile(int slot) const {
        return slot >= 0 && slot < static_cast<int>(queueTiles.size()) ? queueTiles[static_cast<size_t>(slot)]
                                                                       : nullptr;
    }
    // Where a line slot's zombie stands.
    Vector3 SlotPosition(int slot) const;

protected:
    void Update() override;
    void OnModeStart(ZombieCaptureProfile& profile) override;
    void OnMapLoaded() override;
    void OnBackToNormal() override;
    void ClearBoard() override;

private:
    struct Walk {
        std::vector<Vector3> points;
        size_t next = 0;
        std::function<void()> onArrive;
    };
    struct TrainView {
        GameObject* object = nullptr;
        float fromX = 0, toX = 0, elapsed = 0, duration = 1;
        bool moving = false;
        std::function<void()> onArrive;
        std::vector<GameObject*> seated;  // the zombies on board
    };

    void GenerateWaitingQueue();
    void BuildBoardView();
    // The first-time guide over the first level played before the tutorial is complete.
    void ShowGuideOnFirstLevel();
    void StartWalk(int zombie, std::vector<Vector3> points, std::function<void()> onArrive);
    void PlayFeedbackNoPathFound(int zombie, int row, int col);
    void OnSeatWalk(int zombie, int trainSerial, int seat);
    void OnTrainSent(int trainSerial, int colorId);
    void OnTrainLeaving(int trainSerial);
    Vector3 TilePosition(int row, int col) const;
    Vector3 SeatPosition(int trainSerial, int seat) const;
    void SeatOnTrain(int zombie, int trainSerial);
    void DestroyTrainView(TrainView& view);

    ZombieCaptureGame game;
    RawZombieCapture currentLevelData;
    GameObject* containerTileZombie = nullptr;
    GameObject* containerTileQueue = nullptr;
    GameObject* containerTrain = nullptr;
    std::vector<ZC_Tile*> grid;
    std::vector<ZC_QueueTile*> queueTiles;
    std::vector<GameObject*> zombieViews;
    std::map<int, Walk> walks;
    std::map<int, TrainView> trains;
    std::vector<std::function<void()>> pendingArrivals;
    std::vector<GridPos> cachePath;
    std::vector<GridPos> cacheCandidateNeighbor;
};

}  // namespace rh
