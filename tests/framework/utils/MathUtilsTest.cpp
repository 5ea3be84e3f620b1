/*
 * Checks number and vector helpers, then the resizing of a rectangle stored as offsets from its
 * anchors. The tests share no state and can run in any order. Much of what they fix is convention:
 * which turn is positive, what a negative exponent gives, and which edge moves on a resize.
 */
#include <gtest/gtest.h>

#include "framework/utils/MathUtils.h"
#include "framework/utils/RectangleExtensions.h"

namespace rh {
namespace {

// A negative exponent counts as zero, so 7^-3 is 1 and not a fraction cut down to 0. The 10^30 row
// is far past 64 bits, so it needs the big integer.
TEST(MathUtilsTest, PowBigInt) {
    struct Case {
        int f, p;
        const char* value;
    } cases[] = {
        {2, 10, "1024"}, {10, 30, "1000000000000000000000000000000"},
        {-2, 3, "-8"},   {7, 0, "1"},
        {7, -3, "1"},    {0, 0, "1"},
        {0, 5, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathUtils::PowBigInt(c.f, c.p).ToString(), c.value) << c.f << "^" << c.p;
}

TEST(MathUtilsTest, RemapRotateAndSide) {
    EXPECT_FLOAT_EQ(MathUtils::Remap(5, 0, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(MathUtils::Remap(15, 0, 10, 0, 100), 150);  // not clamped
    // The output range may run downwards: 2 is 0.2 of the way from 0 to 10, so the result is 100 +
    // 0.2 * (0 - 100) = 80.
    EXPECT_FLOAT_EQ(MathUtils::Remap(2, 0, 10, 100, 0), 80);
    EXPECT_FLOAT_EQ(MathUtils::Remap(0, -1, 1, 10, 20), 15);

    const Vector2 turned = MathUtils::Rotate({1, 0}, Mathf::PI / 2);
    // Pi / 2 is not exact in a float, so its cosine is a tiny value near zero and the check needs
    // a tolerance.
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);  // counter-clockwise

    EXPECT_LT(MathUtils::AngleDirection2D({1, 0}, {0, 1}), 0);   // counter-clockwise of the reference
    EXPECT_GT(MathUtils::AngleDirection2D({1, 0}, {0, -1}), 0);  // clockwise
    EXPECT_EQ(MathUtils::AngleDirection2D({1, 0}, {3, 0}), 0);
    // The result is the plain product a.y * b.x - a.x * b.y, here 15 - 14 = 1. It is neither an
    // angle nor scaled to unit length, so its sign is what gives the side.
    EXPECT_FLOAT_EQ(MathUtils::AngleDirection2D({2, 3}, {5, 7}), 3 * 5 - 2 * 7);
}

// The width goes from 100 to 160, and the pivot splits the extra 60: its share moves the left
// edge, the rest moves the right. At 0.5 both edges move by 30, to -80 and 80; at 1 the left edge
// takes all 60 and goes from -50 to -110.
TEST(RectangleExtensionsTest, ResizingKeepsThePivotInPlace) {
    struct Case {
        Vector2 pivot;
        Vector2 offsetMin, offsetMax;
    } cases[] = {
        {{0, 0}, {-50, -20}, {110, 20}},
        {{1, 1}, {-110, -20}, {50, 20}},
        {{0.5f, 0.5f}, {-80, -20}, {80, 20}},
    };
    for (const auto& c : cases) {
        RectangleOffsets rect{{-50, -20}, {50, 20}, c.pivot, {}};
        RectangleExtensions::SetWidth(rect, 160);
        EXPECT_EQ(rect.offsetMin, c.offsetMin) << c.pivot.x;
        EXPECT_EQ(rect.offsetMax, c.offsetMax) << c.pivot.x;
        EXPECT_FLOAT_EQ(RectangleExtensions::GetWidth(rect), 160);
        EXPECT_FLOAT_EQ(RectangleExtensions::GetHeight(rect), 40);
    }
    // Stretched between anchors 300 apart: the offsets change by the difference only.
    RectangleOffsets stretched{{10, 0}, {-10, 0}, {0.5f, 0}, {300, 0}};
    // The width is the anchor distance plus the difference of the offsets: 300 + (-10 - 10) = 280.
    EXPECT_FLOAT_EQ(RectangleExtensions::GetWidth(stretched), 280);
    // The height starts at 0 and the pivot's y is 0, so all 30 go to the top edge. The x offsets
    // must stay untouched.
    RectangleExtensions::SetHeight(stretched, 30);
    EXPECT_EQ(stretched.offsetMax, (Vector2{-10, 30}));
    EXPECT_EQ(stretched.offsetMin, (Vector2{10, 0}));
}

}  // namespace
}  // namespace rh
