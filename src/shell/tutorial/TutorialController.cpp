/*
 * Runs one scripted tutorial at a time as a small state machine driven by Update. StartTutorial
 * copies the script, BeginStepSetup blocks the screen and waits, ShowStep looks for the step's
 * node until it can be pressed, and a delayed call then makes the step ready, freezing game time
 * if a hand is shown. Reported player actions arrive as DoingTutorialEvent, partly translated from
 * tab switches, and NextStepTutorial moves on or ends the script. Finishing, giving up and
 * abandoning all leave through Clear, which stops pending tweens before it gives the game its
 * speed back.
 */
#include "shell/MainTabs.h"
#include "shell/tutorial/TutorialController.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "battle/BattleEvents.h"
#include "battle/GameSpeedManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/TabsUI.h"
#include "framework/ui/UIPanel.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "shell/tutorial/GuideMask.h"
#include "shell/tutorial/TutorialScreen.h"

namespace rh {

namespace {

// Set in Awake and cleared in OnDestroy, so Instance() returns null outside that span.
TutorialController* g_instance = nullptr;

constexpr const char* SHOP_TABS = "Shop";
constexpr const char* CHIP_SOCKET_TABS = "ChipSocketTab";
// The equipment screen's weapon tab bar.
constexpr const char* WEAPON_TABS = "WeaponGroup";  // the equipment screen's tab bar

// The tutorials whose start brings the player back to the battle view. The Boss Hunt guide is among them like
// the other two that begin at the side-mode tab: started while that tab is already open, its first step would
// wait for a tab switch that pressing the open tab never makes, with the game held.
constexpr std::array<const char*, 9> BACK_TO_BATTLE = {"StartBuy",   "StartMerge",      "UseBoosterCountDown",
                                                       "SummonPet",  "SummonWeapon",    "FirstTimeSurvivalIsland",
                                                       "Expedition", "FirstTimeRescue", "BossHunt"};

// Ties a tutorial's name to the profile member that records its completion. A name without an
// entry can still run, but its end sets no flag.
struct FlagOfTutorial {
    const char* tutorial;
    bool TutorialProfile::*flag;
};
constexpr std::array<FlagOfTutorial, 18> FLAGS = {{
    {"StartBuy", &TutorialProfile::isCompleteBuy},
    {"StartMerge", &TutorialProfile::isCompleteBuyAndMerge},
    {"UseBoosterCountDown", &TutorialProfile::isCompleteUseBooster},
    {"UseSummonBossFirstTime", &TutorialProfile::isCompleteClickFightBoss},
    {"BossHunt", &TutorialProfile::isCompleteBossHunt},
    {"SummonPet", &TutorialProfile::isCompleteSummonPet},
    {"EquipPet", &TutorialProfile::isCompleteEquipPet},
    {"SummonWeapon", &TutorialProfile::isCompleteSummonWeapon},
    {"FirstTimeZombieCapture", &TutorialProfile::isCompleteZombieCapture},
    {"FirstTimeZombieLabUpgrade", &TutorialProfile::isCompleteZombieLab},
    {"FirstTimeSurvivalIsland", &TutorialProfile::isCompleteSurvivalCamp},
    {"Expedition", &TutorialProfile::isCompleteExpedition},
    {"FirstTimeChooseCoreOption", &TutorialProfile::isCompleteChooseCoreOption},
    {"TrainCore", &TutorialProfile::isCompleteTrainCore},
    {"FirstTimeRescue", &TutorialProfile::isCompleteRescue},
    {"FirstTimeUpgradeTrainHead", &TutorialProfile::isCompleteUpgradeTrainHead},
    {"FirstTimeNanoTrain", &TutorialProfile::isCompleteTrainEscape},
    {"FirstTimeChipSocket", &TutorialProfile::isCompleteChipSocket},
}};

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// The speed to return to after a freeze. It is read at that moment, so a player at speed 2 goes
// back to 2; without the service it is 1.
float GameSpeed() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services && services->GameSpeedManager ? services->GameSpeedManager->gameSpeed : 1.0f;
}

TabsUI* TabsNamed(const char* name) {
    for (TabsUI* tabs : SceneManager::FindObjectsOfType<TabsUI>(true)) {
        if (tabs->tabName == name) return tabs;
    }
    return nullptr;
}

// A missing bar or an index past its last tab is ignored, so callers can pass the result of
// TabsNamed unchecked. Negative indexes are not filtered.
void SwitchTab(TabsUI* tabs, int index) {
    if (tabs && index < static_cast<int>(tabs->Tabs().size())) tabs->OnTabButtonClicked(index);
}

// The hand picture's press motion: a slide of its anchored position and a turn about its z axis.
auto MoveHandPicture(RectTransform* picture, Vector2 to, float seconds) {
    return Tween::To([picture] { return picture->anchoredPosition; },
                     [picture](Vector2 p) { picture->anchoredPosition = p; }, to, seconds);
}

auto TurnHandPicture(Transform* t, float degrees, float seconds) {
    return Tween::To([t] { return t->localEulerAngles().z; }, [t](float z) { t->SetLocalEulerAngles({0, 0, z}); },
                     degrees, seconds);
}

// The hand picture's press from its rest pose, added from the start of `s`: down, a small lift, down again and
// back to rest, turning as a finger does.
Sequence AppendPressMotion(Sequence s, RectTransform* picture) {
    // Four moves of 0.2 s make 0.8 s in all. The turns are inserted at fixed times beside them: to
    // 15 degrees during the first move, and back to 35 from 0.6 s, during the last. The end pose
    // equals the start pose, so a restarting loop shows no jump.
    Transform* t = &picture->transform();
    picture->anchoredPosition = {75, -85};
    t->SetLocalEulerAngles({0, 0, 35});
    return s.Append(MoveHandPicture(picture, {0, 0}, 0.2f))
        .Insert(0.0f, TurnHandPicture(t, 15, 0.2f))
        .Append(MoveHandPicture(picture, {40, -45}, 0.2f))
        .Append(MoveHandPicture(picture, {0, 0}, 0.2f))
        .Append(MoveHandPicture(picture, {75, -85}, 0.2f))
        .Insert(0.6f, TurnHandPicture(t, 35, 0.2f));
}

// The hand shown at `position`.
void PlaceHand(RectTransform* hand, Vector2 position) {
    if (!hand) return;
    hand->anchoredPosition = position;
    hand->gameObject()->SetActive(true);
}

// `then` on the controller after `seconds` of real time, unless the controller has gone by then.
TweenHandle CallLater(TutorialController* controller, float seconds, void (TutorialController::*then)()) {
    // The weak reference is tested when the call fires, since the tween can outlive the
    // controller.
    Ref<TutorialController> self(controller);
    return Tween::DelayedCall(
        seconds,
        [self, then] {
            if (self) (self.Get()->*then)();
        },
        true);
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

TutorialController* TutorialController::Instance() {
    return g_instance;
}

// The result points into `profile` and is valid only as long as that object; it is null for a name
// not listed in FLAGS.
bool* TutorialController::CompletionFlag(TutorialProfile& profile, const std::string& tutorialName) {
    for (const FlagOfTutorial& f : FLAGS) {
        if (tutorialName == f.tutorial) return &(profile.*f.flag);
    }
    return nullptr;
}

void TutorialController::Awake() {
    BaseUISerialize::Awake();
    g_instance = this;
    dataTutOndoing = {};
}

void TutorialController::Start() {
    if (GuideMask* mask = guideMask.Get()) mask->Init();
    EventManager::Instance().AddListener(this, &TutorialController::NextStepTutorial);
    EventManager::Instance().AddListener(this, &TutorialController::OnTabChanged);
    EventManager::Instance().AddListener(this, &TutorialController::OnNextLevel);
}

void TutorialController::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
    // Stopping the step first kills a pending HoldGame, which could otherwise freeze the game
    // again after the release.
    StopStep();
    ReleaseGame();
    // If another controller has taken over the instance, its registration and the screen hooks are
    // left alone.
    if (g_instance == this) {
        g_instance = nullptr;
        TutorialScreen::RemoveHooks();
    }
}

void TutorialController::Show() {
    if (UIPanel* panel = uiPanel.Get()) panel->Show(true);
}

void TutorialController::Hide() {
    if (UIPanel* panel = uiPanel.Get()) panel->Hide(true);
}

// The pointer leads into dataTutOndoing, so it must not be used after Clear or after another
// script has been copied in.
const TutorialStepData* TutorialController::CurrentStep() const {
    if (!IsRunning()) return nullptr;
    if (stepTutorial < 0 || stepTutorial >= static_cast<int>(dataTutOndoing.tutorialSteps.size())) return nullptr;
    return &dataTutOndoing.tutorialSteps[stepTutorial];
}

// The path of what the player should press now. It stays empty until the step is Ready, because
// the loading block still covers the screen before that; a step with a continue button answers
// with the button instead of its node.
std::string TutorialController::PressPath() const {
    const TutorialStepData* step = CurrentStep();
    if (!step || phase_ != Phase::Ready) return {};
    if (step->showContinueBtn) {
        GameObject* button = continueTutBtn.Get();
        return button ? Ui::PathOf(button) : std::string();
    }
    return step->TutWindowRectTransform;
}

void TutorialController::StartTutorial(const std::string& tutorialName) {
    // A running tutorial is not interrupted, and the request is dropped, not queued.
    if (IsRunning()) return;
    if (tutorialName == abandoned_) {
        Log::Infof("Tutorial {}: left by the player; it comes again from the next level", tutorialName);
        return;
    }
    const auto found = std::find_if(tutorialTransformData.begin(), tutorialTransformData.end(),
                                    [&](const TutorialDatas& t) { return t.name == tutorialName; });
    if (found == tutorialTransformData.end() || found->tutorialSteps.empty()) {
        Log::Warningf("Tutorial {}: not authored; nothing shows", tutorialName);
        return;
    }
    // Screens are built with the scene; only their rows (a list's cells, a grid's slots) are made when the screen
    // opens, inside a node of that screen. A step naming a node that is missing together with the node that
    // would hold it belongs to a screen this build does not have, and the tutorial is left out rather than shown
    // in part.
    for (size_t i = 0; i < found->tutorialSteps.size(); ++i) {
        const std::string& path = found->tutorialSteps[i].TutWindowRectTransform;
        // For "A/B/C" the holder is "A/B", and finding it is enough to excuse the missing node.
        // For "A/B" the holder is just "A", which has no slash and does not count, so that node
        // must already exist. A path without any slash is its own holder and is treated the same
        // way.
        const std::string_view holder = std::string_view(path).substr(0, std::min(path.size(), path.rfind('/')));
        const bool holderFound = holder.find('/') != std::string_view::npos && Ui::Find(holder);
        if (!path.empty() && !Ui::Find(path) && !holderFound) {
            Log::Warningf("Tutorial {}: skipped, step {} names no node at {}", tutorialName, i, path);
            return;
        }
    }
    // From here the steps are read from this copy. It is filled before the tabs are switched and
    // the first step is set up, as BeginStepSetup's later stages look the step up through it.
    dataTutOndoing = *found;
    stepTutorial = 0;
    Log::Infof("Tutorial {}: started", tutorialName);
    SwitchTabsForStart(tutorialName);
    BeginStepSetup();
}

// Puts the tabs where the script expects them, so that the tab the player is told to press is not
// already open. For example, OnTabChanged reports the pet tab for EquipPet only on a switch to
// index 1, so that tutorial begins with the bar on index 0; likewise the shop bar is left on 2
// because its index 0 is what gets reported.
void TutorialController::SwitchTabsForStart(const std::string& name) {
    const bool back =
        std::any_of(BACK_TO_BATTLE.begin(), BACK_TO_BATTLE.end(), [&](const char* n) { return name == n; });
    if (back) {
        TabsUI* main = main_tabs::Bar();
        SwitchTab(main, main_tabs::BATTLE);
        SwitchTab(TabsNamed(SHOP_TABS), 2);
        if (main && !main->Contents().empty()) {
            if (BaseUI* first = main->Contents().front().Get()) {
                // The search can come back with the main bar itself, which must not be moved off
                // the battle tab again.
                if (TabsUI* inner = first->gameObject()->GetComponentInChildren<TabsUI>(true); inner && inner != main)
                    SwitchTab(inner, 1);
            }
        }
        if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->CloseOtherPanelOpened();
    }
    if (name == "SummonWeapon") SwitchTab(TabsNamed(WEAPON_TABS), 2);
    // The pet tutorial has the player open the pet tab themselves, which reports only as a switch; the pet
    // summon before it leaves the equipment screen on that tab.
    if (name == "FirstTimeRescue" || name == "EquipPet") SwitchTab(TabsNamed(WEAPON_TABS), 0);
}

void TutorialController::StopHand() {
    sequence.Kill();
    sequence = {};
}

// Kills the delayed call and both animations and forgets the node, but leaves the panel's
// visibility and the game's speed to the caller.
void TutorialController::StopStep() {
    readyCall_.Kill();
    readyCall_ = {};
    ringTween_.Kill();
    ringTween_ = {};
    StopHand();
    stepNode_ = nullptr;
    steppedAside_ = false;
    phase_ = Phase::Idle;
}

void TutorialController::BeginStepSetup() {
    // A hold or a showing still due from the step before must not land on this one.
    StopStep();
    SetShown(blockWaitTutLoading.Get(), true);
    if (RectTransform* t = target.Get()) t->gameObject()->SetActive(false);
    if (RectTransform* hand = handTutTransform.Get()) hand->gameObject()->SetActive(false);
    SetShown(groupTutDetail.Get(), false);
    SetShown(continueTutBtn.Get(), false);
    // With no target the mask dims everything and takes the touches, so nothing underneath can be
    // pressed while the step is being prepared.
    if (GuideMask* mask = guideMask.Get()) mask->Play(nullptr);
    Show();
    phase_ = Phase::Waiting;
    // Update counts this down and then starts the search for the node.
    waitLeft_ = STEP_WAIT;
}

void TutorialController::Update() {
    switch (phase_) {
        case Phase::Waiting:
            // Game time; while something else holds the game still, real time, so that the wait always ends.
            waitLeft_ -= Time::timeScale() > 0.0f ? Time::deltaTime() : Time::unscaledDeltaTime();
            if (waitLeft_ <= 0.0f) {
                // The phase changes before ShowStep runs, since ShowStep may replace it with
                // Showing or, through GiveUp, with Idle. If the node is not ready yet the phase
                // stays and the search repeats each frame.
                phase_ = Phase::FindingTarget;
                findingFor_ = 0.0f;
                ShowStep();
            }
            break;
        case Phase::FindingTarget:
            // Real time, so the search limit also runs out while the game is frozen.
            findingFor_ += Time::unscaledDeltaTime();
            ShowStep();
            break;
        case Phase::Showing:
        case Phase::Ready: {
            GameObject* node = stepNode_.Get();
            const TutorialStepData* step = CurrentStep();
            // Steps without a node, and steps that advance by the continue button, do not depend
            // on a node staying pressable.
            if (!step || step->TutWindowRectTransform.empty() || step->showContinueBtn) break;
            std::string why;
            if (NodePressable(node, why)) {
                // Only an unbroken stretch counts: one pressable frame clears the timer, so a
                // short animation or a passing cover does not end the tutorial.
                unpressableFor_ = 0.0f;
                break;
            }
            unpressableFor_ += Time::unscaledDeltaTime();
            if (unpressableFor_ >= TARGET_LOST_GRACE) GiveUp(why);
            break;
        }
        case Phase::Idle:
            break;
    }
}

// Tells whether a touch at the node's centre would reach it, and fills `why` only when the answer
// is no. ShowStep uses it before pointing at a node, and Update keeps asking while the step is on
// screen.
bool TutorialController::NodePressable(const GameObject* node, std::string& why) const {
    const TutorialStepData* step = CurrentStep();
    const std::string path = step ? step->TutWindowRectTransform : std::string();
    // A node already marked for destruction can still be reachable through its reference, but
    // counts as gone.
    if (!node || node->IsDestroyRequested()) {
        why = "no node at " + path;
        return false;
    }
    if (!Ui::IsShown(node)) {
        why = path + " is not shown";
        return false;
    }
    const RectTransform* rect = node->GetComponent<RectTransform>();
    if (!rect) {
        why = path + " has no rectangle";
        return false;
    }
    // The centre is only right once pending layout changes have been applied, for instance after a
    // screen has just opened.
    Ui::UpdateLayouts();
    const Vector2 centre = rect->CanvasCenter();
    if (!Rect(0, 0, CANVAS_WIDTH, CANVAS_HEIGHT).Contains(centre)) {
        why = path + " lies off the screen";
        return false;
    }
    // What a finger at the node's centre would reach if this panel were not there.
    const Transform* own = &transform();
    for (Graphic* hit : Ui::RaycastAll(centre)) {
        // The panel's own mask and loading block lie over the node at this point and would hide
        // every target. After them the first hit decides: the node or one of its children is a
        // success, anything else covers it.
        if (hit->transform().IsChildOf(own)) continue;
        if (hit->transform().IsChildOf(&node->transform())) return true;
        why = path + " is covered by " + Ui::PathOf(hit->gameObject());
        return false;
    }
    why = path + " takes no touches";
    return false;
}

RectTransform* TutorialController::PanelRect() const {
    return GetComponent<RectTransform>();
}

// Goes through canvas coordinates, so the node may sit under any parent. A missing node or panel
// gives the zero vector.
Vector2 TutorialController::PanelPointOf(const RectTransform* node) const {
    RectTransform* panel = PanelRect();
    if (!node || !panel) return {};
    return panel->CanvasToLocal(node->CanvasCenter());
}

// Called each frame while searching, until the node is found and pressable. Everything up to the
// change to Showing may therefore run many times, and everything after it runs once per step.
void TutorialController::ShowStep() {
    const TutorialStepData* step = CurrentStep();
    if (!step) {
        // GiveUp clears the script that `step` points into, so each use of it here is followed by
        // a return.
        GiveUp("no step to show");
        return;
    }
    GameObject* node = nullptr;
    if (!step->TutWindowRectTransform.empty()) {
        node = Ui::Find(step->TutWindowRectTransform);
        if (!node) {
            // A row its screen makes on opening may come a few frames late; past the limit there is none.
            if (step->waitForTarget) {
                StepAside();
            } else if (findingFor_ >= TARGET_WAIT_LIMIT) {
                GiveUp("no node at " + step->TutWindowRectTransform);
            }
            return;
        }
        std::string why;
        // With a continue button the node is only highlighted, so it has to exist but need not be
        // pressable.
        if (!step->showContinueBtn && !NodePressable(node, why)) {
            if (step->waitForTarget) {
                StepAside();
            } else if (findingFor_ >= TARGET_WAIT_LIMIT) {
                GiveUp(why);
            }
            return;  // looked for again next frame
        }
    }
    // The panel was hidden and the block lifted while waiting; both come back before the step is
    // drawn.
    if (steppedAside_) {
        steppedAside_ = false;
        SetShown(blockWaitTutLoading.Get(), true);
        Show();
    }
    phase_ = Phase::Showing;
    // Kept for Update, which watches this node for as long as the step is showing.
    stepNode_ = node;
    unpressableFor_ = 0.0f;

    if (RectTransform* pos = tutorialDetailPos.Get()) pos->SetAnchoredPosition3D(step->tutDetailPosition);
    SetShown(continueTutBtn.Get(), step->showContinueBtn);

    // The highlight frame over the node, with a margin around it.
    RectTransform* frame = target.Get();
    RectTransform* nodeRect = node ? node->GetComponent<RectTransform>() : nullptr;
    if (frame) {
        frame->gameObject()->SetActive(nodeRect != nullptr);
        if (nodeRect) {
            // The node's rectangle is read next, and a stale layout would put the frame in the
            // wrong place.
            Ui::UpdateLayouts();
            const Rect r = nodeRect->CanvasRect();
            frame->anchorMin = frame->anchorMax = {0.5f, 0.5f};
            frame->pivot = {0.5f, 0.5f};
            frame->anchoredPosition = PanelPointOf(nodeRect);
            frame->sizeDelta = {r.width + TARGET_EXTRA_WIDTH, r.height + TARGET_EXTRA_HEIGHT};
        }
    }

    // Emptied first so that a step without a detail text does not keep the words of the step
    // before.
    if (Text* text = tutorialDetail.Get()) text->SetText("");
    if (!IsBlank(step->TutorialDetail)) {
        SetShown(groupTutDetail.Get(), true);
        if (Text* text = tutorialDetail.Get()) text->SetWordId(step->TutorialDetail);
    }

    // The hole follows the frame, not the node, so it includes the margin. The frame must be
    // placed and sized by now, because Play sets the touch area once from its current rectangle.
    // Without a node rectangle the whole screen stays dimmed.
    if (GuideMask* mask = guideMask.Get()) mask->Play(nodeRect ? frame : nullptr);

    if (step->isShowHand) {
        std::vector<Vector2> points;
        for (const std::string& path : step->listHandRectTransforms) {
            const GameObject* point = Ui::Find(path);
            const RectTransform* rect = point ? point->GetComponent<RectTransform>() : nullptr;
            if (!rect) {
                Log::Warningf("Tutorial {}: step {}: no hand point at {}; the hand points at the node",
                              dataTutOndoing.name, stepTutorial, path);
                continue;
            }
            points.push_back(PanelPointOf(rect));
        }
        // If no listed point can be resolved, the hand falls back to the node, or to the panel's
        // origin when there is no node either.
        if (points.empty()) points.push_back(nodeRect ? PanelPointOf(nodeRect) : Vector2{});
        // A swipe needs a start and an end; with fewer than two usable points it turns into a
        // press on the first.
        if (step->moveHandType == HandMoveType::Swipe && points.size() >= 2) {
            SetupHandTutorialSwipe(points[0], points[1]);
        } else {
            SetupHandTutorialClick(points[0]);
        }
        // This turns the hand's parent node, while the press motion turns the picture, so the two
        // rotations do not overwrite each other.
        if (RectTransform* hand = handTutTransform.Get()) hand->transform().SetLocalEulerAngles(step->handRotation);
    } else {
        // Without a hand the step becomes ready but the game is not frozen; only the two hand
        // setups schedule HoldGame.
        readyCall_ = CallLater(this, READY_DELAY, &TutorialController::MakeReady);
    }

    if (Image* ring = cycleTutorialImage.Get()) {
        Transform* t = &ring->transform();
        t->SetLocalScale({2, 2, 1});
        // The ring shrinks from double size to normal. The link ends the tween with the ring,
        // since the lambdas hold a bare pointer to its transform.
        ringTween_ =
            Tween::To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, Vector3{1, 1, 1}, 0.25f)
                .SetEase(Ease::OutQuart)
                .SetLink(ring->LifeToken());
    }
}

