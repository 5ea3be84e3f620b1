#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Motion.h"
#include "engine/tween/TweenManager.h"

namespace rh {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MotionTest, AJumpRisesToItsHeightHalfWayThroughEachHopAndLandsOnItsEnd) {
    const Vector3 from{0, 0, 0};
    const Vector3 to{4, 0, 2};
    const Vector3 lift{0, 2, 0};
    struct Case {
        int jumps;
        float p;
        Vector3 expected;
    } cases[] = {
        {1, 0.0f, from},
        {1, 0.5f, {2, 2, 1}},         // the top of the one hop, over the middle of the line
        {1, 0.25f, {1, 1.5f, 0.5f}},  // 4 u (1 - u) = 0.75
        {1, 1.0f, to},
        {2, 0.25f, {1, 2, 0.5f}},  // the top of the first of two hops
        {2, 0.5f, {2, 0, 1}},      // between the hops: on the ground
        {0, 0.5f, {2, 2, 1}},      // no hops count as one
        {1, 1.5f, to},             // past the end (an overshooting ease): clamped
        {1, -1.0f, from},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps at " << c.p);
        ExpectNear(motion::JumpPoint(from, to, lift, c.jumps, c.p), c.expected);
    }
    ExpectNear(motion::JumpPoint(from, to, lift, 1, std::nanf("")), from);
}

TEST(MotionTest, ACatmullRomPathPassesThroughEveryPointInEqualShares) {
    const std::vector<Vector3> points{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}};
    ExpectNear(motion::CatmullRomPoint(points, 0.0f), points[0]);
    ExpectNear(motion::CatmullRomPoint(points, 0.5f), points[1]);
    ExpectNear(motion::CatmullRomPoint(points, 1.0f), points[2]);
    // Between the points the curve is smooth: symmetric points give a symmetric curve.
    const Vector3 a = motion::CatmullRomPoint(points, 0.25f);
    const Vector3 b = motion::CatmullRomPoint(points, 0.75f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.x + b.x, 4.0f, 1e-5f);
    EXPECT_GT(a.y, 0.5f);  // above the straight line from the first to the second point
    ExpectNear(motion::CatmullRomPoint(std::vector<Vector3>{{1, 2, 3}}, 0.7f), {1, 2, 3});
    ExpectNear(motion::CatmullRomPoint({}, 0.5f), Vector3::zero());
}

class MotionTweenTest : public ::testing::Test {
protected:
    void SetUp() override { tm.Reset(); }
    void TearDown() override { tm.Reset(); }
    void Step(float dt) { tm.Update(dt, dt); }
    TweenManager& tm = TweenManager::Instance();
};

TEST_F(MotionTweenTest, AJumpTweenStartsWhereTheValueIsWhenItStartsAndEndsExactlyOnItsEnd) {
    Vector3 position{10, 0, 0};
    motion::Jump([&] { return position; }, [&](Vector3 v) { position = v; }, {14, 0, 0}, {0, 3, 0}, 1, 1.0f)
        .SetEase(Ease::Linear);
    position = {12, 0, 0};  // moved before the tween's first step
    Step(0.5f);
    ExpectNear(position, {13, 3, 0});
    Step(0.5f);
    ExpectNear(position, {14, 0, 0}, 0.0f);
    EXPECT_EQ(tm.ActiveCount(), 0);
}

TEST_F(MotionTweenTest, APathTweenFollowsTheCurveAndEndsOnTheLastPoint) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    Vector3 position{};
    motion::Path([&](Vector3 v) { position = v; }, points, 0.3f).SetEase(Ease::Linear);
    Step(0.15f);
    ExpectNear(position, points[1]);
    Step(0.15f);
    ExpectNear(position, points[2]);
    // Nothing to follow: refused, nothing runs.
    EXPECT_FALSE(motion::Path([&](Vector3 v) { position = v; }, {}, 1.0f).IsActive());
}

}  // namespace
}  // namespace rh
