#pragma once
// The flying bot that carries an in-battle offer: it flies in from a random direction to the train, waits
// beside it for the offer's time with a countdown on its sign, and flies away; a tap (with a rewarded
// advertisement, except for the free train head) claims the offer and sends the reward box to the train.
//
// One per gameplay scene, held by the battle controller. Built by BuildInBattleBoosterOfferBot.
#include <string>
#include <vector>

#include "battle/BoostersBaseData.h"
#include "engine/core/Math.h"
#include "framework/input/ClickableObject.h"
#include "framework/process/CountDownProcess.h"

namespace rh {

class GameController;
class GameObject;
class InBattleBoosterManager;
class InGameBoosterOfferInfo;
class Scene;
class ShapeVisual;
class TextVisual;
class Transform;

enum class BoosterOfferBotState : uint8_t { StandBy = 0, MoveIn = 1, Showing = 2, MoveOut = 3 };

class InBattleBoosterOfferBot : public ClickableObject {
public:
    static constexpr float ARRIVE_DISTANCE = 0.5f;

    // Authored.
    TextVisual* rewardTxt = nullptr;
    TextVisual* countDownTxt = nullptr;
    ShapeVisual* rewardMeshRender = nullptr;  // the box; its colour stands for the offer's material
    ShapeVisual* icon = nullptr;
    GameObject* adsIcon = nullptr;
    Transform* carryBotTrans = nullptr;
    Transform* boosterInfoTrans = nullptr;
    std::vector<std::string> boosterIcons;      // by offer type number
    std::vector<Color> boosterMaterials;        // by offer type number
    std::vector<GameObject*> boosterParticles;  // by offer type number; entries may be null
    float rotateSpeed = 10.0f;                  // radians per second
    float moveSpeed = 10.0f;
    float trainDistance = 30.0f;
    Vector3 zombieModeOffset;
    Vector3 survivalCampOffset;
    Vector3 rewardBoxOffset{0, 1.5f, 0};
    GameObject* rewardBoxGo = nullptr;
    float idleAnimOffsetY = 0.25f;
    float idleAnimSpeed = 3.0f;
    float boxMoveToTrainTime = 0.5f;
    GameObject* containerOtherPrize = nullptr;
    Vector3 boxEndScale{4, 4, 4};
    // Where the bot finds the battle and the offers; the scene's controller and the service manager's
    // manager when empty.
    GameController* controller = nullptr;
    InBattleBoosterManager* manager = nullptr;

    // Run time.
    BoosterOfferBotState state = BoosterOfferBotState::StandBy;
    CountDownProcessPause durationCountDown;
    Vector3 moveOutDestination;
    Vector3 moveDirection;
    bool isBoxMoveToTrain = false;
    float boxMoveTimer = 0.0f;
    Vector3 boxStartPos;
    Vector3 boxStartScale{1, 1, 1};
    InGameBoosterType curBoosterType = InGameBoosterType::None;

    void SetVisible(bool visible);
    bool IsVisible() const;
    void ShowOffer(InGameBoosterOfferInfo& offer);
    void OnClick(const Finger& finger) override;
    void ClaimBooster();
    void BoxMoveToTrain();
    void ForceMoveOut();
    Vector3 GetPositionInMap() const;
    Vector3 GetTrainHeadPos() const;
    // A claim waits for its advertisement: further taps are ignored meanwhile.
    bool IsClaimPending() const { return claimPending_; }

    void OnTickableUpdated(float dt) override;

    // The bot, its box, sign and prize container, on `scene`, registered with the battle controller.
    static InBattleBoosterOfferBot* Build(Scene& scene, GameController* controller);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    InBattleBoosterManager* Manager() const;
    GameController* Controller() const;
    void OnCountDownSecond(int value);
    void OnCountDownEnd();
    // The waiting ends at once and the bot leaves as when its time runs out.
    void EndWaiting();
    void StartMoveOut();
    Vector3 RandomGroundDirection() const;
    void TurnTowards(Transform* tf, float dt);

    float rewardTxtInitialX_ = 0.0f;
    bool claimPending_ = false;
    bool visible_ = false;
};

// Builds the battle's offer bot on the gameplay scene, for the controller already built there.
void BuildInBattleBoosterOfferBot(Scene& scene);

}  // namespace rh