// Hides the panel so the player can use the game until the node turns up. The phase stays
// FindingTarget, so ShowStep keeps looking, and the flag limits the hiding and the log line to
// once per wait.
void TutorialController::StepAside() {
    if (steppedAside_) return;
    steppedAside_ = true;
    Log::Infof("Tutorial {}: step {} waits for {}", dataTutOndoing.name, stepTutorial,
               dataTutOndoing.tutorialSteps[stepTutorial].TutWindowRectTransform);
    SetShown(blockWaitTutLoading.Get(), false);
    Hide();
}

// Lifting the block lets touches through the mask's hole, and Ready lets PressPath answer.
void TutorialController::MakeReady() {
    SetShown(blockWaitTutLoading.Get(), false);
    phase_ = Phase::Ready;
}

void TutorialController::HoldGame() {
    // Marks the zero time scale as this controller's own, so that ReleaseGame does not lift a
    // pause it never set.
    holdsGame_ = true;
    Time::SetTimeScale(0.0f);
    MakeReady();
}

void TutorialController::ReleaseGame() {
    // If something else has already changed the time scale from zero, that value is kept.
    if (holdsGame_ && Time::timeScale() == 0.0f) Time::SetTimeScale(GameSpeed());
    holdsGame_ = false;
}

void TutorialController::SetupHandTutorialClick(Vector2 position) {
    RectTransform* picture = handTutCastAniTransform.Get();
    PlaceHand(handTutTransform.Get(), position);
    // The loops are endless, so the old one must be killed before `sequence` is overwritten, or
    // two would move the same picture.
    StopHand();
    if (picture) {
        // One round lasts 0.5 s of pause plus 0.8 s of motion. It ignores the time scale, because
        // the hand has to keep moving after HoldGame has stopped the game.
        sequence = AppendPressMotion(Tween::NewSequence(), picture)
                       .PrependInterval(0.5f)
                       .SetUpdate(true)
                       .SetLoops(-1, LoopType::Restart)
                       .SetLink(picture->LifeToken());
    }
    // Scheduled even when there is no picture to animate, so the step still becomes ready.
    readyCall_ = CallLater(this, TAP_FREEZE_DELAY, &TutorialController::HoldGame);
}

