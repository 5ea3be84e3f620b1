// Taps on world objects through the main camera, buttons made of world shapes, and the interface utilities: drag
// and drop, timed sequences stopped together, the banner inset, the no-advertising icon and effects scaled to
// their container.
#include "framework/input/InputManager.h"

#include <gtest/gtest.h>

#include "engine/core/Coroutine.h"
#include "engine/render/WorldProjection.h"
#include "engine/render/WorldVisual.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider.h"
#include "framework/input/ClickableObject.h"
#include "framework/input/SpriteButton.h"
#include "framework/input/WorldPointerTrigger.h"
#include "framework/ui/AnimationTrigger.h"
#include "framework/ui/AutoScaleVFXUI.h"
#include "framework/ui/DraggableUIItem.h"
#include "framework/ui/TimedSequenceContainer.h"
#include "liveops/ShopEvents.h"
#include "shell/AutoOffsetUIForBannerAds.h"
#include "shell/AutoSetAdsIconVisibility.h"
#include "shell/ProfileWorld.h"
#include "support/FingerSteps.h"
#include "support/UiFixture.h"

namespace rh {
namespace {

// Fixture with an orthographic main camera 20 units above the origin, looking straight down. The
// tests place objects in the x/z plane, turn their positions into canvas points with CanvasPointOf
// and pass those to `fingers`.
class InputManagerTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Input is used through static calls, so touches left by one test would still be there in
        // the next. It is cleared here and again in TearDown.
        Input::Reset();
        GameObject* cam = GameObject::Create("MainCamera");
        cam->transform().SetPosition({0, 20, 0});
        cam->transform().SetRotation(Quaternion::Euler(90, 0, 0));
        camera = cam->AddComponent<Camera>();
        camera->isMainCamera = true;
        camera->orthographic = true;
        input = GameObject::Create("InputManager")->AddComponent<InputManager>();
        // One frame passes before the test body, so the camera and the input manager have already
        // been through an engine step when the first finger comes down.
        Frame();
    }
    void TearDown() override {
        Input::Reset();
        UiFixture::TearDown();
    }

    // A tappable sphere that records its taps in `clicks`.
    ClickableObject* Clickable(const std::string& name, Vector3 position, float radius = 1.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->radius = radius;
        GameObject* look = GameObject::Create(name + "Look", &go->transform());
        // The collider is on the object itself and the drawn circle on a child, so the
        // rendererComp that a test reads has to be found below the clickable object. The size is a
        // diameter: a radius of 0.5 draws a 1 by 1 circle.
        ShapeVisual::Add(*look, VisualShape::Circle, Color::white(), {2 * radius, 2 * radius});
        auto* c = go->AddComponent<ClickableObject>();
        // Names are appended in callback order, so a test can check not only which objects were
        // hit but also which one was told first.
        c->OnObjectClick.Add([this](ClickableObject* o) { clicks.push_back(o->gameObject()->name()); });
        return c;
    }
    // The projection is built anew from the camera on each call, for the same canvas size the
    // fingers work in. ASSERT_TRUE cannot be used in a function that returns a value, so a failed
    // projection is recorded and the test runs on.
    Vector2 CanvasPointOf(Vector3 world) const {
        WorldProjection projection;
        EXPECT_TRUE(WorldProjection::FromCamera(*camera, {CANVAS_WIDTH, CANVAS_HEIGHT}, projection));
        return projection.ToCanvas(world);
    }

    Camera* camera = nullptr;
    InputManager* input = nullptr;
    std::vector<std::string> clicks;
    // The helper gets the fixture's Frame as its step, so the finger helper can advance the engine
    // itself and the tests need no Frame call between touches.
    test::FingerSteps fingers{[this] { Frame(); }};
};

