// The tutorial engine's rules on a small screen of two buttons: which reports move a step on, when a hand step
// holds the game and what gives it back, the tab switches that count as reports, the mask's hole and its
// touches, the flags the ends set, and the tutorials file's checks.
#include "shell/tutorial/TutorialController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventManager.h"
#include "framework/ui/TabsUI.h"
#include "shell/DoingTutorialEvent.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/tutorial/GuideMask.h"
#include "shell/tutorial/TutorialScreen.h"
#include "support/UiFixture.h"

namespace rh {
namespace {

using Trigger = EventTutorialTrigger;

// Targets are node paths that start at the canvas. A swipe step also needs the nodes its hand
// travels between, here A and B.
TutorialStepData Step(std::string target, Trigger next, bool hand = false, HandMoveType move = HandMoveType::Click) {
    TutorialStepData s;
    s.TutWindowRectTransform = std::move(target);
    s.eventForNextStep = next;
    s.isShowHand = hand;
    s.moveHandType = move;
    if (move == HandMoveType::Swipe) s.listHandRectTransforms = {"Canvas/A", "Canvas/B"};
    return s;
}

// Puts two buttons and a controller on a screen and gives the controller tutorials written here,
// which the tests then drive frame by frame.
class TutorialControllerTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        a = ImageNode("A", root, {100, 1500, 300, 120})->gameObject()->AddComponent<Button>();
        b = ImageNode("B", root, {600, 1500, 300, 120})->gameObject()->AddComponent<Button>();
        {
            LogCapture quiet;  // no tutorials file here: the test authors its own
            controller = TutorialScreen::Build(SceneManager::ActiveScene());
        }
        ASSERT_NE(controller, nullptr);
        // StartTutorial looks names up in this list, so it is filled before a test starts one.
        // "Missing" and "MissingScreen" have a good first step and a bad second one; a check of
        // the first step alone would let them run.
        controller->tutorialTransformData = {
            {"Three",
             {Step("Canvas/A", Trigger::BuyWagon), Step("Canvas/B", Trigger::MergeWagon),
              Step("Canvas/A", Trigger::ClickFightBoss)}},
            {"TapHand", {Step("Canvas/A", Trigger::BuyWagon, true), Step("Canvas/B", Trigger::MergeWagon)}},
            {"SwipeHand", {Step("Canvas/A", Trigger::DragChip, true, HandMoveType::Swipe)}},
            {"Missing", {Step("Canvas/A", Trigger::TapOnScreen), Step("Canvas/Nowhere", Trigger::TapOnScreen)}},
            {"MissingScreen", {Step("Canvas/A", Trigger::TapOnScreen), Step("Canvas/NoPanel/Row0", Trigger::BuyWagon)}},
            {"Row", {Step("Canvas/A", Trigger::BuyWagon), Step("Canvas/A/Row0", Trigger::MergeWagon)}},
        };
        Frame();
    }

    void TearDown() override {
        // The tab test registers a listener that refers to a local variable of its body, so the
        // listener must not outlive the test.
        EventManager::Instance().RemoveAllListeners(this);
        UiFixture::TearDown();
    }

    // Runs frames until the step waits for the player; false after five seconds.
    bool UntilReady() {
        // Readiness is checked before each frame, so no frame is run when the step is ready
        // already.
        for (int i = 0; i < 300 && !controller->IsStepReady(); ++i)
            Frame();
        return controller->IsStepReady();
    }

    // Seconds of frames from now until the game is held still, or -1.
    float SecondsUntilHeld(float limit) {
        // Time is counted in frames, because game time is the very thing that stops when the hold
        // begins.
        for (int i = 0; i * FRAME < limit; ++i) {
            if (Time::timeScale() == 0.0f) return static_cast<float>(i) * FRAME;
            Frame();
        }
        // Being negative, this cannot pass for a measured delay, so a hold that never comes fails
        // the caller's comparison.
        return -1.0f;
    }

    Button* a = nullptr;
    Button* b = nullptr;
    TutorialController* controller = nullptr;
};

