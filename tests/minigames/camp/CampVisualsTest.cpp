#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "minigames/camp/CampVisuals.h"

namespace rh {
namespace {

// The cycle timer's pie: the centre first, then the rim from the top, clockwise, over the arc still to run.
TEST(CampVisualsTest, TheTimerPieRunsClockwiseFromTheTopOverTheArcLeft) {
    std::vector<Vector2> points;
    struct Case {
        float arc;
        Vector2 last;  // where the rim ends
    } cases[] = {
        {360.0f, {0, 1}},  {90.0f, {1, 0}},  {180.0f, {0, -1}},
        {270.0f, {-1, 0}}, {720.0f, {0, 1}},  // more than a turn is a full turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arc);
        camp_visuals::ArcPoints(c.arc, 1.0f, points);
        ASSERT_GE(points.size(), 4u);
        EXPECT_EQ(points.front(), Vector2(0, 0));
        EXPECT_NEAR(points[1].x, 0.0f, 1e-5f);
        EXPECT_NEAR(points[1].y, 1.0f, 1e-5f);
        EXPECT_NEAR(points.back().x, c.last.x, 1e-5f);
        EXPECT_NEAR(points.back().y, c.last.y, 1e-5f);
    }
    // A cycle that has run out (or a bad value) draws nothing.
    for (float arc : {0.0f, -5.0f, std::nanf("")}) {
        camp_visuals::ArcPoints(arc, 1.0f, points);
        EXPECT_TRUE(points.empty()) << arc;
    }
}

}  // namespace
}  // namespace rh
