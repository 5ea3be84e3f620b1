#pragma once
// Traffic Escape (game mode 7): the rail puzzle on its own map, played with energy.
//
// The controller lives with the gameplay scene and runs the energy refill in every mode. Entering loads the
// mode's map behind the loading overlay and starts the saved level on a freshly generated board
// (TrafficEscapeBoard holds the rules; this class shows them as tappable wagons that drive along their routes).
// The level is won when the last wagon has finished driving off; the end screen then pays its chips, and a
// claim spends one energy and moves on to the next level.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/events/EventManager.h"
#include "framework/process/CountDownProcess.h"
#include "minigames/MinigameEnergyEvents.h"
#include "minigames/traffic/TrafficEscapeBoard.h"
#include "modes/IExtraModeController.h"

namespace rh {

class GameController;
class GameObject;
class TodayMidnightEvent;
class TrafficEscapeController;
class TrafficEscapeData;
class TrafficEscapeProfile;

// A wagon's world object: takes taps and forwards them to the controller.
class TE_Wagon : public Component {
public:
    int wagonIndex = -1;
    TrafficEscapeController* controller = nullptr;
    bool tappable = true;
    Vector3 originalPosition;
    void OnWagonClicked();

protected:
    void Start() override;
};

class TrafficEscapeController : public Component, public IExtraModeController, public EventListenerOwner {
public:
    static constexpr int MAX_GENERATION_TRIES = 10;
    static constexpr int PATH_SAMPLES_PER_SEGMENT = 10;
    int wagonMovementSpeed = 7;
    GameController* gameController = nullptr;
    UnscaleCountDownProcess energyReplenishmentProcess;
    TrafficEscapeEnergyReplenishmentEvent energyReplenishmentEvent;

    static TrafficEscapeController* Current();
    // Enters the mode from the normal battle when there is energy; without energy opens the extra-energy
    // pop-up. False when the mode did not start.
    static bool LoadGameMode();

    // IExtraModeController.
    Coroutine InitBattle(int level) override;
    void GotoNormalMode() override;
    int GetKeyCount() override;
    int GetMaxKey() override;
    bool HasKey() override;
    void AddAdsKey() override;
    bool UseKey() override;
    int GetAdsMax() override;
    int GetAdsWatchedCount() override;
    int GetCurrentLevel() override;

    void StartBattle();
    void ResetBattle();
    void FinishBattle(bool isWin);
    void TryStartLevel();
    // A tap on a wagon: true when it drives off.
    bool TryMovingWagon(int wagonIndex);

    double CurrentReplenishmentTimeInSecond() const;
    void StartEnergyReplenishmentProcess(int startNumber, int endNumber);
    void UpdateUI();

    bool IsPlaying() const;
    const TrafficEscapeBoard& Board() const { return board; }
    int EscapedWagonCount() const { return escapedWagonCount; }
    // The world object of a wagon (null when there is none).
    TE_Wagon* WagonView(int wagonIndex) const;
    // Whether any wagon is still moving.
    bool HasMovingWagon() const { return !movements.empty(); }
    TrafficEscapeProfile* Profile() const;
    const TrafficEscapeData* Data() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Movement {
        int wagon = -1;
        std::vector<Vector3> points;  // copied from the route when the movement starts
        size_t next = 1;
        bool withRewind = false;
        bool rewinding = false;
        std::function<void()> onHitObstacle;
        std::function<void()> onDone;
    };

    void OnEnergyChanged(TrafficEscapeEnergyChangeEvent& e);
    void OnEnergyReplenishmentUpdated(int current);
    void OnEnergyReplenishmentTerminated();
    void OnNextDay(TodayMidnightEvent& e);
    void ShowHideNecessaryUI(bool inMode);
    void BuildBoardView();
    void MovePath(int wagon, std::vector<Vector3> points, bool withRewind, std::function<void()> onHitObstacle,
                  std::function<void()> onDone);
    void OnWagonDrivenOff();
    void PlayFeedbackBeingHit(int struck, TE_Cell blow);

    TrafficEscapeBoard board;
    RawTrafficEscape currentLevelData{};
    GameObject* containerRailwayAndWagon = nullptr;
    std::vector<GameObject*> railViews;
    std::vector<TE_Wagon*> wagonViews;
    std::vector<Movement> movements;
    int escapedWagonCount = 0;
    bool started_ = false;
};

}  // namespace rh
