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
#include "engine/tween/Tween.h"
#include "minigames/MinigameEnergyEvents.h"
#include "minigames/energy/EnergyMinigameController.h"
#include "minigames/traffic/TrafficEscapeBoard.h"

namespace rh {

class GameObject;
class MapData;
struct MapTemplate;
class TrafficEscapeController;
class TrafficEscapeData;
class TrafficEscapeEndGamePanel;
class TrafficEscapeInGamePanel;
class TrafficEscapeProfile;
class Transform;

// A wagon's world object: takes taps and forwards them to the controller.
// A wagon's world object: takes taps and forwards them to the controller. Its body model bobs while it
// waits; struck by another wagon from the side it tilts and rights itself.
class TE_Wagon : public Component {
public:
    static constexpr float TILT_DEGREES = 30.0f;
    static constexpr float TILT_SECONDS = 0.25f;

    int wagonIndex = -1;
    TrafficEscapeController* controller = nullptr;
    bool tappable = true;
    Vector3 originalPosition;
    // The body, bobbing and tilting under the wagon. Held weakly: at a scene's teardown the body (a child) goes
    // before the wagon is told that it is disabled.
    Ref<GameObject> modelTrain;
    Vector3 forwardAxis{0, 0, 1};     // along its rail, towards where it drives off
    void OnWagonClicked();
    // Rolls the body about the wagon's forward axis: to -30 degrees when struck on its left side, else +30,
    // and back.
    void PlayTilt(bool isHitOnLeftSide);
    bool IsTilting() const { return tilt_.IsActive(); }
    float TiltDegrees() const { return tiltDegrees_; }
    bool IsBobbing() const { return bob_.IsActive(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartBob();
    void StopFeedback();
    Vector3 originalModelTrainLocalPos{};
    TweenHandle bob_;
    TweenHandle tilt_;
    float tiltDegrees_ = 0;
    bool started_ = false;
};

// Traffic Escape as an energy mini-game.
struct TrafficEscapeGameMode : EnergyGameModeOf<TrafficEscapeProfile, TrafficEscapeData, TrafficEscapeEnergyChangeEvent,
                                                TrafficEscapeEnergyReplenishmentEvent, TrafficEscapeInGamePanel,
                                                TrafficEscapeEndGamePanel, GameMode::TrafficEscape, 1> {
    static constexpr const char* NAME = "Traffic Escape";
    static int& AdsWatched(Profile& profile);
    static const MapTemplate* Map(const MapData& maps);
};

class TrafficEscapeController : public EnergyMinigameController<TrafficEscapeController, TrafficEscapeGameMode> {
public:
    static constexpr int MAX_GENERATION_TRIES = 10;
    static constexpr int PATH_SAMPLES_PER_SEGMENT = 10;
    int wagonMovementSpeed = 7;

    bool UseKey() override;
    void StartBattle() override;
    void ResetBattle();
    void FinishBattle(bool isWin);
    // A tap on a wagon: true when it drives off.
    bool TryMovingWagon(int wagonIndex);

    const TrafficEscapeBoard& Board() const { return board; }
    int EscapedWagonCount() const { return escapedWagonCount; }
    // The world object of a wagon (null when there is none).
    TE_Wagon* WagonView(int wagonIndex) const;
    // Whether any wagon is still moving.
    bool HasMovingWagon() const { return !movements.empty(); }

protected:
    void Update() override;
    void OnMapLoaded() override { StartBattle(); }
    void ClearBoard() override { ResetBattle(); }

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

    void BuildBoardView();
    void MovePath(int wagon, std::vector<Vector3> points, bool withRewind, std::function<void()> onHitObstacle,
                  std::function<void()> onDone);
    void OnWagonDrivenOff();
    void PlayFeedbackBeingHit(int struck, TE_Cell blow);
    // The flash where the tapped wagon bumps into the other: ahead of it, one unit up, three times the size.
    void ShowBumpEffect(int wagon, TE_Cell blow);

    TrafficEscapeBoard board;
    RawTrafficEscape currentLevelData{};
    GameObject* containerRailwayAndWagon = nullptr;
    std::vector<GameObject*> railViews;
    std::vector<TE_Wagon*> wagonViews;
    std::vector<Movement> movements;
    int escapedWagonCount = 0;
};

}  // namespace rh
