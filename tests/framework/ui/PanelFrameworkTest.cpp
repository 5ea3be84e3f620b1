// Panels: animations of elements, the priority queue and the pooled dimming backgrounds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/PanelFixture.h"

namespace rh {
namespace {

using test::CountingPanel;
using test::Fade;
using test::TestUiManager;

class PanelFrameworkTest : public test::PanelFixture {};

TEST(AnimTest, MovePointsLieJustOffTheCanvasOnEachSide) {
    const Vector2 root{1080, 1920}, size{200, 100}, pivot{0.5f, 0.25f};
    const Vector3 rest{10, 20, 3};
    const float X = 540 + 100, Y = 960 + 25;
    struct Case {
        int direction;
        Vector3 expected;
    };
    const Case cases[] = {
        {0, {-X, 20, 3}},  {1, {X, 20, 3}},  {2, {10, Y, 3}},  {3, {10, -Y, 3}}, {4, {-X, Y, 3}},
        {5, {0, Y, 3}},    {6, {X, Y, 3}},   {7, {-X, 0, 3}},  {8, {0, 0, 3}},   {9, {X, 0, 3}},
        {10, {-X, -Y, 3}}, {11, {0, -Y, 3}}, {12, {X, -Y, 3}}, {13, {7, 8, 9}},  {99, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(Anim::MovePoint(static_cast<MoveDirection>(c.direction), {7, 8, 9}, root, size, pivot, rest),
                  c.expected);
    }
    Anim a;
    EXPECT_FALSE(a.IsEnabled());
    EXPECT_EQ(a.TotalDuration(), 0);
    a.move = {};
    a.move.enabled = true;
    a.move.startDelay = 0.2f;
    a.move.duration = 0.5f;
    a.scale.enabled = true;
    a.scale.startDelay = 0.1f;
    a.scale.duration = 0.3f;
    a.fade.startDelay = 5;  // not enabled: not counted
    a.fade.duration = 5;
    EXPECT_FLOAT_EQ(a.TotalDuration(), 0.7f);
    EXPECT_FLOAT_EQ(a.StartDelay(), 0.1f);
}

TEST_F(PanelFrameworkTest, ElementsAnimateOnRealTimeAndCountAsHiddenFromTheStartOfAHide) {
    MakeManager();
    CountingPanel* ui = MakePanel("Panel", 0);
    UIPanel* panel = ui->UiElement();
    panel->inAnimations.move.enabled = true;
    panel->inAnimations.move.moveDirection = MoveDirection::Bottom;
    panel->inAnimations.move.duration = 0.3f;
    panel->inAnimations.move.ease = Ease::Linear;
    EXPECT_FALSE(ui->IsVisible());
    EXPECT_FALSE(CanvasOf(ui)->enabled());

    Time::SetTimeScale(0);  // panels run on real time
    panel->Show(false);
    EXPECT_TRUE(ui->IsVisible());
    EXPECT_TRUE(CanvasOf(ui)->enabled());
    Frame();
    // Half-way in: coming up from below the canvas.
    Seconds(0.15f);
    EXPECT_LT(panel->rectTransform()->anchoredPosition.y, -400);
    EXPECT_GT(panel->alphaGroup()->alpha, 0.3f);
    EXPECT_LT(panel->alphaGroup()->alpha, 0.8f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(panel->rectTransform()->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(panel->alphaGroup()->alpha, 1);
    EXPECT_EQ(ui->inStarts, 1);
    EXPECT_EQ(ui->inFinishes, 1);

    panel->disableWhenHidden = true;
    panel->Hide(false);
    EXPECT_FALSE(ui->IsVisible());
    EXPECT_TRUE(CanvasOf(ui)->enabled());  // drawn until the out-animation is over
    Seconds(0.4f);
    EXPECT_FALSE(CanvasOf(ui)->enabled());
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_EQ(ui->outStarts, 1);
    EXPECT_EQ(ui->outFinishes, 1);

    // A show stops a running hide; an instant hide tells both out events at once.
    panel->Show(true);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->alphaGroup()->alpha, 1);
    panel->Hide(false);
    Frames(2);
    panel->Show(false);
    Seconds(0.5f);
    EXPECT_TRUE(ui->IsVisible());
    EXPECT_TRUE(CanvasOf(ui)->enabled());
    const int outs = ui->outFinishes;
    panel->Hide(true);
    EXPECT_EQ(ui->outFinishes, outs + 1);
    EXPECT_FALSE(CanvasOf(ui)->enabled());
    Time::SetTimeScale(1);
}

TEST_F(PanelFrameworkTest, ElementsWithoutAnimationsRefuseWithTheWarning) {
    MakeManager();
    CountingPanel* ui = MakePanel("NoAnims", 0);
    UIPanel* panel = ui->UiElement();
    panel->inAnimations = Anim(AnimationType::In);
    LogCapture log;
    panel->Show(false);
    EXPECT_FALSE(ui->IsVisible());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[UI] [NoAnims] You are trying to SHOW the  UIElement, but you didn't enable any IN "
                             "animations. To fix this warning you should enable at least one IN animation."));
    // A refused show leaves no dimming behind.
    EXPECT_EQ(panel->bg.Get(), nullptr);
    for (const auto& d : Ui::Collect())
        EXPECT_FALSE(d.graphic->GetComponent<UIBackground>() && d.alpha > 0);

    panel->inAnimations = Fade(AnimationType::In);
    panel->outAnimations = Anim(AnimationType::Out);
    panel->Show(true);
    panel->Hide(false);
    panel->Hide(true);
    EXPECT_TRUE(ui->IsVisible());
    EXPECT_EQ(log.Count(LogLevel::Warning, "You are trying to HIDE the UIElement, but you didn't enable any OUT"), 2);
}

TEST_F(PanelFrameworkTest, TheQueueShowsOnePanelAtATimeByPriority) {
    MakeManager();
    CountingPanel* a = MakePanel("A", 5);
    CountingPanel* b = MakePanel("B", 3);
    CountingPanel* c = MakePanel("C", 7);
    CountingPanel* low = MakePanel("Low", -1);
    TestUiManager* m = TestUiManager::Instance();

    a->Show();
    b->Show();
    low->Show();  // below 0 while another shows: dropped
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_EQ(m->pendingPanels.size(), 1u);

    c->Show();  // higher: replaces A at once, and A waits to come back
    EXPECT_TRUE(Shown(c));
    EXPECT_FALSE(Shown(a));
    EXPECT_EQ(m->showingPanel.Get(), c);
    Seconds(0.5f);
    c->Hide();
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    a->Hide();
    EXPECT_TRUE(Shown(b));
    b->Hide();
    EXPECT_EQ(m->showingPanel.Get(), nullptr);

    low->Show();  // with nothing showing, even a negative priority shows
    EXPECT_TRUE(Shown(low));
    low->Hide();

    // Two waiting panels: the higher one comes next. The same panel shown twice waits twice.
    CountingPanel* two = MakePanel("Two", 2);
    CountingPanel* four = MakePanel("Four", 4);
    a->Show();
    two->Show();
    four->Show();
    four->Show();
    EXPECT_EQ(m->pendingPanels.size(), 3u);
    a->Hide();
    EXPECT_TRUE(Shown(four));
    four->Hide();
    EXPECT_EQ(m->showingPanel.Get(), four);  // its second turn
    four->Hide();
    EXPECT_TRUE(Shown(two));
}

TEST_F(PanelFrameworkTest, APanelHiddenDirectlyOnItsElementLetsTheQueueMoveOn) {
    MakeManager();
    CountingPanel* a = MakePanel("A", 5);
    CountingPanel* b = MakePanel("B", 3);
    a->Show();
    b->Show();
    a->UiElement()->Hide(false);  // not through the panel's own Hide
    EXPECT_TRUE(Shown(b));
    EXPECT_EQ(TestUiManager::Instance()->showingPanel.Get(), b);
    b->Hide();
    a->Show();
    EXPECT_TRUE(Shown(a));  // nothing stale blocks the next show either
}

TEST_F(PanelFrameworkTest, EachShownPanelHoldsOnePooledBackgroundRightBelowIt) {
    TestUiManager* m = MakeManager();
    EXPECT_EQ(m->backgroundQueue.size(), 2u);  // one copy and the authored background
    CountingPanel* a = MakePanel("A", 0, 20);
    CountingPanel* b = MakePanel("B", 0, 30);
    a->usePriority = b->usePriority = false;

    a->Show();
    a->Show();
    UIBackground* bgA = a->UiElement()->bg.Get();
    ASSERT_NE(bgA, nullptr);
    EXPECT_EQ(m->backgroundQueue.size(), 1u);  // shown twice, one background
    EXPECT_EQ(bgA->canvas->sortingOrder, 19);
    EXPECT_TRUE(bgA->uiElement->isVisible);
    b->UiElement()->newColorBackground = true;
    b->UiElement()->backgroundColor = Color(1, 0, 0, 0.5f);
    b->Show();
    UIBackground* bgB = b->UiElement()->bg.Get();
    ASSERT_NE(bgB, nullptr);
    EXPECT_EQ(bgB->canvas->sortingOrder, 29);
    EXPECT_EQ(bgB->bgImg->color, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(m->backgroundQueue.empty());
    Seconds(0.5f);

    // The dimming takes the touches meant for what lies below the panel.
    const Graphic* hit = Ui::Raycast({20, 20});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), bgB->gameObject());

