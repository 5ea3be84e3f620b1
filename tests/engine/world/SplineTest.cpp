/*
 * Checks movement along a spline track measured by arc length, first on the track alone, then with
 * objects riding it. A track turns a percent into a position and heading, a follower advances its
 * percent by speed and time, and a positioner derives its percent from the follower it targets.
 * Most expected values come from a 10-unit square, so they can be worked out by hand: units along
 * the track divided by 40 when closed, or by 30 when open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/world/SplineFollower.h"
#include "engine/world/SplineTrack.h"

namespace rh {
namespace {

using test::WorldTest;

// Compares by component with non-fatal checks, so a single failure still shows the other axes.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class SplineTest : public WorldTest {
protected:
    // A 10 x 10 square with straight sides, 40 units round (closed) or 30 (open).
    SplineTrack* Square(bool closed) {
        // The point order sets the direction of travel: +x, +z, -x, then -z back to the start if
        // closed. Closed corners therefore fall at 0, 0.25, 0.5 and 0.75.
        auto* track = GameObject::Create("track")->AddComponent<SplineTrack>();
        track->SetType(SplineType::Linear);
        track->SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, closed);
        return track;
    }
    SplineFollower* Follower(SplineTrack* track, double percent = 0.0) {
        auto* f = GameObject::Create("head")->AddComponent<SplineFollower>();
        f->SetTrack(track);
        f->SetPercent(percent);
        return f;
    }
};

TEST_F(SplineTest, PercentIsAShareOfTheLengthAndWrapsOnAClosedTrack) {
    SplineTrack* track = Square(true);
    EXPECT_NEAR(track->length(), 40.0f, 1e-4f);
    // Percent times 40 gives the units travelled: 0.3 is 12, the whole first side plus 2 up the
    // second. 1.125 wraps to 0.125, and -0.125 to 0.875, which is 35 units or halfway down the
    // last side.
    struct Case {
        double percent;
        Vector3 position;
        Vector3 forward;
    } cases[] = {
        {0.0, {0, 0, 0}, {1, 0, 0}},     {0.125, {5, 0, 0}, {1, 0, 0}},  {0.3, {10, 0, 2}, {0, 0, 1}},
        {0.625, {5, 0, 10}, {-1, 0, 0}}, {0.875, {0, 0, 5}, {0, 0, -1}}, {1.125, {5, 0, 0}, {1, 0, 0}},
        {-0.125, {0, 0, 5}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        SplineSample s = track->Evaluate(c.percent);
        ExpectNear(s.position, c.position);
        ExpectNear(s.forward, c.forward);
        ExpectNear(track->EvaluatePosition(c.percent), c.position);
    }
    // 0.9 is 36 units; 8 more makes 44, which wraps to 4, or 0.1. The next line runs the same trip
    // in reverse.
    EXPECT_NEAR(track->Travel(0.9, 8.0f), 0.1, 1e-6);
    EXPECT_NEAR(track->Travel(0.1, 8.0f, SplineDirection::Backward), 0.9, 1e-6);
    EXPECT_NEAR(track->DistanceToPercent(50.0f), 0.25, 1e-6);
    EXPECT_NEAR(track->PercentToDistance(0.75), 30.0f, 1e-4f);
    // Projection gives the percent of the nearest track point. The second point is closest to (0,
    // 0, 7.5) on the last side, 32.5 units along, hence 0.8125.
    EXPECT_NEAR(track->Project({5, 3, -4}), 0.125, 1e-4);
    EXPECT_NEAR(track->Project({-2, 0, 7.5f}), 0.8125, 1e-4);

    // The track moves, turns and scales with its object.
    track->transform().SetPosition({100, 0, 0});
    track->transform().SetEulerAngles({0, 90, 0});
    track->transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(track->length(), 80.0f, 1e-3f);
    // Local (5, 0, 0) doubles to (10, 0, 0), the 90 degree yaw turns it to (0, 0, -10), and the
    // position adds 100 on x. Uniform scale leaves the percent of a point unchanged.
    ExpectNear(track->EvaluatePosition(0.125), {100, 0, -10});
    ExpectNear(track->Evaluate(0.125).forward, {0, 0, -1});
    EXPECT_NEAR(track->Project({100, 0, -10}), 0.125, 1e-4);
}

TEST_F(SplineTest, AnOpenTrackStopsAtItsEnds) {
    SplineTrack* track = Square(false);
    EXPECT_NEAR(track->length(), 30.0f, 1e-4f);
    ExpectNear(track->EvaluatePosition(1.5), {0, 0, 10});
    ExpectNear(track->EvaluatePosition(-0.5), {0, 0, 0});
    // Exact comparison: overshooting must clamp to the end itself, not to something near it.
    EXPECT_EQ(track->Travel(0.9, 100.0f), 1.0);
    EXPECT_EQ(track->Travel(0.1, 100.0f, SplineDirection::Backward), 0.0);

    // The capture has to exist before SetPoints, which logs the warning.
    LogCapture log;
    auto* lone = GameObject::Create("lone")->AddComponent<SplineTrack>();
    lone->SetPoints({{1, 2, 3}}, true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "needs two"));
    EXPECT_EQ(lone->length(), 0.0f);
    ExpectNear(lone->EvaluatePosition(0.5), {1, 2, 3});
    // With zero length there is no distance to convert into percent, so travel returns its
    // starting value.
    EXPECT_EQ(lone->Travel(0.5, 3.0f), 0.5);
}

TEST_F(SplineTest, ASmoothTrackPassesThroughItsPointsAtAnEvenPace) {
    auto* track = GameObject::Create("ring")->AddComponent<SplineTrack>();
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * Mathf::PI / 4.0f;
        points.push_back({10 * std::cos(a), 0, 10 * std::sin(a)});
    }
    track->SetPoints(points, true);
    // The 2% margin is tight enough to tell a curve from straight chords: the eight chords add up
    // to about 61.2, while the circle is about 62.8 and the lowest accepted length about 61.6.
    EXPECT_NEAR(track->length(), 2 * Mathf::PI * 10, 0.02f * 2 * Mathf::PI * 10);
    // A regular ring: its points sit at equal shares of the length.
    for (int i = 0; i < 8; ++i)
        ExpectNear(track->EvaluatePosition(i / 8.0), points[static_cast<size_t>(i)], 1e-2f);
    // Equal steps of percent are equal steps along the curve.
    const int steps = 400;
    float expected = track->length() / steps;
    Vector3 previous = track->EvaluatePosition(0.0);
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = track->EvaluatePosition(static_cast<double>(i) / steps);
        // Distance is the straight chord, but at 50 steps between neighbouring points it is almost
        // equal to the arc.
        EXPECT_NEAR(Vector3::Distance(p, previous), expected, expected * 0.02f) << i;
        previous = p;
    }
}

TEST_F(SplineTest, AFollowerGoesRoundAClosedTrackAndStopsAtTheEndOfAnOpenOne) {
    SplineTrack* loop = Square(true);
    SplineFollower* head = Follower(loop, 0.0);
    head->followSpeed = 10.0f;
    for (int i = 0; i < 250; ++i)
        Frame();  // 5 s: 50 units on a 40-unit loop
    // 50 units less one lap of 40 leaves 10, the first corner.
    EXPECT_NEAR(head->percent(), 0.25, 1e-3);
    ExpectNear(head->transform().position(), {10, 0, 0}, 0.05f);
    head->direction = SplineDirection::Backward;
    for (int i = 0; i < 75; ++i)
        Frame();  // 15 units back, across the start
    EXPECT_NEAR(head->percent(), 0.875, 1e-3);
    ExpectNear(head->transform().forward(), {0, 0, 1});  // faces its way: back up the last side

    SplineTrack* line = Square(false);
    SplineFollower* runner = Follower(line, 0.5);
    runner->followSpeed = 10.0f;
    int ends = 0;
    // The remaining frames keep pushing against the end, so a count of one shows that arrival is
    // reported once, not per frame.
    runner->onEndReached = [&] { ++ends; };
    for (int i = 0; i < 150; ++i)
        Frame();  // 30 units wanted, 15 left
    EXPECT_EQ(runner->percent(), 1.0);
    EXPECT_EQ(ends, 1);
    runner->wrapMode = SplineWrap::PingPong;
    runner->SetPercent(0.9);
    // From 27 units it reaches 30 and returns to 27, so the percent is unchanged; the flipped
    // direction and the second end notice prove the bounce.
    runner->Move(6.0f);  // 3 to the end, 3 back
    EXPECT_NEAR(runner->percent(), 0.9, 1e-6);
    EXPECT_EQ(runner->direction, SplineDirection::Backward);
    EXPECT_EQ(ends, 2);
}

TEST_F(SplineTest, APositionerKeepsItsDistanceFromItsTargetInTheSameFrame) {
    SplineTrack* loop = Square(true);
    SplineFollower* head = Follower(loop, 0.05);  // 2 units past the start
    // No frame runs before the first checks, so the setters alone must put the car in place.
    auto make = [&](float distance, PositionerMode mode) {
        auto* p = GameObject::Create("car")->AddComponent<SplinePositioner>();
        p->mode = mode;
        p->SetTrack(loop);
        p->SetTarget(head);
        p->SetDistance(distance);
        return p;
    };
    SplinePositioner* wagon = make(5.0f, PositionerMode::Behind);
    SplinePositioner* seat = make(1.0f, PositionerMode::Ahead);
    SplinePositioner* back = make(-1.0f, PositionerMode::Ahead);  // a negative distance counts the other way
    // The head is at 2 units; 5 behind is -3, which wraps to 37 of 40.
    EXPECT_NEAR(wagon->percent(), 0.925, 1e-6);                   // across the start, on the last side
    ExpectNear(wagon->transform().position(), {0, 0, 3});
    ExpectNear(wagon->transform().forward(), {0, 0, -1});
    EXPECT_NEAR(seat->percent(), 0.075, 1e-6);
    EXPECT_NEAR(back->percent(), 0.025, 1e-6);

    // The head moves; its cars are where they belong by the end of the same frame.
    head->followSpeed = 10.0f;
    // At speed 10 this is one unit, or 0.025, for the head and both cars checked.
    Frame(0.1f);
    EXPECT_NEAR(head->percent(), 0.075, 1e-4);
    EXPECT_NEAR(wagon->percent(), 0.95, 1e-4);
    EXPECT_NEAR(seat->percent(), 0.1, 1e-4);

    // Travelling backward, "behind" is the other way along the track.
    head->followSpeed = 0.0f;
    head->direction = SplineDirection::Backward;
    head->SetPercent(0.5);
    Frame();
    // The head is at 20 units and "behind" now adds 5, giving 25. The track runs toward -x there,
    // but the car takes its target's direction and faces +x.
    EXPECT_NEAR(wagon->percent(), 0.625, 1e-6);
    ExpectNear(wagon->transform().forward(), {1, 0, 0});

    // Offsets: sideways along the car's own right, upward along the track's up.
    head->direction = SplineDirection::Forward;
    head->SetPercent(0.125);  // (5, 0, 0) heading +x
    head->motionOffset = {2.0f, 1.0f};
    head->Apply();
    // Heading +x with y up, right is -z, so 2 sideways gives z = -2.
    ExpectNear(head->transform().position(), {5, 1, -2});
    wagon->motionOffset = {-2.0f, 0.0f};
    wagon->Apply();
    // Five behind the head is percent 0. The head's own offset does not carry over: only the car's
    // -2 counts, moving it to z = +2.
    ExpectNear(wagon->transform().position(), {0, 0, 2});
    // Without a target it stays at its percent.
    wagon->SetTarget(nullptr);
    // Set after the target is cleared, because a targeted car takes its percent from the target.
    wagon->SetPercent(0.5);
    Frame();
    EXPECT_NEAR(wagon->percent(), 0.5, 1e-9);
}

}  // namespace
}  // namespace rh