TEST_F(TutorialControllerTest, OnlyTheAwaitedReportMovesOnAndTheLastStepEndsOnAnyReport) {
    controller->StartTutorial("Three");
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(controller->PressPath(), "Canvas/A");

    // MergeWagon is what step 1 waits for. Sent during step 0 it must neither move the tutorial on
    // nor be remembered for later.
    DoingTutorialEvent::Trigger(Trigger::MergeWagon);
    EXPECT_EQ(controller->stepTutorial, 0) << "not the report step 0 waits for";
    DoingTutorialEvent::Trigger(Trigger::BuyWagon);
    EXPECT_EQ(controller->stepTutorial, 1);
    EXPECT_FALSE(controller->IsStepReady()) << "the next step is set up first";
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(controller->PressPath(), "Canvas/B");

    // Another start while one runs is ignored, and later starts work again.
    controller->StartTutorial("TapHand");
    EXPECT_EQ(controller->dataTutOndoing.name, "Three");

    DoingTutorialEvent::Trigger(Trigger::MergeWagon);
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(controller->stepTutorial, 2);
    DoingTutorialEvent::Trigger(Trigger::TapOnScreen);  // the last step does not compare
    EXPECT_FALSE(controller->IsRunning());
    EXPECT_EQ(ScreenHooks::RunningTutorial(), "");
    controller->StartTutorial("TapHand");
    EXPECT_EQ(ScreenHooks::RunningTutorial(), "TapHand");
}

TEST_F(TutorialControllerTest, TheHighlightAndTheMaskHoleLieOverTheStepsNodeAndOnlyItTakesTouches) {
    std::vector<std::string> pressed;
    a->onClick.AddListener([&] { pressed.push_back("A"); });
    b->onClick.AddListener([&] { pressed.push_back("B"); });
    controller->StartTutorial("Three");
    // While the step is set up the blocker swallows every touch, the node's too.
    EXPECT_NE(Ui::Raycast(a->GetComponent<RectTransform>()->CanvasCenter()), a->GetComponent<Graphic>());
    ASSERT_TRUE(UntilReady());

    const Rect node = a->GetComponent<RectTransform>()->CanvasRect();
    // The frame keeps the node's centre and adds 15 to the width and 25 to the height, so a 300 by
    // 120 button gets a frame of 315 by 145.
    const Rect frame = controller->target->CanvasRect();
    EXPECT_NEAR(frame.width, node.width + 15, 0.01f);
    EXPECT_NEAR(frame.height, node.height + 25, 0.01f);
    EXPECT_NEAR(frame.center().x, node.center().x, 0.01f);
    EXPECT_NEAR(frame.center().y, node.center().y, 0.01f);

    GuideMask* mask = controller->guideMask.Get();
    // The mask covers the screen, so hitting the button here means that the mask let this point
    // through.
    EXPECT_EQ(Ui::Raycast(node.center()), a->GetComponent<Graphic>()) << "the hole lets the touch through";
    EXPECT_EQ(Ui::Raycast(b->GetComponent<RectTransform>()->CanvasCenter()), mask) << "elsewhere the mask holds it";
    EXPECT_EQ(Ui::Raycast({10, 10}), mask);

    // The hole follows its source only when it moves.
    const int builds = mask->meshBuilds();
    Frames(3);
    EXPECT_EQ(mask->meshBuilds(), builds);
    // Only the highlight is moved and the button stays where it is: the hole follows the
    // highlight, and one move costs one rebuild.
    controller->target->anchoredPosition.x += 40;
    Frame();
    EXPECT_EQ(mask->meshBuilds(), builds + 1);
}

TEST_F(TutorialControllerTest, AHandStepHoldsTheGameAfterItsDelayAndAnyReportGivesItBack) {
    struct Case {
        const char* tutorial;
        float delay;
    };
    // Tap and swipe hands have separate delays, so each kind is timed against its own constant.
    for (const Case& c : {Case{"TapHand", TutorialController::TAP_FREEZE_DELAY},
                          Case{"SwipeHand", TutorialController::SWIPE_FREEZE_DELAY}}) {
        SCOPED_TRACE(c.tutorial);
        controller->StartTutorial(c.tutorial);
        // The step shows after its game-time wait; the hold follows on real time.
        while (!controller->guideMask->gameObject()->activeInHierarchy() || controller->target.Get() == nullptr ||
               !controller->target->gameObject()->activeSelf())
            Frame();
        // Timing starts when the highlight is on screen and not at StartTutorial, which leaves out
        // the setup wait. The two frames of slack allow for times that fall between frames.
        const float held = SecondsUntilHeld(2.0f);
        EXPECT_NEAR(held, c.delay, 2 * FRAME);
        EXPECT_TRUE(controller->HoldsGame());
        EXPECT_TRUE(controller->IsStepReady());
        DoingTutorialEvent::Trigger(Trigger::NoTutorial);  // not the step's report, yet the game goes on
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // A start is ignored while a tutorial runs, so without this the swipe case might never
        // begin.
        controller->EndTutorial();
    }
}