// The first part leaves clickMode at its default, where only a finished tap counts; the second
// part switches to Down. The running total in `clicks` goes 1, 1, 2, 2, 2, so each check depends
// on the steps before it.
TEST_F(InputManagerTest, ATapReachesTheObjectUnderTheFingerInTapModeAndADownInDownMode) {
    ClickableObject* crate = Clickable("Crate", {3, 0, 2});
    const Vector2 at = CanvasPointOf({3, 0, 2});
    fingers.Tap(at);
    EXPECT_EQ(clicks, std::vector<std::string>{"Crate"});
    fingers.Tap(CanvasPointOf({-4, 0, -4}));  // nothing there
    // A finger that goes down on it and slides away is no tap.
    fingers.Drag(at, at + Vector2{200, 0});
    // Still the one click from the first tap: neither the tap on empty ground nor the 200 unit
    // slide added another.
    EXPECT_EQ(clicks.size(), 1u);

    input->clickMode = ClickMode::Down;
    fingers.Down(at);
    EXPECT_EQ(clicks.size(), 2u);
    fingers.Up(at);
    // In Down mode the click was told when the finger landed, so lifting it must not tell it a
    // second time.
    EXPECT_EQ(clicks.size(), 2u);

    // A non-interactable object is greyed and ignores taps.
    crate->SetInteractable(false);
    EXPECT_EQ(crate->rendererComp->color, crate->colorNonInteractable);
    fingers.Tap(at);
    EXPECT_EQ(clicks.size(), 2u);
    crate->SetInteractable(true);
    // No frame passes between SetInteractable and this check, so the colour has to be restored
    // within the call itself.
    EXPECT_EQ(crate->rendererComp->color, Color::white());
}

TEST_F(InputManagerTest, TheInterfaceOverAnObjectTakesTheTapUnlessTapsGoThrough) {
    Clickable("Crate", {0, 0, 0});
    const Vector2 at = CanvasPointOf({0, 0, 0});
    // The cover reaches 50 units to each side of the tap point, so the finger is over the
    // interface and over the crate at once.
    ImageNode("Cover", root, {at.x - 50, at.y - 50, 100, 100});
    fingers.Tap(at);
    EXPECT_TRUE(clicks.empty());
    // The cover stays in place and only this flag changes, so the second tap proves that the flag
    // alone lets the crate be reached.
    input->acceptClickThroughUI = true;
    fingers.Tap(at);
    EXPECT_EQ(clicks, std::vector<std::string>{"Crate"});
}

TEST_F(InputManagerTest, TheGroundTestRunsBeforeTheRayAndEachFindsItsOwnObject) {
    // The ray from above meets the raised lamp first; on the ground the post stands right at the point.
    Clickable("Post", {0, 0, 0}, 0.5f);
    // The lamp spans x from -0.5 to 1.5, so the vertical ray at x = 0 meets it at a height of
    // about 6.9, well before the post, whose top is at 0.5. Its lowest point is 5 units up, so a
    // test at ground level finds only the post.
    Clickable("Lamp", {0.5f, 6, 0}, 1.0f);
    const Vector2 at = CanvasPointOf({0, 0, 0});
    struct Case {
        bool ground, ray;
        std::vector<std::string> expected;
    } cases[] = {
        {false, true, {"Lamp"}},
        {true, false, {"Post"}},
        {true, true, {"Post", "Lamp"}},
    };
    // With both flags on, one tap reports two objects, post first. The list is cleared for each
    // case, and a failure prints the two flags, such as 01 for ray only.
    for (const Case& c : cases) {
        clicks.clear();
        input->accept2DColliderClickableObject = c.ground;
        input->accept3DColliderClickableObject = c.ray;
        fingers.Tap(at);
        EXPECT_EQ(clicks, c.expected) << c.ground << c.ray;
    }
    // The mask leaves out the other layers; the ray reaches no further than its length.
    input->clickableObjectMask = 1 << 3;
    // Both flags are still on from the last case, so an empty list shows that the mask holds back
    // the ground test as well as the ray.
    clicks.clear();
    fingers.Tap(at);
    EXPECT_TRUE(clicks.empty());
    input->clickableObjectMask = LayerMask::ALL;
    input->accept2DColliderClickableObject = false;
    // From a camera at height 20 a ray of 5 units ends near height 15, far above the lamp. The
    // ground test is off, so the post cannot answer in its place.
    input->click3DRaycastDistance = 5.0f;
    fingers.Tap(at);
    EXPECT_TRUE(clicks.empty());
}

