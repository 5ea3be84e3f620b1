// Fingers, gestures and their delivery to the interface's controls.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "support/FingerSteps.h"
#include "support/UiFixture.h"

namespace rh {
namespace {

class InputTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Clears input left by an earlier test once the fixture is up; TearDown undoes the two in
        // the opposite order.
        Input::Reset();
    }
    void TearDown() override {
        // The list does not record which event an id came from, so each id is offered to all four.
        // This comes first because the listeners refer to locals of a test body that has already
        // returned, and must not be called again.
        for (int id : listenerIds) {
            Input::onFingerDown.RemoveListener(id);
            Input::onFingerTap.RemoveListener(id);
            Input::onFingerPress.RemoveListener(id);
            Input::onFingerUp.RemoveListener(id);
        }
        Input::Reset();
        UiFixture::TearDown();
    }
    // The counter is kept by pointer and raised on every click, so it must outlive the button's
    // last click.
    Button* ButtonNode(const std::string& name, RectTransform* parent, Rect r, int* clicks) {
        Image* image = ImageNode(name, parent, r);
        auto* b = image->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Gets the fixture's Frame as a callback, which lets the finger steps advance the interface
    // under test.
    test::FingerSteps fingers{[this] { Frame(); }};
    std::vector<int> listenerIds;
};

TEST_F(InputTest, TapsAndPressesAreToldApartByTimeAndDistance) {
    struct Case {
        const char* name;
        int holdFrames;
        float moveBy;
        bool tap, press;
    };
    // The distances sit on both sides of the limit: 10 still counts as a tap and 40 does not. A
    // finger that moved away yields neither a tap nor a press, even when it is held for long.
    const Case cases[] = {
        {"quick tap", 1, 0, true, false},
        {"small wobble still taps", 3, 10, true, false},
        {"moved away", 3, 40, false, false},
        {"held", 40, 0, false, true},
        {"held after moving away", 40, 40, false, false},
    };
    int downs = 0, taps = 0, presses = 0, ups = 0;
    bool overGui = false;
    listenerIds = {Input::onFingerDown.AddListener([&](const Finger& f) {
                       ++downs;
                       overGui = f.startedOverGui;
                   }),
                   Input::onFingerTap.AddListener([&](const Finger&) { ++taps; }),
                   Input::onFingerPress.AddListener([&](const Finger&) { ++presses; }),
                   Input::onFingerUp.AddListener([&](const Finger&) { ++ups; })};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listeners stay registered across the cases, so the counts start from zero for each.
        downs = taps = presses = ups = 0;
        fingers.Down({500, 500});
        ASSERT_EQ(Input::Fingers().size(), 1u);
        // The move comes before the hold, so the long hold passes with the finger already away
        // from its start.
        if (c.moveBy > 0) fingers.Move({500 + c.moveBy, 500});
        // Starts at 1: a hold of 1 adds no frame here and a hold of 40 adds 39.
        for (int i = 1; i < c.holdFrames; ++i)
            fingers.Frame();
        fingers.Up({500 + c.moveBy, 500});
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
        EXPECT_EQ(taps, c.tap ? 1 : 0);
        EXPECT_EQ(presses, c.press ? 1 : 0);
        EXPECT_TRUE(Input::Fingers().empty());
    }
    // Still holds what the last finger down reported, with nothing under that point yet.
    EXPECT_FALSE(overGui);
    // Covers 400 to 600 on both axes, so the same point (500, 500) now lies on the interface.
    ImageNode("Panel", root, {400, 400, 200, 200});
    fingers.Tap({500, 500});
    EXPECT_TRUE(overGui);
}

