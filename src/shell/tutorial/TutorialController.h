#pragma once
// The tutorial engine. Feature code starts a tutorial by name when its flag in TutorialProfile is still
// false, and reports what the player did as a DoingTutorialEvent; the engine moves on when the report is the
// one the current step waits for and, at the end, sets the tutorial's flag. One tutorial runs at a time.
//
// Each step: the blocker swallows touches while the step is set up (half a second of game time), then the
// highlight frame is placed over the step's node, the mask dims everything around it, the text shows, and a
// hand step taps or swipes over the node and holds the game still (time scale 0) until the next report. Any
// report gives the game its speed back.
//
// The engine never leaves the game stuck: a step whose node does not exist ends the tutorial at once, and a
// node that is not shown or cannot be pressed (hidden, covered, its panel closed) ends it after a short
// grace, each with a warning and without setting the flag, so that the feature offers it again later. A step
// authored to wait for its node instead steps aside until the node shows; its feature abandons the tutorial
// when the node can no longer come.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "shell/tutorial/TutorialData.h"

namespace rh {

class DoingTutorialEvent;
class GameObject;
class NextLevelEvent;
class GuideMask;
class Image;
class RectTransform;
class TabChangedEvent;
class TabsUI;
class Text;
class TutorialProfile;

class TutorialController : public BaseUISerialize {
public:
    // Game seconds between a step's set-up and its showing.
    static constexpr float STEP_WAIT = 0.5f;
    // Real seconds from the showing to the blocker going away on a step without the hand.
    static constexpr float READY_DELAY = 0.25f;
    // Real seconds from the showing to the hold of a tap / a swipe step.
    static constexpr float TAP_FREEZE_DELAY = 0.45f;
    static constexpr float SWIPE_FREEZE_DELAY = 0.5f;
    // The highlight frame is this much wider and higher than the node.
    static constexpr float TARGET_EXTRA_WIDTH = 15.0f;
    static constexpr float TARGET_EXTRA_HEIGHT = 25.0f;
    // Real seconds a step waits for its node to become pressable before the tutorial is given up.
    static constexpr float TARGET_WAIT_LIMIT = 5.0f;
    // Real seconds a shown step's node may be unpressable before the tutorial is given up.
    static constexpr float TARGET_LOST_GRACE = 1.0f;
    std::vector<TutorialDatas> tutorialTransformData;
    TutorialDatas dataTutOndoing;
    int stepTutorial = 0;
    Ref<GuideMask> guideMask;
    Ref<RectTransform> target;
    Ref<Image> cycleTutorialImage;
    Ref<RectTransform> handTutTransform;
    Ref<RectTransform> handTutCastAniTransform;
    Ref<Text> tutorialDetail;
    Ref<RectTransform> tutorialDetailPos;
    Ref<GameObject> groupTutDetail;
    Ref<GameObject> continueTutBtn;
    Ref<GameObject> blockWaitTutLoading;
    Sequence sequence;

    // The controller of the running game, while it exists.
    static TutorialController* Instance();

    // Starts the named tutorial; ignored while another runs. A name that was not authored is logged.
    void StartTutorial(const std::string& tutorialName);
    // The listener of DoingTutorialEvent.
    void NextStepTutorial(DoingTutorialEvent& e);
    // The listener of TabChangedEvent: some tab switches are triggers of the running tutorial.
    void OnTabChanged(TabChangedEvent& e);
    // Ends the running tutorial and sets its flag.
    void EndTutorial();
    // Ends the named tutorial, when it runs, without its flag: its feature can no longer bring what the
    // tutorial waits for (the player left it), and offers it again once the player has moved on to the next
    // normal level; until then a request to start it is declined, so that leaving is not undone at once.
    void AbandonTutorial(const std::string& tutorialName);
    // The listener of NextLevelEvent: an abandoned tutorial may come again.
    void OnNextLevel(NextLevelEvent& e);
    // The continue button: reports TapOnScreen.
    void OnContinueTutorialClicked();
    // The hand at a point of the panel (its centre is 0, 0; y up).
    void SetupHandTutorialClick(Vector2 position);
    void SetupHandTutorialSwipe(Vector2 position1, Vector2 position2);

    bool IsRunning() const { return !dataTutOndoing.name.empty(); }
    // The running tutorial's current step, or null.
    const TutorialStepData* CurrentStep() const;
    // The step is shown and waits for the player (the blocker is gone).
    bool IsStepReady() const { return phase_ == Phase::Ready; }
    // What the player presses to go on while a step is ready: the continue button, else the highlighted
    // node; empty otherwise.
    std::string PressPath() const;
    // The running hand step holds the game still.
    bool HoldsGame() const { return holdsGame_; }

    void Show() override;
    void Hide() override;

    // The flag that the end of a tutorial sets, or null for a name without one.
    static bool* CompletionFlag(TutorialProfile& profile, const std::string& tutorialName);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Phase { Idle, Waiting, FindingTarget, Showing, Ready };

    // The tutorial the player left, declined until the next normal level.
    std::string abandoned_;

    void BeginStepSetup();
    void ShowStep();
    void MakeReady();
    void HoldGame();
    void ReleaseGame();
    // Ends the running tutorial without its flag.
    void GiveUp(const std::string& why);
    // No tutorial runs any more: the step stops, the game gets its speed back and the panel hides.
    void Clear();
    void StopStep();
    void StopHand();
    // The step's node is shown and a press at its centre reaches it (this panel left aside).
    bool NodePressable(const GameObject* node, std::string& why) const;
    RectTransform* PanelRect() const;
    Vector2 PanelPointOf(const RectTransform* node) const;
    void SwitchTabsForStart(const std::string& tutorialName);
    void StepAside();

    Phase phase_ = Phase::Idle;
    float waitLeft_ = 0.0f;
    float findingFor_ = 0.0f;
    float unpressableFor_ = 0.0f;
    bool holdsGame_ = false;
    // A step waiting for its node has left the screen to the player.
    bool steppedAside_ = false;
    Ref<GameObject> stepNode_;
    TweenHandle readyCall_;
    TweenHandle ringTween_;
};

}  // namespace rh