// The item covers 100 to 300 on both axes and the slot 600 to 800 by 1000 to 1200, so (200, 200)
// and (700, 1100) are their centres. All later positions are measured against `start`, taken
// before the finger goes down.
TEST_F(InputManagerTest, ADraggedItemFollowsTheFingerLetsTouchesThroughAndLandsOnTheTarget) {
    Image* itemImage = ImageNode("Item", root, {100, 100, 200, 200});
    auto* item = itemImage->gameObject()->AddComponent<DraggableUIItem>();
    auto* slot = ImageNode("Slot", root, {600, 1000, 200, 200})->gameObject()->AddComponent<DropableUIItem>();
    GameObject* dropped = nullptr;
    slot->OnDropObject = [&](GameObject* go) { dropped = go; };
    const Vector2 start = item->rectTransform->anchoredPosition;

    fingers.Down({200, 200});
    fingers.Move({260, 240});
    fingers.Move({300, 300});
    // While it is dragged the item lies right under the finger. If it still took raycasts, it
    // would hide the slot from the drop.
    EXPECT_FALSE(itemImage->raycastTarget);
    // Canvas y runs down, layout y up.
    EXPECT_EQ(item->rectTransform->anchoredPosition, start + Vector2(100, -100));
    fingers.Move({700, 1100});
    fingers.Up({700, 1100});
    EXPECT_EQ(dropped, item->gameObject());
    // Both images have the same size and parent, so equal anchored positions mean that the item
    // snapped exactly onto the slot.
    EXPECT_EQ(item->rectTransform->anchoredPosition, slot->rectTransform->anchoredPosition);
    EXPECT_TRUE(itemImage->raycastTarget);

    // A locked item stays where it is.
    item->IsDraggable = false;
    const Vector2 placed = item->rectTransform->anchoredPosition;
    // The drag begins where the item now lies, so the finger does land on it and only IsDraggable
    // can keep it still.
    fingers.Drag({700, 1100}, {200, 200});
    EXPECT_EQ(item->rectTransform->anchoredPosition, placed);
}

TEST_F(InputManagerTest, ASpriteButtonShowsEachStateByItsTransition) {
    GameObject* go = GameObject::Create("Button");
    ShapeVisual* back = ShapeVisual::Add(*go, VisualShape::Rectangle, Color::white(), {2, 1});
    ShapeVisual* icon =
        ShapeVisual::Add(*GameObject::Create("Icon", &go->transform()), VisualShape::Circle, Color::white(), {1, 1});
    auto* button = go->AddComponent<SpriteButton>();
    // The empty entry in the middle checks that the tint steps over a null and still reaches the
    // icon after it.
    button->spriteList = {back, nullptr, icon};
    // A sprite swap goes to this one shape, while a tint goes to the whole list. That is why the
    // cases check the sprite on the icon only.
    button->spriteRenderer = icon;
    button->spriteState = {"btn_normal", "btn_pressed", "btn_selected", "btn_disabled"};
    const SpriteButtonColors colors = button->colorState;
    struct Case {
        SpriteButtonTransition transition;
        ButtonState state;
        Color tint;
        std::string sprite;
    } cases[] = {
        {SpriteButtonTransition::ColorTint, ButtonState::Pressed, colors.pressedColor, ""},
        {SpriteButtonTransition::ColorTint, ButtonState::Disable, colors.disabledColor, ""},
        {SpriteButtonTransition::ColorTint, ButtonState::Normal, colors.normalColor, ""},
        {SpriteButtonTransition::SpriteSwap, ButtonState::Normal, Color::white(), "btn_normal"},
        {SpriteButtonTransition::SpriteSwap, ButtonState::Pressed, Color::white(), "btn_pressed"},
        {SpriteButtonTransition::SpriteSwap, ButtonState::Disable, Color::white(), "btn_disabled"},
        {SpriteButtonTransition::None, ButtonState::Pressed, Color::white(), "keep"},
    };
    for (const Case& c : cases) {
        back->color = icon->color = Color::white();
        icon->sprite = "keep";
        // The mark "keep" stays only for the None case, which must leave the sprite alone. The
        // others start from an empty sprite, so a tint has to leave it empty and a swap has to
        // fill in the name of its state.
        if (c.transition != SpriteButtonTransition::None) icon->sprite.clear();
        button->transitionType = c.transition;
        button->SetTransitionState(c.state);
        // The index in the failure text comes from the address of the element, so the loop
        // variable has to remain a reference into `cases`; a copy would give a meaningless number.
        const int index = static_cast<int>(&c - cases);
        // Every shape of the list takes the tint together.
        EXPECT_EQ(back->color, c.tint) << index;
        EXPECT_EQ(icon->color, c.tint) << index;
        EXPECT_EQ(icon->sprite, c.sprite) << index;
    }
}