// One round is 0.75 s of pause, 0.8 s of pressing at the first point and 0.5 s of dragging to the
// second, 2.05 s in all. The callback puts the hand back at the first point on each round, because
// the drag leaves it at the second.
void TutorialController::SetupHandTutorialSwipe(Vector2 position1, Vector2 position2) {
    RectTransform* hand = handTutTransform.Get();
    RectTransform* picture = handTutCastAniTransform.Get();
    PlaceHand(hand, position1);
    StopHand();
    if (picture && hand) {
        // The press at the first point, then the drag to the second.
        Sequence press = Tween::NewSequence().AppendCallback([hand, position1] { hand->anchoredPosition = position1; });
        sequence = AppendPressMotion(press, picture)
                       .Append(Tween::To([hand] { return hand->anchoredPosition; },
                                         [hand](Vector2 p) { hand->anchoredPosition = p; }, position2, 0.5f))
                       .PrependInterval(0.75f)
                       .SetUpdate(true)
                       .SetLoops(-1, LoopType::Restart)
                       .SetLink(picture->LifeToken());
    }
    readyCall_ = CallLater(this, SWIPE_FREEZE_DELAY, &TutorialController::HoldGame);
}

// In a script of three steps, steps 0 and 1 advance only on their own event type. On step 2 the
// type is not compared, so the next report of any kind ends the tutorial; with none running,
// EndTutorial returns at once.
void TutorialController::NextStepTutorial(DoingTutorialEvent& e) {
    // Every report gives the game its speed back, also one the step does not wait for.
    if (Time::timeScale() == 0.0f) Time::SetTimeScale(GameSpeed());
    holdsGame_ = false;
    const int count = static_cast<int>(dataTutOndoing.tutorialSteps.size());
    if (IsRunning() && stepTutorial < count - 1) {
        if (e.eventType != dataTutOndoing.tutorialSteps[stepTutorial].eventForNextStep) return;
        ++stepTutorial;
        // These two are played on the battle view, so the player is brought back there before the
        // next step is set up.
        if (IsOneOf(dataTutOndoing.name, {"StartBuy", "StartMerge"})) SwitchTab(main_tabs::Bar(), main_tabs::BATTLE);
        Hide();
        BeginStepSetup();
        return;
    }
    EndTutorial();
}