    a->Hide();
    b->Hide();
    EXPECT_EQ(a->UiElement()->bg.Get(), nullptr);
    EXPECT_EQ(m->backgroundQueue.size(), 2u);
    EXPECT_FALSE(bgA->uiElement->isVisible);
    // A third panel at once needs a third background: the pool grows.
    CountingPanel* c = MakePanel("C", 0, 40);
    c->usePriority = false;
    a->Show();
    b->Show();
    c->Show();
    EXPECT_NE(c->UiElement()->bg.Get(), nullptr);
    EXPECT_NE(c->UiElement()->bg.Get(), a->UiElement()->bg.Get());
    // A background is given back with the colour it had when it was made.
    c->Hide();
    b->Hide();
    b->UiElement()->newColorBackground = false;
    b->Show();
    EXPECT_EQ(b->UiElement()->bg->bgImg->color, b->UiElement()->bg->defaultColor);
}

TEST_F(PanelFrameworkTest, WithoutABackgroundOrAManagerPanelsShowUndimmed) {
    LogCapture log;
    TestUiManager* m = MakeManager(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No background attached"));
    EXPECT_EQ(m->GetBackgroundPanel(), nullptr);
    CountingPanel* a = MakePanel("A", 1);
    a->Show();
    EXPECT_TRUE(Shown(a));
    EXPECT_EQ(a->UiElement()->bg.Get(), nullptr);
    a->Hide();
    EXPECT_FALSE(Shown(a));

    // A panel outside any manager: the error, and the panel still shows.
    CountingPanel* lone = MakePanel("Lone", 1, 10, &root->transform());
    lone->usePriority = false;
    lone->Show();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot find UiManager"));
    EXPECT_TRUE(Shown(lone));
}

}  // namespace
}  // namespace rh