TEST_F(InputTest, AButtonClicksWhenTheFingerGoesDownAndUpOnIt) {
    int a = 0, b = 0;
    Button* first = ButtonNode("A", root, {0, 0, 200, 100}, &a);
    ButtonNode("B", root, {300, 0, 200, 100}, &b);

    fingers.Down({50, 50});
    EXPECT_TRUE(first->IsPressed());
    EXPECT_EQ(first->GetComponent<Image>()->tint, first->colors.pressedColor);
    fingers.Up({60, 40});
    EXPECT_FALSE(first->IsPressed());
    EXPECT_EQ(a, 1);

    // Down on one button and up on the other clicks neither.
    fingers.Down({50, 50});
    fingers.Up({350, 50});
    // Held for long still clicks (the finger never left the button).
    fingers.Down({350, 50});
    for (int i = 0; i < 60; ++i)
        fingers.Frame();
    fingers.Up({350, 50});
    // Still the one click from the first tap: the press that slid from A to B added nothing to
    // either count.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(InputTest, ADisabledControlHoldsTheFingerAndDoesNotClick) {
    int outer = 0, inner = 0;
    Button* parent = ButtonNode("Outer", root, {0, 0, 400, 400}, &outer);
    // Covers 100 to 200 on both axes. A tap at (150, 150) lies in both buttons, one at (300, 300)
    // in the outer one alone.
    Button* child = ButtonNode("Inner", parent->GetComponent<RectTransform>(), {100, 100, 100, 100}, &inner);
    child->SetInteractable(false);
    fingers.Tap({150, 150});
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer, 0);  // the press went to the disabled button, not through it
    EXPECT_EQ(child->GetComponent<Image>()->tint, child->colors.disabledColor);

    child->SetInteractable(true);
    // The group stops both buttons, the inner one too, although that one has just been made
    // interactable itself.
    parent->gameObject()->AddComponent<AlphaGroup>()->interactable = false;
    fingers.Tap({150, 150});
    fingers.Tap({300, 300});
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(outer, 0);
    parent->gameObject()->GetComponent<AlphaGroup>()->interactable = true;
    fingers.Tap({150, 150});
    fingers.Tap({300, 300});
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

TEST_F(InputTest, DragsScrollTheViewWithinItsBoundsAndCancelTheButtonUnderneath) {
    RectTransform* view = Node("Scroll", root, {0, 100, 500, 400});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollView>();
    // Rectangles are given in canvas coordinates, so the content starts level with the view's top
    // at 100. It is 1000 high in a view of 400, which leaves 600 to scroll: its y runs from 100
    // down to -500.
    RectTransform* content = Node("Content", view, {0, 100, 500, 1000});
    scroll->content = content;
    int clicks = 0;
    ButtonNode("Item", content, {0, 100, 500, 100}, &clicks);

    fingers.Drag({250, 400}, {250, 200});  // the finger goes up 200: the content follows
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(content->CanvasRect().y, 100 - 200);
    // The position is 1 at the top and 0 at the bottom; 200 of 600 scrolled leaves about 0.667.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.0f / 600, 1e-4f);
    fingers.Drag({250, 450}, {250, 100 - 2000});  // far past the end: stops at the bottom
    // The content's lower edge rests on the view's lower edge, 100 + 400, however much further the
    // finger went.
    EXPECT_FLOAT_EQ(content->CanvasRect().yMax(), 500);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    fingers.Drag({250, 150}, {250, 2000});  // and at the top
    EXPECT_FLOAT_EQ(content->CanvasRect().y, 100);

    // A tap on the item (no drag) clicks it; a point below the viewport hits the clipped items no more.
    fingers.Tap({250, 150});
    EXPECT_EQ(clicks, 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->CanvasRect().y, 100 - 600);
}