// Translates a tab switch into the trigger a step may be waiting for. The running tutorial's name
// is checked as well as the tab index, so a switch that means nothing to it raises no trigger and
// does not release a frozen game.
void TutorialController::OnTabChanged(TabChangedEvent& e) {
    if (!IsRunning()) return;
    const std::string& name = dataTutOndoing.name;
    auto raise = [](EventTutorialTrigger trigger) { DoingTutorialEvent::Trigger(trigger); };
    if (e.tabName == main_tabs::BAR_NAME) {
        switch (e.current) {
            case 0:
                if (name == "EquipPet") raise(EventTutorialTrigger::OpenTabPet);
                if (name == "SummonWeapon") raise(EventTutorialTrigger::OpenTabWeapon);
                if (name == "FirstTimeUpgradeTrainHead") raise(EventTutorialTrigger::OpenTrainHeadTab);
                break;
            case 1:
                // The station tutorials, the chip-socket one included: it starts from the station tab too.
                if (IsOneOf(name, {"FirstTimeZombieCapture", "FirstTimeZombieLabUpgrade", "TrainCore",
                                   "FirstTimeNanoTrain", "FirstTimeChipSocket"}))
                    raise(EventTutorialTrigger::OpenTrainStationPanel);
                break;
            case 3:
                if (IsOneOf(name, {"BossHunt", "Expedition", "FirstTimeRescue"})) {
                    // The side-mode list scrolls to the mode's entry once that list exists.
                    raise(EventTutorialTrigger::OpenBossHunt);
                }
                break;
            case 4:
                if (IsOneOf(name, {"SummonPet", "SummonWeapon"})) raise(EventTutorialTrigger::OpenShop);
                break;
            default:
                break;
        }
    } else if (e.tabName == SHOP_TABS) {
        if (e.current == 0 && IsOneOf(name, {"SummonPet", "SummonWeapon"}))
            raise(EventTutorialTrigger::OpenSummonInShop);
    } else if (e.tabName == WEAPON_TABS) {
        if (name == "EquipPet" && e.current == 1) raise(EventTutorialTrigger::OpenSecondTabPet);
    } else if (e.tabName == CHIP_SOCKET_TABS) {
        if (name == "FirstTimeChipSocket" && e.current == 2) raise(EventTutorialTrigger::OpenTabSummonChip);
        if (name == "FirstTimeChipSocket" && e.current == 0) raise(EventTutorialTrigger::OpenTabSocketing);
    }
}