TEST_F(InputManagerTest, ASpriteButtonIsPressedByAFingerOnItAndADisabledOneHearsNone) {
    GameObject* go = GameObject::Create("Button");
    go->transform().SetPosition({2, 0, 1});
    go->AddComponent<SphereCollider>()->radius = 1.0f;
    ShapeVisual* back = ShapeVisual::Add(*go, VisualShape::Rectangle, Color::white(), {2, 2});
    auto* button = go->AddComponent<SpriteButton>();
    button->spriteList = {back};
    // transitionType keeps its default here, and the checks below expect that default to tint the
    // shapes.
    const SpriteButtonColors colors = button->colorState;
    const Vector2 at = CanvasPointOf({2, 0, 1});
    const Vector2 away = CanvasPointOf({-4, 0, -4});

    fingers.Down(away);
    EXPECT_EQ(back->color, colors.normalColor);
    fingers.Up(away);
    fingers.Down(at);
    EXPECT_EQ(back->color, colors.pressedColor);
    // Letting go counts wherever the finger has slid to.
    fingers.Move(away);
    fingers.Up(away);
    EXPECT_EQ(back->color, colors.normalColor);

    button->SetInteractable(false);
    EXPECT_EQ(back->color, colors.disabledColor);
    // Disabling the button also switches off its pointer trigger, so fingers are no longer passed
    // on at all.
    EXPECT_FALSE(button->Trigger()->enabled());
    fingers.Down(at);
    fingers.Up(at);
    // This call goes past the trigger, so the button must refuse the press itself as well.
    button->OnPointerDown();
    EXPECT_EQ(back->color, colors.disabledColor);

    // Disabled while held: letting go afterwards does not bring the normal look back.
    button->SetInteractable(true);
    fingers.Down(at);
    button->SetInteractable(false);
    fingers.Up(at);
    EXPECT_EQ(back->color, colors.disabledColor);
    button->SetInteractable(true);
    EXPECT_EQ(back->color, colors.normalColor);
    // The finger went down while the trigger was on and came up while it was off. Its entry has to
    // be gone all the same, or the button would go on counting a finger that has left.
    EXPECT_TRUE(button->Trigger()->HeldFingers().empty());
}

// Each axis is the authored scale times the current size over the authored size: a width of 800
// gives 2 * 800 / 400 = 4, and 1080 by 1920 gives 5.4 and 19.2. The z scale is 120 in every case,
// whatever the container size.
TEST_F(InputManagerTest, AnEffectScalesWithItsContainerAndTakesWhatItSpawnsAlong) {
    RectTransform* container = RectTransform::Create("Container", root);
    container->sizeDelta = {400, 300};
    RectTransform* effect = RectTransform::Create("Effect", container);
    RectTransform* particle = RectTransform::Create("Particle", effect);
    particle->sizeDelta = {10, 10};
    auto* scaler = container->gameObject()->AddComponent<AutoScaleVFXUI>();
    scaler->vfxOriginalScale = {2, 3};
    scaler->vfxContainerOriginalSize = {400, 300};
    scaler->uiVFX = &effect->transform();
    struct Case {
        Vector2 size;
        Vector3 scale;
    } cases[] = {
        {{400, 300}, {2, 3, 120}},
        {{800, 300}, {4, 3, 120}},
        {{200, 600}, {1, 6, 120}},
        {{1080, 1920}, {5.4f, 19.2f, 120}},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case makes sure that the message comes from this resize and not
        // from an earlier one.
        LogCapture log;
        container->sizeDelta = c.size;
        Frame();
        const Vector3 s = effect->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, c.scale.x) << c.size.x;
        EXPECT_FLOAT_EQ(s.y, c.scale.y) << c.size.x;
        EXPECT_FLOAT_EQ(s.z, c.scale.z) << c.size.x;
        // The particle is never scaled itself; it inherits the scale of its parent, so its width
        // of 10 becomes 54 in the last case.
        EXPECT_NEAR(particle->CanvasRect().width, 10 * c.scale.x, 1e-3f);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "currentVFXContainerSize: ")) << c.size.x;
    }

    // An authored size of zero would scale by infinity: the scale is kept and the fault told.
    LogCapture log;
    scaler->vfxContainerOriginalSize = {0, 300};
    container->sizeDelta = {500, 300};
    Frame();
    // 5.4 is the value left by the last case of the table, which shows that nothing was written on
    // this frame.
    EXPECT_FLOAT_EQ(effect->transform().localScale().x, 5.4f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "must be above zero"));
}

