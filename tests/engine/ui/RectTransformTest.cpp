/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle in canvas units,
 * and how offsets and sizes read back from them. Nodes hang under the fixture's root, and the
 * expected numbers rest on a canvas of 1080 x 1920. Layout values have y up while canvas
 * rectangles have y down, so an expected y counts from the top edge.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "support/UiFixture.h"

namespace rh {
namespace {

using test::UiFixture;

class RectTransformTest : public UiFixture {};

void ExpectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheNodeOnTheCanvas) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;  // canvas units, y down
    };
    // Centred case: the pivot lands on (540, 960), and half of 200 x 100 taken off gives (440,
    // 910). When stretched, the size delta is added to the anchor span: 1080 - 20 = 1060.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        // Layout space has y up: a positive anchored y moves the node towards the top of the canvas.
        {"centred, moved up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 100}, {200, 100}, {450, 810, 200, 100}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 30, 100, 50}},
        {"bottom-right corner, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50}, {980, 1870, 100, 50}},
        {"stretched, 10 inset all round", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1060, 1900}},
        {"top bar of the full width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 0, 1080, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = RectTransform::Create(c.name, root);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(rt->CanvasRect(), c.expected);
    }
}

TEST_F(RectTransformTest, NestedNodesFollowTheirParentAndItsScale) {
    RectTransform* panel = RectTransform::Create("Panel", root);
    panel->Place({0.5f, 0.5f}, {400, 400});
    RectTransform* child = RectTransform::Create("Child", panel);
    child->Stretch();
    child->SetOffsetMin({10, 20});    // left 10, bottom 20
    child->SetOffsetMax({-30, -40});  // right 30, top 40
    // The panel covers 340 to 740 across and 760 to 1160 down, so the child starts at (340 + 10,
    // 760 + 40) and loses 40 in width and 60 in height.
    ExpectRect(child->CanvasRect(), {350, 800, 360, 340});
    EXPECT_NEAR(child->Size().x, 360, 1e-3f);

    // Scaling the panel about its pivot (the canvas centre) halves everything below it.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel->CanvasRect(), {440, 860, 200, 200});
    ExpectRect(child->CanvasRect(), {445, 880, 180, 170});
    // Sizes in own units do not change with the scale.
    EXPECT_NEAR(child->Size().x, 360, 1e-3f);

    // The point lies 50 right of the pivot and 25 above it; divided by the scale of 0.5 that is
    // (100, 50), with y up again.
    const Vector2 local = panel->CanvasToLocal({540 + 50, 960 - 25});
    EXPECT_NEAR(local.x, 100, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndSizeAgreeWithEachOther) {
    RectTransform* rt = RectTransform::Create("Node", root);
    rt->anchorMin = {0.2f, 0.1f};
    rt->anchorMax = {0.6f, 0.3f};
    rt->pivot = {0.25f, 0.75f};
    rt->SetOffsetMin({5, 7});
    // Setting the second corner must leave the first where it was, even with a pivot off the
    // centre.
    rt->SetOffsetMax({-11, 13});
    EXPECT_NEAR(rt->offsetMin().x, 5, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().y, 7, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().x, -11, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, 13, 1e-3f);
    EXPECT_NEAR(rt->Width(), 1080 * 0.4f - 16, 1e-3f);
    // Axis 1 is the height.
    rt->SetSizeWithCurrentAnchors(1, 500);
    EXPECT_NEAR(rt->Height(), 500, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().x, 5, 1e-3f);  // the other axis is untouched
}

}  // namespace
}  // namespace rh