TEST_F(TutorialControllerTest, AReportInsideTheHoldDelayDoesNotLeaveALateHoldOnTheNextStep) {
    controller->StartTutorial("TapHand");
    while (!controller->target->gameObject()->activeSelf())
        Frame();
    Frames(10);  // inside the hold delay
    // Step 1 shows no hand, so if the game stopped from here on, it could only be the hold left
    // over from step 0.
    DoingTutorialEvent::Trigger(Trigger::BuyWagon);
    EXPECT_EQ(controller->stepTutorial, 1);
    Frames(60);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the hold of the step before was called off";
    EXPECT_TRUE(UntilReady()) << "the next step shows";
}

TEST_F(TutorialControllerTest, AStepIsSetUpEvenWhileSomethingElseHoldsTheGame) {
    // A scale of 0 stops game time, so a setup wait that counted game time alone would never end.
    Time::SetTimeScale(0.0f);  // a pop-up holds the game still
    controller->StartTutorial("Three");
    EXPECT_TRUE(UntilReady());
    // The time scale is global, so the test puts it back.
    Time::SetTimeScale(1.0f);
}

TEST_F(TutorialControllerTest, MissingAndLostNodesEndTheTutorialWithAWarningAndNoFlag) {
    LogCapture log;
    controller->StartTutorial("Missing");
    // The whole tutorial is refused at the start although the node of step 0 exists. Found out
    // later, the gap would leave the player stuck halfway.
    EXPECT_FALSE(controller->IsRunning()) << "a step names a node that does not exist";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Canvas/Nowhere"));

    controller->StartTutorial("NeverAuthored");
    EXPECT_FALSE(controller->IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NeverAuthored"));

    // The node goes away while its hand step holds the game.
    controller->StartTutorial("TapHand");
    ASSERT_TRUE(UntilReady());
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // The button goes away while the game stands still waiting for it to be pressed. The player
    // can no longer send the awaited report, so the controller has to end the tutorial and release
    // the game by itself.
    a->gameObject()->SetActive(false);
    // The cast cuts the frame count to a whole number; the two added frames carry the run past the
    // limit.
    Frames(static_cast<int>(TutorialController::TARGET_LOST_GRACE / FRAME) + 2);
    EXPECT_FALSE(controller->IsRunning());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Ui::IsShown(controller->gameObject()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Canvas/A is not shown"));

    // A node that never becomes pressable: given up after the wait limit.
    controller->StartTutorial("Three");
    // A is still hidden from the case above. It exists, so the start is accepted, but step 0
    // cannot become ready. The run covers the setup wait and the wait limit, with five frames to
    // spare.
    Frames(static_cast<int>((TutorialController::STEP_WAIT + TutorialController::TARGET_WAIT_LIMIT) / FRAME) + 5);
    EXPECT_FALSE(controller->IsRunning());
}

TEST_F(TutorialControllerTest, ARowMadeWhenItsScreenOpensIsWaitedForButNotForever) {
    LogCapture log;
    controller->StartTutorial("MissingScreen");
    EXPECT_FALSE(controller->IsRunning()) << "neither the row nor the node that would hold it exists";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Canvas/NoPanel/Row0"));

    // The row's holder exists: the tutorial runs, and the step finds the row made a few frames after the report.
    controller->StartTutorial("Row");
    ASSERT_TRUE(controller->IsRunning());
    ASSERT_TRUE(UntilReady());
    DoingTutorialEvent::Trigger(Trigger::BuyWagon);
    // This is past the setup wait but short of TARGET_WAIT_LIMIT, so the step must be neither
    // ready nor given up.
    Frames(static_cast<int>((TutorialController::STEP_WAIT + 1.0f) / FRAME));
    EXPECT_TRUE(controller->IsRunning()) << "still looking for the row";
    EXPECT_FALSE(controller->IsStepReady());
    // The row is made as a child of A, which gives it the path `Canvas/A/Row0` that the step is
    // looking for.
    Button* row = ImageNode("Row0", a->GetComponent<RectTransform>(), {100, 1500, 100, 100})
                      ->gameObject()
                      ->AddComponent<Button>();
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(controller->PressPath(), "Canvas/A/Row0");
    DoingTutorialEvent::Trigger(Trigger::MergeWagon);
    EXPECT_FALSE(controller->IsRunning());

    // A row that never comes: given up after the wait limit, the game not held.
    row->gameObject()->SetActive(false);
    Destroy(row->gameObject());
    Frame();
    controller->StartTutorial("Row");
    ASSERT_TRUE(UntilReady());
    DoingTutorialEvent::Trigger(Trigger::BuyWagon);
    Frames(static_cast<int>((TutorialController::STEP_WAIT + TutorialController::TARGET_WAIT_LIMIT) / FRAME) + 5);
    EXPECT_FALSE(controller->IsRunning());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no node at Canvas/A/Row0"));
}

TEST_F(TutorialControllerTest, TabSwitchesOfTheRunningTutorialAreReports) {
    struct Case {
        const char* tutorial;
        const char* bar;
        int tab;
        Trigger expected;  // NoTutorial: none
    };
    // One tab can stand for different reports: tab 0 of MainBottom gives OpenTabPet for EquipPet,
    // OpenTabWeapon for SummonWeapon and nothing for SummonPet. Tutorial, bar and index therefore
    // decide together. In the last case no tutorial is running.
    const std::vector<Case> cases = {
        {"EquipPet", "MainBottom", 0, Trigger::OpenTabPet},
        {"SummonWeapon", "MainBottom", 0, Trigger::OpenTabWeapon},
        {"FirstTimeUpgradeTrainHead", "MainBottom", 0, Trigger::OpenTrainHeadTab},
        {"TrainCore", "MainBottom", 1, Trigger::OpenTrainStationPanel},
        {"FirstTimeChipSocket", "MainBottom", 1, Trigger::OpenTrainStationPanel},
        {"FirstTimeRescue", "MainBottom", 3, Trigger::OpenBossHunt},
        {"SummonPet", "MainBottom", 4, Trigger::OpenShop},
        {"SummonWeapon", "Shop", 0, Trigger::OpenSummonInShop},
        {"FirstTimeChipSocket", "ChipSocketTab", 2, Trigger::OpenTabSummonChip},
        {"FirstTimeChipSocket", "ChipSocketTab", 0, Trigger::OpenTabSocketing},
        {"EquipPet", "WeaponGroup", 1, Trigger::OpenSecondTabPet},
        {"EquipPet", "WeaponGroup", 2, Trigger::NoTutorial},
        {"SummonWeapon", "WeaponGroup", 1, Trigger::NoTutorial},
        {"SummonPet", "MainBottom", 0, Trigger::NoTutorial},
        {"EquipPet", "Shop", 0, Trigger::NoTutorial},
        {"", "MainBottom", 4, Trigger::NoTutorial},
    };
    std::vector<Trigger> heard;
    EventManager::Instance().AddListener<DoingTutorialEvent>(
        this, [&](DoingTutorialEvent& e) { heard.push_back(e.eventType); });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tutorial) + " " + c.bar + " " + std::to_string(c.tab));
        heard.clear();
        // Set directly, which bypasses StartTutorial and its node checks. Two steps are needed
        // because a last step ends on any report; both wait for TapOnScreen, which no case
        // expects, so the tutorial stays on its first step.
        controller->dataTutOndoing = {c.tutorial, {Step("", Trigger::TapOnScreen), Step("", Trigger::TapOnScreen)}};
        TabChangedEvent e;
        e.tabName = c.bar;
        e.current = c.tab;
        controller->OnTabChanged(e);
        if (c.expected == Trigger::NoTutorial) {
            EXPECT_TRUE(heard.empty());
        } else {
            // Comparing the whole list also catches a report that is sent twice.
            EXPECT_EQ(heard, std::vector<Trigger>{c.expected});
        }
    }
    // Removes the made-up tutorial, whose steps name no node, before the fixture is torn down.
    controller->dataTutOndoing = {};
}

