/*
 * Carries one offer at a time to the train and away again. ShowOffer dresses the bot and puts it
 * at a distance; OnTickableUpdated then flies it in, holds it there while the countdown runs,
 * flies it out and reports to the manager with FinishOffer. A tap claims the reward through the
 * manager, at once for a free head and after a rewarded video for the rest, and sends the reward
 * box on its own flight to the train while the bot leaves. A claim, a timeout and ForceMoveOut all
 * end in the same MoveOut state. Build creates the object with its parts and enters it in the
 * battle controller.
 */
#include "battle/InBattleBoosterOfferBot.h"

#include <cctype>
#include <cmath>

#include "battle/GameController.h"
#include "battle/InBattleBoosterManager.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/WorldVisual.h"
#include "engine/world/Collider.h"
#include "framework/input/InputManager.h"
#include "framework/process/ProcessManager.h"
#include "framework/time/TimeUtils.h"
#include "minigames/camp/Island.h"
#include "minigames/camp/SurvivalCampController.h"
#include "minigames/capture/ZombieCaptureController.h"
#include "minigames/traffic/TrafficEscapeController.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/ItemType.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

constexpr int GOLD_PARTICLES = 20;
// A vector shorter than this counts as having no direction, which avoids dividing by a length near
// zero.
constexpr float DIRECTION_EPSILON = 0.00001f;
constexpr float BATTLE_TAP_DISTANCE = 500.0f;

ProcessManager* Processes() {
    GameManager* gm = GameManager::ExistingInstance();
    return gm ? &gm->processManager : nullptr;
}

// Drops the height, so the parts turn about the vertical axis and do not tilt.
Vector3 Ground(Vector3 v) {
    return {v.x, 0, v.z};
}