// The flag is set before Clear, which wipes the name needed to find it and lets screens re-check
// their tutorial state.
void TutorialController::EndTutorial() {
    if (!IsRunning()) return;
    Log::Infof("Tutorial {}: finished", dataTutOndoing.name);
    if (TutorialProfile* profile = GameManager::Profile<TutorialProfile>()) {
        if (bool* flag = CompletionFlag(*profile, dataTutOndoing.name)) *flag = true;
    } else {
        Log::Warningf("Tutorial {}: no tutorial profile; its end is not remembered", dataTutOndoing.name);
    }
    Clear();
}

void TutorialController::Clear() {
    // Cleared before anything else runs, so that a screen re-checking its tutorial state here (the train-head
    // screen's scroll lock) sees none running.
    dataTutOndoing = {};
    StopStep();
    // A hold still in force would leave the game still with nothing on screen to release it.
    ReleaseGame();
    Hide();
}

// No completion flag is set and the name is not remembered as abandoned, so the same tutorial may
// be started again at once.
void TutorialController::GiveUp(const std::string& why) {
    Log::Warningf("Tutorial {}: step {} skipped, the tutorial ends unfinished: {}", dataTutOndoing.name, stepTutorial,
                  why);
    Clear();
}

void TutorialController::AbandonTutorial(const std::string& tutorialName) {
    if (!IsRunning() || dataTutOndoing.name != tutorialName) return;
    Log::Infof("Tutorial {}: abandoned at step {}; it comes again from the next level", tutorialName, stepTutorial);
    Clear();
    // StartTutorial refuses this name until OnNextLevel clears it. Only one name is held, so
    // abandoning another tutorial replaces it.
    abandoned_ = tutorialName;
}

void TutorialController::OnNextLevel(NextLevelEvent&) {
    abandoned_.clear();
}

void TutorialController::OnContinueTutorialClicked() {
    // This advances the step only if TapOnScreen is the event it names, or if it is the last step.
    DoingTutorialEvent::Trigger(EventTutorialTrigger::TapOnScreen);
}

// The shared event.
DoingTutorialEvent& DoingTutorialEvent::Instance() {
    // Created on first use and never deleted, so it stays valid while other static objects are
    // being destroyed at exit.
    static DoingTutorialEvent* shared = new DoingTutorialEvent();
    return *shared;
}

// One object is reused for all reports, so a listener that needs the type later must copy it; the
// next trigger overwrites it.
void DoingTutorialEvent::Trigger(EventTutorialTrigger eventType) {
    DoingTutorialEvent& e = Instance();
    e.eventType = eventType;
    EventManager::Instance().Raise(e);
}

}  // namespace rh