TEST(TutorialFlagsTest, EachEndSetsItsOwnFlag) {
    struct Case {
        const char* tutorial;
        // A pointer to member names the field without binding it to an object, so each case can be
        // applied to a fresh profile.
        bool TutorialProfile::*flag;
    };
    const std::vector<Case> cases = {
        {"StartBuy", &TutorialProfile::isCompleteBuy},
        {"StartMerge", &TutorialProfile::isCompleteBuyAndMerge},
        {"UseBoosterCountDown", &TutorialProfile::isCompleteUseBooster},
        {"UseSummonBossFirstTime", &TutorialProfile::isCompleteClickFightBoss},
        {"FirstTimeUpgradeTrainHead", &TutorialProfile::isCompleteUpgradeTrainHead},
        {"FirstTimeNanoTrain", &TutorialProfile::isCompleteTrainEscape},
        {"FirstTimeChipSocket", &TutorialProfile::isCompleteChipSocket},
    };
    for (const Case& c : cases) {
        TutorialProfile profile;
        // Addresses are compared and not values: several flags of a fresh profile can hold the
        // same value, and only the address shows which one was chosen.
        EXPECT_EQ(TutorialController::CompletionFlag(profile, c.tutorial), &(profile.*c.flag)) << c.tutorial;
    }
    TutorialProfile profile;
    // A tutorial without a flag of its own gives null, so a caller has to check before writing
    // through the pointer.
    EXPECT_EQ(TutorialController::CompletionFlag(profile, "StartGame"), nullptr);
    EXPECT_EQ(TutorialController::CompletionFlag(profile, "startmerge"), nullptr) << "names match exactly";

    TutorialProfile none;
    // Even a count of 0 sets isCompleteStartGame, so that flag does not depend on the position.
    none.CompleteAllTut(0);
    EXPECT_TRUE(none.isCompleteStartGame);
    EXPECT_FALSE(none.isCompleteBuy);
    EXPECT_FALSE(none.isCompleteBuyAndMerge);
    TutorialProfile all;
    // 17 is also the number of keys that Save writes, so this reaches the end of SAVED_FLAGS.
    all.CompleteAllTut(17);
    for (const TutorialProfile::SavedFlag& f : TutorialProfile::SAVED_FLAGS)
        EXPECT_TRUE(all.*f.flag) << f.key;
}