// Never ends by itself, so only a stop from outside or the end of its owner halts the count. The
// counter is held by reference and must outlive the coroutine.
Coroutine CountFrames(int& frames) {
    while (true) {
        ++frames;
        co_await NextFrame{};
    }
}

TEST_F(InputManagerTest, StoppingAllSequencesStopsTheRecordedOnesOfOwnersThatStillExist) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Component* ownerA = a->AddComponent<AnimationTrigger>();
    Component* ownerB = b->AddComponent<AnimationTrigger>();
    int replaced = 0, recorded = 0, ofB = 0;
    TimedSequenceContainer container;
    container.StartSequence(ownerA, CountFrames(replaced));
    container.StartSequence(ownerA, CountFrames(recorded));  // replaces the record, not the sequence
    container.StartSequence(ownerB, CountFrames(ofB));
    Frames(2);
    // The owner is gone after the next frame while its record is still in the container, so
    // StopAllSequences meets an owner that no longer exists and has to pass over it.
    Destroy(b);
    Frame();
    container.StopAllSequences();
    EXPECT_TRUE(container.mapSequences.empty());
    const int replacedBefore = replaced, recordedBefore = recorded;
    Frames(3);
    EXPECT_EQ(recorded, recordedBefore);
    // The first sequence of ownerA lost its record when the second one started, so the stop could
    // not reach it and it counts on for all three frames.
    EXPECT_EQ(replaced, replacedBefore + 3);
}

// Uses a ProfileWorld in place of the interface fixture, because the components read the
// configuration and shop records. Frames are therefore made by stepping that world's engine.
TEST(InterfaceAdjustmentTest, TheBannerInsetFollowsTheConfigurationAndTheAdsIconGoesWithTheNoAdsPurchase) {
    test::ProfileWorld world;
    world.Start();
    auto frame = [&] { world.engine->Step(1.0f / 60.0f); };
    RectTransform* screen = RectTransform::Create("Screen");
    screen->Stretch();
    screen->gameObject()->AddComponent<AutoOffsetUIForBannerAds>();
    // Set before the first frame, so the component finds the banner on when it starts and no event
    // is needed.
    world.config->showBannerAds = true;
    frame();
    EXPECT_FLOAT_EQ(screen->offsetMin().y, AutoOffsetUIForBannerAds::BANNER_HEIGHT);
    world.config->showBannerAds = false;
    BannerAdsChangeEvent banner;
    banner.showBanner = true;  // the record decides, not the event
    banner.Trigger();
    // Checked without a frame in between: the event moves the inset back at once.
    EXPECT_FLOAT_EQ(screen->offsetMin().y, 0.0f);

    RectTransform* row = RectTransform::Create("Row");
    row->Stretch();
    // The row begins 90 short of the right edge. After the purchase it is expected to have a left
    // offset of 90, the same amount with the sign turned round.
    row->SetOffsetMax({-90, 0});
    RectTransform* icon = RectTransform::Create("NoAdsIcon");
    auto* visibility = icon->gameObject()->AddComponent<AutoSetAdsIconVisibility>();
    visibility->repositionTargets = {row};
    frame();
    NoAdsEvent noAds;
    noAds.Trigger();  // not owned: nothing changes
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    noAds.isNoAds = true;
    noAds.Trigger();
    frame();
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(row->offsetMin().x, 90.0f);
    // The component removes itself once the icon is hidden, so a repeated event has nothing left
    // that could shift the row again.
    EXPECT_EQ(icon->GetComponent<AutoSetAdsIconVisibility>(), nullptr);

    // Owned already: hidden as soon as it starts.
    world.shop->isNoAds = true;
    RectTransform* other = RectTransform::Create("OtherIcon");
    other->gameObject()->AddComponent<AutoSetAdsIconVisibility>();
    // No event is sent for this icon; it can only have learnt of the purchase from the shop record
    // as it started.
    frame();
    EXPECT_FALSE(other->gameObject()->activeSelf());
}

}  // namespace
}  // namespace rh