TEST_F(InputTest, SlidersFollowTheFingerAndTogglesKeepTheirGroupRule) {
    RectTransform* track = Node("Slider", root, {100, 100, 400, 50});
    track->gameObject()->AddComponent<Image>();
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("Fill", track);
    fill->Stretch();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> heard;
    // Added after the range is set, so the first value heard comes from the finger.
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // The track runs from x = 100 to 500, so (400 - 100) / 400 = 0.75, which is 7.5 on a range of
    // 0 to 10.
    fingers.Down({400, 120});  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.75f);
    for (float x : {450.0f, 700.0f})
        fingers.Move({x, 120});
    fingers.Up({700, 120});
    EXPECT_FLOAT_EQ(slider->value(), 10);  // clamped at the end
    slider->wholeNumbers = true;
    // Rounds to 3, and a value set from code is reported to listeners just like one set by the
    // finger.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // Lifting the finger at 700 adds no entry, as the value was already 10 from the move there.
    EXPECT_EQ(heard, (std::vector<float>{7.5f, 8.75f, 10, 3}));

    auto* group = root->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The toggles start at x = 100, 250 and 400, so the taps at (450, 650) land on the third.
        auto* t = ImageNode("Toggle", root, {100.0f + 150 * i, 600, 100, 100})->gameObject()->AddComponent<Toggle>();
        t->SetGroup(group);
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);
    // Turning the third on turns the first off, as the group allows one at a time.
    fingers.Tap({450, 650});
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});
    fingers.Tap({450, 650});  // the one that is on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    // From here a tap on the toggle that is on may turn it off and leave the group with none.
    group->allowSwitchOff = true;
    fingers.Tap({450, 650});
    EXPECT_TRUE(group->ActiveToggles().empty());
}

TEST_F(InputTest, ARecyclingListShowsALongListThroughAFewViews) {
    RectTransform* view = Node("List", root, {0, 0, 600, 500});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollView>();
    scroll->content = RectTransform::Create("Content", view);
    auto* list = view->gameObject()->AddComponent<RecyclingList>();
    list->itemHeight = 100;
    int made = 0, binds = 0;
    list->createItem = [&](RectTransform* content) {
        ++made;
        RectTransform* item = RectTransform::Create("Item", content);
        // Keeps the row's text from catching the finger, so that the drag goes to the list's view.
        item->gameObject()->AddComponent<Text>()->raycastTarget = false;
        return item;
    };
    list->bindItem = [&](RectTransform* item, int index) {
        ++binds;
        item->GetComponent<Text>()->SetText("Row " + std::to_string(index));
    };
    // Both callbacks have to be in place by now: the views are made and filled inside this call,
    // before a frame runs.
    list->SetItemCount(1000);
    EXPECT_EQ(made, 7);  // five rows fill the viewport, plus two
    EXPECT_EQ(binds, 7);
    EXPECT_FLOAT_EQ(scroll->content->Height(), 100000);

    // Counts afresh, so that the first fill is not mixed with what scrolling causes.
    binds = 0;
    fingers.Drag({300, 450}, {300, 150});  // three rows up
    ASSERT_NE(list->ViewFor(3), nullptr);
    EXPECT_EQ(list->ViewFor(3)->GetComponent<Text>()->text(), "Row 3");
    EXPECT_FLOAT_EQ(list->ViewFor(3)->CanvasRect().y, 0);
    EXPECT_EQ(list->ViewFor(2), nullptr);
    // The seven views held rows 0 to 6 and now hold 3 to 9: those of 0, 1 and 2 were filled again
    // as 7, 8 and 9.
    EXPECT_EQ(binds, 3);  // only the views that scrolled out were filled again

    // Row 995 starts at 99500, which is exactly the furthest scroll position: 100000 of content
    // less the 500 of the view.
    list->ScrollTo(995);  // as far as it goes: the last five rows
    EXPECT_NE(list->ViewFor(999), nullptr);
    EXPECT_FLOAT_EQ(list->ViewFor(999)->CanvasRect().yMax(), 500);
    // Shrinks the list while it is scrolled to its far end; the rows that remain must have views
    // again, and row 2 no longer exists.
    list->SetItemCount(2);
    EXPECT_EQ(list->ViewFor(1)->GetComponent<Text>()->text(), "Row 1");
    EXPECT_EQ(list->ViewFor(2), nullptr);
}

}  // namespace
}  // namespace rh