TEST(GuideMaskTest, TheMeshCoversTheRectangleExceptTheHole) {
    struct Case {
        Vector2 holeMin, holeMax;
    };
    const Rect outer{-540, -960, 1080, 1920};
    // The holes are 300 by 130 inside the rectangle, one of no size, and 140 by 160 in a corner,
    // where two of its sides lie on the outer edge.
    for (const Case& c : {Case{{-100, -50}, {200, 80}}, Case{{0, 0}, {0, 0}}, Case{{-540, -960}, {-400, -800}}}) {
        const GuideMask::Mesh m = GuideMask::BuildMesh(outer, c.holeMin, c.holeMax);
        float area = 0;
        for (size_t t = 0; t < m.triangles.size(); t += 3) {
            const Vector2 p = m.vertices[m.triangles[t]], q = m.vertices[m.triangles[t + 1]],
                          r = m.vertices[m.triangles[t + 2]];
            // Half the cross product of two edges is the triangle's area; abs makes the winding
            // order irrelevant.
            area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        const float hole = (c.holeMax.x - c.holeMin.x) * (c.holeMax.y - c.holeMin.y);
        // The rectangle is 1080 x 1920 = 2073600 and the first hole 300 x 130 = 39000, which
        // leaves 2034600. A gap between triangles would lower the sum, and an overlap or a covered
        // hole would raise it.
        EXPECT_NEAR(area, outer.width * outer.height - hole, 1.0f);
    }
}

}  // namespace
}  // namespace rh