std::string LowerName(InGameBoosterType type) {
    std::string name(EnumToString(type));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

void InBattleBoosterOfferBot::Awake() {
    ClickableObject::Awake();
    if (rewardBoxGo) boxStartScale = rewardBoxGo->transform().localScale();
    if (rewardTxt) rewardTxtInitialX_ = rewardTxt->transform().localPosition().x;
    state = BoosterOfferBotState::StandBy;
    // Both callbacks are registered under this object, so OnDestroy can remove them together.
    durationCountDown.TimeUpdateCallback.Add(this, [this](int value) { OnCountDownSecond(value); });
    durationCountDown.TerminateCallback.Add(this, [this] { OnCountDownEnd(); });
    SetVisible(false);
}

void InBattleBoosterOfferBot::OnDestroy() {
    // The countdown is stopped first, so it cannot call into an object that is going away.
    durationCountDown.Cancel();
    durationCountDown.TimeUpdateCallback.RemoveAll(this);
    durationCountDown.TerminateCallback.RemoveAll(this);
    // Cleared only while it still points here; a newer bot that has taken the place stays
    // registered.
    if (GameController* battle = Controller(); battle && battle->inBattleBoosterOfferBot == this)
        battle->inBattleBoosterOfferBot = nullptr;
}

InBattleBoosterManager* InBattleBoosterOfferBot::Manager() const {
    // A manager set on the bot wins over the one of the service manager.
    if (manager) return manager;
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->InBattleBoosterManager.get() : nullptr;
}

GameController* InBattleBoosterOfferBot::Controller() const {
    return controller ? controller : GameController::ExistingInstance();
}

// Switches the parts and the tap collider, not the root object. Showing turns on the box for every
// type of offer; ShowOffer then hides what does not suit the current one.
void InBattleBoosterOfferBot::SetVisible(bool visible) {
    for (GameObject* part : {carryBotTrans ? carryBotTrans->gameObject() : nullptr, rewardBoxGo,
                             boosterInfoTrans ? boosterInfoTrans->gameObject() : nullptr}) {
        if (part) part->SetActive(visible);
    }
    // The prize of a free train head is shown by its offer only.
    if (!visible && containerOtherPrize) containerOtherPrize->SetActive(false);
    // The last claim may have left the box turned and at boxEndScale, so each offer starts again
    // from the authored scale.
    if (visible && rewardBoxGo) {
        rewardBoxGo->transform().SetLocalRotation(Quaternion::identity());
        rewardBoxGo->transform().SetLocalScale(boxStartScale);
    }
    // A hidden bot takes no taps.
    if (auto* collider = GetComponent<SphereCollider>()) collider->SetEnabled(visible);
    visible_ = visible;
}

bool InBattleBoosterOfferBot::IsVisible() const {
    return visible_;
}

void InBattleBoosterOfferBot::ShowOffer(InGameBoosterOfferInfo& offer) {
    SetVisible(true);
    SetInteractable(true);
    claimPending_ = false;
    isBoxMoveToTrain = false;
    curBoosterType = offer.boosterType;
    // The enum value is the index into boosterIcons, boosterMaterials and boosterParticles, so the
    // three lists must follow the order of InGameBoosterType. A value past the end of a list is
    // skipped: no icon, no particles, and the box keeps its colour.
    const size_t index = static_cast<size_t>(offer.boosterType);
    const bool hasIcon = index < boosterIcons.size() && !boosterIcons[index].empty();
    if (icon) icon->sprite = hasIcon ? boosterIcons[index] : std::string();
    if (rewardMeshRender && index < boosterMaterials.size()) rewardMeshRender->color = boosterMaterials[index];
    for (size_t i = 0; i < boosterParticles.size(); ++i) {
        if (boosterParticles[i]) boosterParticles[i]->SetActive(i == index);
    }
    if (rewardTxt) {
        Vector3 p = rewardTxt->transform().localPosition();
        // Without an icon beside it the text moves to x = 0.
        p.x = hasIcon ? rewardTxtInitialX_ : 0.0f;
        rewardTxt->transform().SetLocalPosition(p);
        rewardTxt->text = offer.GetRewardTxt();
    }
    if (countDownTxt) {
        countDownTxt->text = TimeUtils::FormatTime(offer.data.durationInSec);
        countDownTxt->gameObject()->SetActive(false);
    }
    // Starts trainDistance away from its place, in a random direction on the ground.
    transform().SetPosition(GetPositionInMap() + RandomGroundDirection() * trainDistance);
    durationCountDown.Cancel();
    // Only set up here. MoveIn launches the countdown on arrival, so the flight in does not use up
    // the offer's time, and the countdown text stays hidden until then.
    durationCountDown.SetInfo(offer.data.durationInSec, 0);
    state = BoosterOfferBotState::MoveIn;
    const bool freeHead = offer.boosterType == InGameBoosterType::FreeTrainHead;
    // Must follow SetVisible, which has just switched the box on. A free head shows its own prize
    // in place of the box, and no advertisement icon because no video is asked for.
    if (rewardBoxGo) rewardBoxGo->SetActive(!freeHead);
    if (adsIcon) adsIcon->SetActive(!freeHead);
    if (containerOtherPrize) containerOtherPrize->SetActive(freeHead);
}

void InBattleBoosterOfferBot::OnClick(const Finger& finger) {
    ClickableObject::OnClick(finger);
    Log::Info("Booster Offer Clicked");
    // Covers a tap after the claim, a second tap while a video is pending, and a bot that carries
    // nothing.
    if (!interactable || claimPending_ || curBoosterType == InGameBoosterType::None) return;
    if (curBoosterType == InGameBoosterType::FreeTrainHead) {
        ClaimBooster();
        return;
    }
    // Set before the request, so a callback that runs before ShowRewardedVideo returns can still
    // clear it.
    claimPending_ = true;
    Ref<InBattleBoosterOfferBot> self(this);
    // Copied because the bot may carry another offer, or none, by the time the video ends.
    const InGameBoosterType type = curBoosterType;
    const bool shown = AdRequests::ShowRewardedVideo(
        [self, type] {
            if (!self) return;
            self->claimPending_ = false;
            // The reward is the offer that was tapped, even when the bot has left meanwhile.
            if (self->curBoosterType == type && self->interactable) {
                self->ClaimBooster();
            } else if (InBattleBoosterManager* m = self->Manager()) {
                // The bot's own ClaimBooster would end the stay of whatever it carries now, so
                // here only the reward is given and the completion tracked, without the flight of
                // the box.
                m->ClaimBooster(type);
                AdRequests::TrackRewardComplete(InBattleBoosterManager::REWARD_PLACEMENT + LowerName(type));
            }
        },
        [self] {
            if (self) self->claimPending_ = false;
        },
        InBattleBoosterManager::REWARD_PLACEMENT + LowerName(type));
    // No video was started, so the next tap may try again.
    if (!shown) claimPending_ = false;
}

void InBattleBoosterOfferBot::ClaimBooster() {
    const InGameBoosterType type = curBoosterType;
    // Switched off before anything is paid, so a further tap cannot claim the same offer twice.
    SetInteractable(false);
    if (InBattleBoosterManager* m = Manager()) m->ClaimBooster(type);
    const size_t index = static_cast<size_t>(type);
    if (index < boosterParticles.size() && boosterParticles[index]) boosterParticles[index]->SetActive(false);
    AdRequests::TrackRewardComplete(InBattleBoosterManager::REWARD_PLACEMENT + LowerName(type));
    if (boosterInfoTrans) boosterInfoTrans->gameObject()->SetActive(false);
    // Changes only the bot's state. The bot's flight out and the box's flight to the train then
    // run side by side in the following ticks.
    EndWaiting();
    BoxMoveToTrain();
}

void InBattleBoosterOfferBot::BoxMoveToTrain() {
    if (!rewardBoxGo) return;
    isBoxMoveToTrain = true;
    boxMoveTimer = 0.0f;
    // Kept in world space, because the box is a child of the bot and the bot flies off in the
    // meantime.
    boxStartPos = rewardBoxGo->transform().position();
}

void InBattleBoosterOfferBot::ForceMoveOut() {
    if (state == BoosterOfferBotState::MoveIn || state == BoosterOfferBotState::Showing) EndWaiting();
}

void InBattleBoosterOfferBot::EndWaiting() {
    // A second call does nothing. Giving the attack booster can already send the bot away through
    // ForceMoveOut before ClaimBooster gets here, and a repeat would draw a new destination in
    // mid-flight.
    if (state != BoosterOfferBotState::MoveIn && state != BoosterOfferBotState::Showing) return;
    durationCountDown.Cancel();
    OnCountDownEnd();
}

void InBattleBoosterOfferBot::OnCountDownSecond(int value) {
    if (value >= 0 && countDownTxt) countDownTxt->text = TimeUtils::FormatTime(value);
}

// Reached when the countdown runs out, and from EndWaiting, which cancels the countdown and then
// calls this by hand.
void InBattleBoosterOfferBot::OnCountDownEnd() {
    if (countDownTxt) countDownTxt->gameObject()->SetActive(false);
    StartMoveOut();
}

void InBattleBoosterOfferBot::StartMoveOut() {
    state = BoosterOfferBotState::MoveOut;
    // Drawn once from where the bot stands, so the way out stays straight even if the train moves
    // on.
    moveOutDestination = transform().position() + RandomGroundDirection() * trainDistance;
}

Vector3 InBattleBoosterOfferBot::RandomGroundDirection() const {
    // A random point in the unit circle, made a direction.
    Vector2 p;
    // Points outside the circle are drawn again; keeping the corners of the square would favour
    // the diagonals. (0.9, 0.8) has the square sum 1.45 and is rejected, while (0.6, 0.3) with
    // 0.45 is kept and stretched to length 1.
    do {
        p = {Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    } while (p.x * p.x + p.y * p.y > 1.0f);
    const Vector3 d{p.x, 0, p.y};
    const float length = d.Magnitude();
    // A draw almost at the centre gives zero, and then the bot starts, or ends, right where it is.
    return length > DIRECTION_EPSILON ? d * (1.0f / length) : Vector3::zero();
}

// Asked again every tick, so the bot follows a train that moves. Without a controller or the
// object it looks for, the answer is the world's origin.
Vector3 InBattleBoosterOfferBot::GetPositionInMap() const {
    const GameController* battle = Controller();
    if (!battle) return Vector3::zero();
    switch (battle->gameMode) {
        case GameMode::Normal:
        case GameMode::BossHunt:
        case GameMode::RescueCitizen:
        case GameMode::Raid:
            // The train's own mark for the bot comes first; the train's position is the fallback.
            if (battle->train && battle->train->boosterPoint) return battle->train->boosterPoint->position();
            if (battle->train) return battle->train->transform().position();
            return Vector3::zero();
        case GameMode::TrafficEscape:
            // Above the board's top-left corner, outside the rails.
            if (const TrafficEscapeController* traffic = TrafficEscapeController::Current())
                return traffic->Board().CalculateWorldPositionBasedOnGridPos({-1, -1}) + Vector3{0, 2.3f, 0};
            return Vector3::zero();
        case GameMode::SurvivalCamp:
            // Over the island on screen.
            if (const auto* camp = dynamic_cast<const SurvivalCampController*>(battle->survivalCampController))
                if (const Island* island = camp->CurrentIsland())
                    return island->transform().position() + survivalCampOffset;
            return Vector3::zero();
        default:
            // The side modes' own places arrive with those modes.
            return Vector3::zero();
    }
}

// Where the box's flight ends, also read every tick. By default that is one unit above the train's
// position.
Vector3 InBattleBoosterOfferBot::GetTrainHeadPos() const {
    const GameController* battle = Controller();
    if (!battle || !battle->train) return Vector3::zero();
    switch (battle->gameMode) {
        case GameMode::ZombieCapture:
            if (const auto* capture = dynamic_cast<const ZombieCaptureController*>(battle->zombieCaptureController))
                if (const GameObject* container = capture->ContainerTrain()) return container->transform().position();
            return Vector3::zero();
        case GameMode::SurvivalCamp:
        case GameMode::Expedition:
        case GameMode::TrafficEscape:
            return Vector3::zero();
        default:
            return battle->train->transform().position() + Vector3::up();
    }
}

void InBattleBoosterOfferBot::TurnTowards(Transform* tf, float dt) {
    // Without a direction the part keeps its present rotation, as a zero vector gives LookRotation
    // nothing to look along.
    if (!tf || moveDirection.Magnitude() <= 0.0f) return;
    const Quaternion target = Quaternion::LookRotation(moveDirection);
    // rotateSpeed is in radians per second and RotateTowards takes degrees: a speed of 3 over 0.02
    // seconds is 0.06 radians, about 3.4 degrees.
    const float maxDegrees = rotateSpeed * dt * 180.0f / 3.14159265f;
    tf->SetRotation(Quaternion::RotateTowards(tf->rotation(), target, maxDegrees));
}

// The order within a tick is fixed: the bot moves by its state, then turns, and the box comes last
// because its place is worked out from the bot's new position.
void InBattleBoosterOfferBot::OnTickableUpdated(float dt) {
    const Vector3 destination = GetPositionInMap();
    Vector3 position = transform().position();
    switch (state) {
        case BoosterOfferBotState::MoveIn:
            position = Vector3::MoveTowards(position, destination, moveSpeed * dt);
            transform().SetPosition(position);
            // The state changes in the same step, so the countdown is launched once for each
            // offer.
            if (Vector3::Distance(position, destination) < ARRIVE_DISTANCE) {
                state = BoosterOfferBotState::Showing;
                if (countDownTxt) countDownTxt->gameObject()->SetActive(true);
                if (ProcessManager* pm = Processes()) {
                    pm->LaunchProcess(&durationCountDown);
                } else {
                    Log::Error("InBattleBoosterOfferBot: no process manager to count the offer's time on");
                }
            }
            break;
        case BoosterOfferBotState::Showing:
            // Covers a share of the remaining way each tick, so the bot trails its place softly: a
            // moveSpeed of 5 over 0.02 seconds closes 10%, or 0.2 of 2 units. The clamp keeps a
            // long frame from overshooting.
            position = position + (destination - position) * Mathf::Clamp01(moveSpeed * dt);
            transform().SetPosition(position);
            break;
        case BoosterOfferBotState::MoveOut:
            position = Vector3::MoveTowards(position, moveOutDestination, moveSpeed * dt);
            transform().SetPosition(position);
            if (Vector3::Distance(position, moveOutDestination) < ARRIVE_DISTANCE) {
                state = BoosterOfferBotState::StandBy;
                SetVisible(false);
                curBoosterType = InGameBoosterType::None;
                // Comes last, when the bot is hidden and in StandBy again, because it frees the
                // manager to hand over the next offer.
                if (InBattleBoosterManager* m = Manager()) m->FinishOffer();
            }
            break;
        case BoosterOfferBotState::StandBy:
            break;
    }
    // Measured to the place by the train in every state, so the bot does not turn towards
    // moveOutDestination when it leaves.
    const Vector3 toTarget = Ground(destination - position);
    const float length = toTarget.Magnitude();
    moveDirection = length < DIRECTION_EPSILON ? Vector3::zero() : toTarget * (1.0f / length);
    TurnTowards(carryBotTrans, dt);
    TurnTowards(containerOtherPrize ? &containerOtherPrize->transform() : nullptr, dt);

    if (!rewardBoxGo) return;
    Transform& box = rewardBoxGo->transform();
    if (!isBoxMoveToTrain) {
        TurnTowards(&box, dt);
        Vector3 at = position + rewardBoxOffset;
        // The swing is added to a position worked out afresh each tick, so it does not build up:
        // with an offset of 0.2 the box stays within 0.2 above and below its place.
        at.y += idleAnimOffsetY * std::sin(static_cast<float>(Time::time()) * idleAnimSpeed);
        box.SetPosition(at);
        return;
    }
    boxMoveTimer += dt;
    // A flight time of 0 or less gives t = 1, so the box arrives in one tick without a division by
    // zero. Otherwise 0.25 seconds into a flight of 0.5, t is 0.5 and the box is halfway and half
    // rescaled.
    const float t = boxMoveToTrainTime > 0.0f ? Mathf::Clamp01(boxMoveTimer / boxMoveToTrainTime) : 1.0f;
    box.SetPosition(boxStartPos + (GetTrainHeadPos() - boxStartPos) * t);
    box.SetLocalScale(boxStartScale + (boxEndScale - boxStartScale) * t);
    if (boxMoveTimer < boxMoveToTrainTime) return;
    rewardBoxGo->SetActive(false);
    isBoxMoveToTrain = false;
    const GameController* battle = Controller();
    Train* train = battle ? battle->train : nullptr;
    // Relies on curBoosterType, which is cleared when the bot finishes its way out. The box's
    // flight has to be the shorter of the two for the effect to play.
    if (curBoosterType == InGameBoosterType::Attack && train) {
        train->PlayUpgradeEffect(true);
    } else if (curBoosterType == InGameBoosterType::Gold) {
        if (train) train->PlayUpgradeEffect(false);
        if (UIMainManager* ui = UIMainManager::ExistingInstance())
            ui->CastParticleAttract(box.position(), GOLD_PARTICLES, ItemType::Gold);
    }
}

// ---- the scene object ----

InBattleBoosterOfferBot* InBattleBoosterOfferBot::Build(Scene& scene, GameController* controller) {
    GameObject* root = scene.CreateGameObject("InBattleBoosterOfferBot");
    // Added before the bot component, whose Awake already looks for it through SetVisible.
    root->AddComponent<SphereCollider>()->radius = 2.0f;

    GameObject* carry = GameObject::Create("CarryBot", &root->transform());
    ShapeVisual::Add(*carry, VisualShape::Circle, Color(0.55f, 0.6f, 0.7f, 1), {2.2f, 2.2f}, world_layer::EFFECT, true);

    GameObject* box = GameObject::Create("RewardBox", &root->transform());
    ShapeVisual* boxLook =
        ShapeVisual::Add(*box, VisualShape::Rectangle, Color(1, 0.8f, 0.2f, 1), {1.2f, 1.2f}, world_layer::EFFECT);

    GameObject* prize = GameObject::Create("OtherPrize", &root->transform());
    ShapeVisual::Add(*prize, VisualShape::Rectangle, Color(0.3f, 0.8f, 1.0f, 1), {1.8f, 1.0f}, world_layer::EFFECT);

    // Icon, texts and advertisement mark hang under this one object, so SetVisible and
    // ClaimBooster can hide them with a single switch.
    GameObject* sign = GameObject::Create("BoosterInfo", &root->transform());
    sign->transform().SetLocalPosition({0, 3.5f, 0});
    GameObject* iconGo = GameObject::Create("Icon", &sign->transform());
    iconGo->transform().SetLocalPosition({-1.2f, 0, 0});
    ShapeVisual* iconLook =
        ShapeVisual::Add(*iconGo, VisualShape::Circle, Color::white(), {0.8f, 0.8f}, world_layer::EFFECT);
    GameObject* reward = GameObject::Create("RewardText", &sign->transform());
    reward->transform().SetLocalPosition({0.6f, 0, 0});
    TextVisual* rewardText = TextVisual::Add(*reward, "", 0.9f, Color(1, 0.9f, 0.3f, 1));
    GameObject* countdown = GameObject::Create("CountDownText", &sign->transform());
    countdown->transform().SetLocalPosition({0, 0, -1.0f});
    TextVisual* countdownText = TextVisual::Add(*countdown, "", 0.7f, Color::white());
    GameObject* ads = GameObject::Create("AdsIcon", &sign->transform());
    ads->transform().SetLocalPosition({1.6f, 0, 0.6f});
    TextVisual::Add(*ads, "AD", 0.5f, Color(0.3f, 1, 0.4f, 1));

    auto* bot = root->AddComponent<InBattleBoosterOfferBot>();
    bot->carryBotTrans = &carry->transform();
    bot->rewardBoxGo = box;
    bot->rewardMeshRender = boxLook;
    bot->containerOtherPrize = prize;
    bot->boosterInfoTrans = &sign->transform();
    bot->icon = iconLook;
    bot->rewardTxt = rewardText;
    bot->countDownTxt = countdownText;
    bot->adsIcon = ads;
    bot->boosterIcons = {"", "icon_gold", "icon_attack", "icon_train_head"};
    bot->boosterMaterials = {Color::white(), Color(1, 0.8f, 0.2f, 1), Color(1, 0.35f, 0.3f, 1),
                             Color(0.3f, 0.8f, 1.0f, 1)};
    // No particles are built; ShowOffer and ClaimBooster skip null entries.
    bot->boosterParticles = {nullptr, nullptr, nullptr, nullptr};
    bot->controller = controller;
    // Beside the camp's island, clear of its buildings.
    bot->survivalCampOffset = {5.0f, 3.0f, 6.0f};
    // Awake ran before the references were set: take the authored values now.
    bot->boxStartScale = box->transform().localScale();
    bot->rewardTxtInitialX_ = reward->transform().localPosition().x;
    // The call from Awake had no parts to hide yet, so it is repeated now that they are bound.
    bot->SetVisible(false);
    if (controller) controller->inBattleBoosterOfferBot = bot;
    return bot;
}

void BuildInBattleBoosterOfferBot(Scene& scene) {
    GameController* controller = nullptr;
    // Looks at root objects only; if several carry a controller, the last one is used.
    for (GameObject* go : scene.GetRootGameObjects()) {
        if (auto* c = go->GetComponent<GameController>()) controller = c;
    }
    if (!controller) Log::Error("In-battle offers: the scene has no battle controller; the offer bot has no train");
    // Built even without a controller: the bot then asks for the running one each time it needs
    // it.
    InBattleBoosterOfferBot::Build(scene, controller);
    // The bot is tapped in the world: the scene needs the world tap handler.
    bool hasInput = false;
    for (GameObject* go : scene.GetRootGameObjects())
        hasInput = hasInput || go->GetComponent<InputManager>();
    // An input manager already in the scene is kept with its own tap distance.
    if (!hasInput) {
        auto* input = scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
        // The battle camera looks from about a hundred units away.
        input->click3DRaycastDistance = BATTLE_TAP_DISTANCE;
    }
}

}  // namespace rh
