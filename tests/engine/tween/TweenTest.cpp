/*
 * Checks easing functions, keyframe curves, tweens and sequences through their public calls. The
 * ease and curve tests evaluate plain values, while the tween tests share one process-wide manager
 * that the fixture empties around each test. A typical tween test binds a tween to local
 * variables, configures it through chained setters, feeds time to the manager, and then compares
 * the variables, callback counters and handle state. Tweens move only when the manager is updated
 * or when they are explicitly completed, so the order of creating, changing a variable and
 * stepping is part of what is tested. Many frame steps are 0.25 or 0.125 because binary fractions
 * add up without rounding, which lets a test land exactly on a delay or loop boundary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace rh {
namespace {

// Kept by hand: the loops below cover only what is listed here, so a new ease has to be added to
// get the end point and name checks.
constexpr Ease ALL_EASES[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// The end points are compared exactly, not within a tolerance, because a finished tween must land
// on its end value. Times outside 0..1 give the nearer end.
TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsTime) {
    for (Ease e : ALL_EASES) {
        SCOPED_TRACE(std::string(Easing::Name(e)));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        // NaN compares false with everything, so a clamp made of plain comparisons could let it
        // through. The rule is that it counts as the start.
        EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f);
        // Continuous at the ends: no jump right after the start or right before the end.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-6f), 0.0f, 0.01f);
        // The tolerance is much wider than the time step because some eases are very steep at an
        // end. A quarter circle, for example, has already moved by about sqrt(2e-6) = 0.0014 after
        // a millionth of the time.
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

// The out ease is the in ease turned by half a turn: out(t) = 1 - in(1 - t). For the quadratic at
// 0.25 that is 1 - 0.75 * 0.75 = 0.4375. The in-out ease has the same symmetry with itself, which
// forces it through 0.5 at half time.
TEST(EaseTest, OutEasesMirrorInEasesAndInOutJoinsThemAtHalf) {
    struct Family {
        Ease in, out, inOut;
        bool inOutIsScaledIn;  // the in-out ease is the in ease squeezed into the first half
    } families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, true},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, true},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, true},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    };
    // Back and elastic skip only the scaled-in check; the mirror and symmetry checks still apply
    // to them.
    for (const Family& f : families) {
        SCOPED_TRACE(std::string(Easing::Name(f.in)));
        EXPECT_NEAR(Easing::Evaluate(f.inOut, 0.5f), 0.5f, 1e-4f);
        for (float t : {0.1f, 0.25f, 0.4f, 0.6f, 0.9f}) {
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1.0f - Easing::Evaluate(f.in, 1.0f - t), 1e-4f) << t;
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 1.0f - Easing::Evaluate(f.inOut, 1.0f - t), 1e-4f) << t;
            // Restricted to the first half because 2t would pass 1 beyond it and be clamped. For
            // the quadratic at 0.25 the expected value is 0.5 * 0.5 * 0.5 = 0.125.
            if (f.inOutIsScaledIn && t < 0.5f) {
                EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 0.5f * Easing::Evaluate(f.in, 2.0f * t), 1e-4f) << t;
            }
        }
    }
    // A few fixed points.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Linear, 0.3f), 0.3f);
    // 1 - 0.5^2; the quartic below is likewise 1 - 0.5^4 = 0.9375.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuart, 0.5f), 0.9375f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutSine, 0.5f), 0.70710678f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);  // the first landing
}

TEST(EaseTest, BackEasesOvershootByTheGivenAmount) {
    // Samples the inside of the range in steps of 0.001 and leaves out both ends, so the result is
    // the largest sampled value and may lie slightly under the true peak. The 0.001 tolerances
    // below leave room for that.
    auto peak = [](Ease e, float s) {
        float best = 0.0f;
        for (int i = 1; i < 1000; ++i)
            best = std::max(best, Easing::Evaluate(e, i / 1000.0f, s));
        return best;
    };
    // Starts at 1 so that any lower sample replaces it; a result below 0 means the ease swings
    // under its start value.
    auto dip = [](Ease e, float s) {
        float low = 1.0f;
        for (int i = 1; i < 1000; ++i)
            low = std::min(low, Easing::Evaluate(e, i / 1000.0f, s));
        return low;
    };
    // The default swings about 10 % past the end (out) or before the start (in).
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.5f), 1.0f);
    EXPECT_NEAR(peak(Ease::OutBack, Easing::DEFAULT_OVERSHOOT), 1.0998f, 0.001f);
    EXPECT_NEAR(dip(Ease::InBack, Easing::DEFAULT_OVERSHOOT), -0.0998f, 0.001f);
    // The in-out form has to swing out on both sides, so it is checked for a peak above 1 and also
    // for a dip below 0.
    EXPECT_GT(peak(Ease::InOutBack, Easing::DEFAULT_OVERSHOOT), 1.05f);
    EXPECT_LT(dip(Ease::InOutBack, Easing::DEFAULT_OVERSHOOT), -0.05f);
    // More overshoot swings further; none is a plain cubic.
    EXPECT_GT(peak(Ease::OutBack, 3.0f), peak(Ease::OutBack, Easing::DEFAULT_OVERSHOOT));
    EXPECT_LE(peak(Ease::OutBack, 0.0f), 1.0f);
    // With no overshoot both sides come to 1 - 0.7^3 = 0.657.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.3f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.3f), 1e-6f);
    // Other eases ignore the overshoot.
    EXPECT_EQ(Easing::Evaluate(Ease::OutQuad, 0.3f, 5.0f), Easing::Evaluate(Ease::OutQuad, 0.3f));
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesFallBackToLinear) {
    for (Ease e : ALL_EASES) {
        // A fresh capture for each name ties a warning to the ease that caused it.
        LogCapture log;
        EXPECT_EQ(Easing::FromName(Easing::Name(e)), e) << Easing::Name(e);
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    }
    EXPECT_EQ(Easing::FromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(Easing::FromName("InBack"), Ease::InBack);
    EXPECT_EQ(Easing::FromName("InOutSine"), Ease::InOutSine);

    // Matching is exact: letter case and a trailing space both make a name unknown.
    for (const char* bad : {"Bogus", "", "outback", "OutBack "}) {
        LogCapture log;
        EXPECT_EQ(Easing::FromName(bad), Ease::Linear) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("Unknown ease \"") + bad + "\"")) << bad;
        // Starts at something other than Linear, so that writing the fallback into the output on
        // failure would show up. A failed TryFromName must leave its output alone.
        Ease out = Ease::OutQuad;
        EXPECT_FALSE(Easing::TryFromName(bad, out));
        EXPECT_EQ(out, Ease::OutQuad);
    }
}

// Keys are given as time, value, incoming slope, outgoing slope. Outside the first and last key
// the curve holds the nearer key's value and does not extrapolate.
TEST(AnimationCurveTest, HermiteSegmentsClampedOutsideTheKeys) {
    // From (0, 2) to (2, 6) the slope is 2, so time 0.5 gives 2 + 0.5 * 2 = 3.
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(9.0f), 6.0f);

    // Flat tangents give the smooth step 3s^2 - 2s^3.
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);

    // Tangents shape the segment: leaving with slope 4 overshoots early.
    const AnimationCurve steep{{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(steep.Evaluate(0.5f), 1.0f);  // 0.5 + 0.125 * 4

    // A rise and fall, given out of order: the keys are sorted.
    const AnimationCurve punch{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}};
    // The next check indexes the keys, so a wrong count has to stop the test here.
    ASSERT_EQ(punch.Length(), 3);
    EXPECT_FLOAT_EQ(punch.Keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(punch.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(punch.Evaluate(0.75f), 0.5f);

    // A curve without keys evaluates to 0, and one with a single key is constant.
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve({{0.2f, 7.0f}}).Evaluate(0.9f), 7.0f);
}

// Times and values must be finite, while an infinite tangent is legal and has a meaning of its
// own: the segment holds its left value until the next key.
TEST(AnimationCurveTest, BadKeysAreDroppedAndInfiniteTangentsStep) {
    LogCapture log;
    AnimationCurve curve{{0.0f, 0.0f}, {std::nanf(""), 3.0f}, {1.0f, 1.0f}};
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "dropped"));
    // AddKey returns the index at which the key was placed after sorting, or -1 when it was
    // refused. The valid key at 0.5 below lands between 0 and 1 and so gets index 1.
    EXPECT_EQ(curve.AddKey(0.5f, std::numeric_limits<float>::infinity()), -1);
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.AddKey(0.5f, 0.25f), 1);

    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step{{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}};
    // The jump happens exactly at the right key: 0.99 still gives 1, and 1.0 already gives 5.
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

// ---- Tweens

class TweenTest : public ::testing::Test {
protected:
    // The manager outlives each test. A tween left over from an earlier one would refer to local
    // variables that no longer exist, and it would also upset the active counts.
    void SetUp() override { tm.Reset(); }
    void TearDown() override { tm.Reset(); }
    // Game time and real time advance together unless a test says otherwise.
    void Step(float dt, int frames = 1) {
        // Frames are issued one by one and not summed, since Step(0.25f, 4) and Step(1.0f) differ
        // for start times and callbacks even though both advance one second.
        for (int i = 0; i < frames; ++i)
            tm.Update(dt, dt);
    }
    // Holds v by reference, so the variable must outlive the tween or the tween must be killed
    // first. The ease is left at its default; tests that expect linear values set it themselves.
    static TweenHandle Move(float& v, float end, float duration) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }

    // The same instance serves the whole test program, so the pool size carries over from one test
    // to the next.
    TweenManager& tm = TweenManager::Instance();
    int owner = 0;  // something to use as a tween's target
};

// Runs one tween for each supported kind of value side by side and reads them at the half and at
// the end.
TEST_F(TweenTest, ValuesOfEveryKindAtHalfTime) {
    float f = 0.0f;
    Vector2 v2{0, 0};
    Vector3 v3{1, 1, 1};
    Color c = Color::black();
    int n = 0;
    float viaPointer = 10.0f;
    float given = -1.0f;
    Move(f, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To(&v2, Vector2{4, -8}, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{3, 5, 1}, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color(1, 1, 1, 0), 1.0f).SetEase(Ease::Linear);
    Tween::To(&n, 5, 1.0f).SetEase(Ease::Linear);
    Tween::To(&viaPointer, 20.0f, 1.0f);  // the default ease, OutQuad
    // Has no variable to read from: the start is given, and the result goes only to the callback.
    Tween::Value(100.0f, 200.0f, 1.0f, [&](float x) { given = x; }).SetEase(Ease::Linear);

    Step(0.5f);
    EXPECT_FLOAT_EQ(f, 5.0f);
    EXPECT_EQ(v2, (Vector2{2, -4}));
    EXPECT_EQ(v3, (Vector3{2, 3, 1}));
    EXPECT_EQ(c, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Cutting off the fraction would give 2 here.
    EXPECT_EQ(n, 3);  // 2.5 rounds up
    // OutQuad at 0.5 is 0.75, so the value is 10 + 0.75 * 10.
    EXPECT_FLOAT_EQ(viaPointer, 17.5f);
    EXPECT_FLOAT_EQ(given, 150.0f);

    Step(0.5f);
    EXPECT_FLOAT_EQ(f, 10.0f);
    EXPECT_EQ(n, 5);
    EXPECT_FLOAT_EQ(viaPointer, 20.0f);
    EXPECT_FLOAT_EQ(given, 200.0f);
    // Finished tweens are gone by the end of the update that finished them, without an extra
    // frame.
    EXPECT_EQ(tm.ActiveCount(), 0);
}

// A tween reads its start at its first update and not when it is created, so a change made in
// between counts. A relative tween then adds its end value to that start.
TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAndRelativeAddsToIt) {
    float a = 0.0f, b = 2.0f, from = 7.0f;
    Move(a, 10.0f, 1.0f).SetEase(Ease::Linear);
    Move(b, 3.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    // The value passed is where the motion begins; the variable's present value, 7, becomes the
    // end.
    Tween::From([&] { return from; }, [&](float x) { from = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    a = 4.0f;  // changed after creation, before the first update
    Step(0.25f);
    EXPECT_FLOAT_EQ(a, 5.5f);     // 4 -> 10
    EXPECT_FLOAT_EQ(b, 2.75f);    // 2 -> 5
    EXPECT_FLOAT_EQ(from, 1.0f);  // a From tween shows its start at once, even during its delay
    // Brings the clock to 1.0, which the From tween spends entirely on its delay, so its own
    // motion begins with the next step.
    Step(0.75f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(from, 4.0f);  // half way from 1 back to 7
    Step(0.5f);
    EXPECT_FLOAT_EQ(from, 7.0f);
    EXPECT_FLOAT_EQ(b, 5.0f);
}

// The start value is read when the delay ends, and neither Elapsed nor Duration counts the delay.
TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValue) {
    float v = 0.0f;
    int started = 0;
    TweenHandle h = Move(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
    Step(0.25f);
    v = 2.0f;  // the tween has not read its start yet
    Step(0.125f);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.0f);
    EXPECT_FLOAT_EQ(h.Duration(), 1.0f);
    // 0.25 + 0.125 + 0.125 is exactly 0.5, so the tween starts on this frame with no time of its
    // own played yet.
    Step(0.125f);  // the delay is over
    EXPECT_EQ(started, 1);
    Step(0.5f);
    // Half way from the 2 written during the delay to 10; a start read at creation would have
    // given 5.
    EXPECT_FLOAT_EQ(v, 6.0f);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(h.IsActive());
}

// Update takes the scaled delta first and the real one second. SetUpdate(true), or the last
// argument of DelayedCall, makes a tween follow the second.
TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    float game = 0.0f, real = 0.0f;
    int gameCalls = 0, realCalls = 0;
    Move(game, 1.0f, 1.0f).SetEase(Ease::Linear);
    Move(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tween::DelayedCall(0.5f, [&] { ++gameCalls; });
    Tween::DelayedCall(
        0.5f, [&] { ++realCalls; }, true);

    for (int i = 0; i < 4; ++i)
        tm.Update(0.0f, 0.125f);  // time scale 0
    EXPECT_FLOAT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(realCalls, 1);

    // The long game frame finishes the game tween and passes the 0.5 second call once, while the
    // real-time tween gains only its quarter second.
    tm.Update(1.0f, 0.25f);  // time scale 4
    EXPECT_FLOAT_EQ(game, 1.0f);
    EXPECT_FLOAT_EQ(real, 0.75f);
    EXPECT_EQ(gameCalls, 1);
}

// Restart begins each loop at the start value, Yoyo reverses every other loop, and Incremental
// continues from where the last loop ended. A loop count of -1 runs without end. At the exact end
// of the last loop the tween stays on that loop's end value and does not wrap round to its start.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        // Has to be a multiple of 0.25, because the frame count computed below drops any fraction.
        // 10.25 seconds, for example, is 41 frames: ten full increments of 10 plus a quarter of
        // the next, 102.5.
        float at;  // seconds into a 1-second tween of 0 -> 10 (linear)
        float expected;
    } cases[] = {
        {LoopType::Restart, 3, 0.5f, 5.0f},
        {LoopType::Restart, 3, 1.25f, 2.5f},
        {LoopType::Restart, 3, 3.0f, 10.0f},
        {LoopType::Yoyo, 2, 0.5f, 5.0f},
        {LoopType::Yoyo, 2, 1.25f, 7.5f},
        {LoopType::Yoyo, 2, 2.0f, 0.0f},
        {LoopType::Yoyo, 3, 3.0f, 10.0f},
        {LoopType::Incremental, 3, 1.5f, 15.0f},
        {LoopType::Incremental, 3, 3.0f, 30.0f},
        {LoopType::Yoyo, -1, 5.5f, 5.0f},
        {LoopType::Incremental, -1, 10.25f, 102.5f},
    };
    for (const Case& c : cases) {
        // The endless cases never finish by themselves and would otherwise keep running into the
        // next case.
        tm.Reset();
        float v = 0.0f;
        Move(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Step(0.25f, static_cast<int>(c.at / 0.25f));
        EXPECT_FLOAT_EQ(v, c.expected) << static_cast<int>(c.type) << " x" << c.loops << " at " << c.at;
    }
}

// OnStepComplete fires at each loop end, the last one included, whereas OnComplete and OnKill fire
// once for the whole tween.
TEST_F(TweenTest, StepAndCompleteCallbacksCountLoops) {
    float v = 0.0f;
    int steps = 0, completes = 0, kills = 0;
    TweenHandle h = Move(v, 1.0f, 0.5f)
                        .SetLoops(4, LoopType::Yoyo)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completes; })
                        .OnKill([&] { ++kills; });
    Step(0.25f, 3);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(h.CompletedLoops(), 1);
    // With false, Elapsed counts within the current loop only: 0.75 seconds played minus one loop
    // of 0.5.
    EXPECT_FLOAT_EQ(h.Elapsed(false), 0.25f);
    EXPECT_FLOAT_EQ(h.Duration(), 2.0f);
    Step(5.0f);  // one long frame passes the three remaining loop ends
    // A frame that passes several loop ends must report each of them: one before and three now.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(v, 0.0f);  // an even number of yoyo loops ends where it began

    // An endless tween never completes; completing it ends its current loop.
    float spin = 0.0f;
    int endlessSteps = 0;
    TweenHandle e = Move(spin, 360.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++endlessSteps; });
    // 41 frames are 10.25 seconds, which leaves the tween a quarter into its eleventh loop.
    Step(0.25f, 41);
    EXPECT_TRUE(e.IsActive());
    EXPECT_EQ(endlessSteps, 10);
    EXPECT_TRUE(std::isinf(e.Duration()));
    e.Complete();
    EXPECT_FLOAT_EQ(spin, 360.0f);
    EXPECT_FALSE(e.IsActive());
}

// A curve's own time span is stretched over the tween's duration, so 0.75 seconds here reads the
// curve at 1.5, where it is back down to 0.5 and the value is 0.5 * 8 = 4.
TEST_F(TweenTest, CurveInsteadOfEase) {
    float v = 0.0f;
    // Up to the end value half way, back to the start at the end; authored over two seconds of curve time.
    const AnimationCurve punch{{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}};
    Move(v, 8.0f, 1.0f).SetEase(punch);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 8.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 4.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.0f);  // the curve's end, not the tween's end value

    LogCapture log;
    float w = 0.0f;
    // An empty curve is refused and the ease set before it stays. The 0.5 below proves this, since
    // the default ease would give 0.75.
    Move(w, 1.0f, 1.0f).SetEase(Ease::Linear).SetEase(AnimationCurve());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no keys"));
    Step(0.5f);
    EXPECT_FLOAT_EQ(w, 0.5f);
}

// Every way to end a tween gives one OnKill. Only those that complete it first move the value to
// its end and fire OnComplete; a plain kill leaves the value where it was, 2.5 after a quarter of
// the time.
TEST_F(TweenTest, KillAndComplete) {
    struct Case {
        const char* name;
        // Takes the handle so that all cases share one signature; the cases that find the tween by
        // id, by target or by ending everything ignore it.
        std::function<void(TweenHandle)> end;
        float value;
        int completes, kills;
    } cases[] = {
        {"Kill", [](TweenHandle h) { h.Kill(); }, 2.5f, 0, 1},
        {"Kill(true)", [](TweenHandle h) { h.Kill(true); }, 10.0f, 1, 1},
        {"Complete", [](TweenHandle h) { h.Complete(); }, 10.0f, 1, 1},
        {"manager Kill by id", [](TweenHandle) { TweenManager::Instance().Kill(7); }, 2.5f, 0, 1},
        {"Kill by target", [this](TweenHandle) { Tween::Kill(&owner, true); }, 10.0f, 1, 1},
        {"KillAll(true)", [](TweenHandle) { Tween::KillAll(true); }, 10.0f, 1, 1},
    };
    for (const Case& c : cases) {
        tm.Reset();
        float v = 0.0f;
        int completes = 0, kills = 0;
        TweenHandle h = Move(v, 10.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetId(7)
                            .SetTarget(&owner)
                            .OnComplete([&] { ++completes; })
                            .OnKill([&] { ++kills; });
        Step(0.25f);
        c.end(h);
        EXPECT_FLOAT_EQ(v, c.value) << c.name;
        EXPECT_EQ(completes, c.completes) << c.name;
        EXPECT_EQ(kills, c.kills) << c.name;
        EXPECT_FALSE(h.IsActive()) << c.name;
        EXPECT_EQ(tm.ActiveCount(), 0) << c.name;
        // The handle of an ended tween stays harmless.
        h.Kill(true);
        h.Pause();
        // A handle whose tween has ended reports 0, not the time it last reached.
        EXPECT_EQ(h.Elapsed(), 0.0f);
        Step(1.0f);
        EXPECT_EQ(kills, c.kills) << c.name;
    }
}

// A tween without length does not act when it is created. It waits for an update, and even one
// with a zero delta is enough to finish it.
TEST_F(TweenTest, ZeroDurationCompletesOnTheNextUpdateAndCompletingSkipsTheDelay) {
    float v = 0.0f, w = 0.0f;
    int completes = 0;
    Move(v, 3.0f, 0.0f).OnComplete([&] { ++completes; });
    TweenHandle delayed = Move(w, 5.0f, 1.0f).SetDelay(10.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    tm.Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(v, 3.0f);
    EXPECT_EQ(completes, 1);
    // Completing a tween that is still waiting drops the rest of its delay and goes straight to
    // the end value.
    delayed.Complete();
    EXPECT_FLOAT_EQ(w, 5.0f);
    EXPECT_EQ(tm.ActiveCount(), 0);
}

// Slots are recycled, so an index alone cannot identify a tween. A handle has to recognise that
// its slot now holds another tween, and calls through it must then do nothing.
TEST_F(TweenTest, StaleHandlesNeverReachTheTweenThatReusesTheirSlot) {
    float a = 0.0f, b = 0.0f;
    TweenHandle old = Move(a, 1.0f, 0.5f);
    Step(1.0f);
    ASSERT_FALSE(old.IsActive());
    // Taken after the first tween has ended, so that a free slot exists for the next one.
    const int pool = tm.PoolSize();
    TweenHandle fresh = Move(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(tm.PoolSize(), pool);  // the slot was reused
    EXPECT_EQ(fresh.Id().index, old.Id().index);
    old.Kill();
    // If this reached the new tween, it would be held back for 5 seconds and b would still be 0
    // below.
    old.SetDelay(5.0f);
    Step(0.5f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FALSE(TweenHandle().IsActive());

    tm.Reset();
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenTest, PauseStopsTheClockOfOneTween) {
    float v = 0.0f;
    TweenHandle h = Move(v, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // This half second is lost to the paused tween and not made up later: after Play it goes on
    // from 0.25 to 0.75.
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    h.Play();
    EXPECT_TRUE(h.IsPlaying());
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.75f);
}

// A link watches its owner without keeping it alive. When the owner is gone, the tween is killed
// without completing, and this happens before the value would be written again.
TEST_F(TweenTest, LinkedTweensDieWithTheirOwner) {
    auto owner = std::make_shared<float>(0.0f);
    float* value = owner.get();
    int completes = 0, kills = 0, updates = 0;
    Tween::To(value, 1.0f, 1.0f)
        .SetLink(owner)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    Step(0.25f);
    EXPECT_EQ(updates, 1);
    owner.reset();  // the tween must not write into freed memory from now on
    Step(0.25f);
    // No further OnUpdate: the check of the owner comes before the tween's step, not after it.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tm.ActiveCount(), 0);

    // KillLinked without waiting for an update, and by owner.
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    float x = 0.0f, y = 0.0f;
    Move(x, 1.0f, 1.0f).SetLink(a);
    Move(y, 1.0f, 1.0f).SetLink(b);
    // Given an owner, it ends that owner's tweens even though the owner is alive, and true
    // completes them first. It returns the number ended.
    EXPECT_EQ(tm.KillLinked(b.get(), true), 1);
    EXPECT_FLOAT_EQ(y, 1.0f);
    a.reset();
    // Without an owner it ends the tweens whose owner has expired, here the one linked to a.
    EXPECT_EQ(tm.KillLinked(), 1);
    EXPECT_EQ(tm.ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksKillTheirOwnTweenAndStartOthersSafely) {
    float v = 0.0f, w = 0.0f, later = 0.0f;
    // Declared before the lambda that uses them, which captures them by reference because they
    // receive their tweens only later.
    TweenHandle self, spawned, victim;
    int updates = 0, kills = 0;
    self = Move(v, 10.0f, 1.0f).SetEase(Ease::Linear).OnKill([&] { ++kills; }).OnUpdate([&] {
        ++updates;
        self.Kill();                                          // kills the tween whose callback this is
        victim.Kill();                                        // and one that comes later in this update
        spawned = Move(w, 1.0f, 0.5f).SetEase(Ease::Linear);  // and starts another
        self.Kill();                                          // twice does nothing more
    });
    // Created after self, so it is processed later in the same update. Its kill must take effect
    // at once, or later would already have moved.
    victim = Move(later, 1.0f, 1.0f);
    Step(0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FLOAT_EQ(later, 0.0f);
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_FLOAT_EQ(w, 0.0f);  // made during the update: it first moves on the next one
    Step(0.25f);
    EXPECT_FLOAT_EQ(w, 0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(tm.ActiveCount(), 1);

    // A tween that completes itself from OnUpdate, restarts itself from OnComplete, and replaces its own callback.
    tm.Reset();
    float p = 0.0f;
    int rounds = 0, replaced = 0;
    // Captures itself by reference so that it can hand itself on to the next tween, and must
    // therefore stay alive until the last round is over.
    std::function<void()> round = [&] {
        if (++rounds < 3) Move(p, 0.0f, 1.0f).OnComplete(round);
    };
    TweenHandle first = Move(p, 1.0f, 1.0f).OnComplete(round);
    // The replacement is set while the old callback is still running, so the running one must
    // survive being replaced. As the tween completes straight afterwards, the new one never fires.
    first.OnUpdate([&, first] {
        first.OnUpdate([&] { ++replaced; });
        first.Complete();
    });
    // The first frame ends the first tween. Each follow-up begins moving on the frame after its
    // creation and needs four frames, so the third round comes on frame 1 + 4 + 4 = 9 of 10.
    Step(0.25f, 10);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(replaced, 0);
    EXPECT_FLOAT_EQ(p, 0.0f);
    EXPECT_EQ(tm.ActiveCount(), 0);
}

// A change made from inside a callback applies from the next frame on: the first frame logs
// "first", the second logs "second", which then clears itself, and the last two frames log
// nothing.
TEST_F(TweenTest, ACallbackFiresAsLastSetEvenWhenSetOrClearedFromInsideItself) {
    float v = 0.0f;
    std::vector<std::string> calls;
    TweenHandle h = Move(v, 1.0f, 1.0f);
    h.OnUpdate([&, h] {
        calls.push_back("first");
        h.OnUpdate([&, h] {
            calls.push_back("second");
            h.OnUpdate(nullptr);
        });
    });
    Step(0.1f, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // Set again from outside, cleared from outside; the slot reused by the next tween brings none of them.
    h.OnUpdate([&] { calls.push_back("third"); });
    Step(0.1f);
    h.OnUpdate(nullptr);
    Step(0.1f);
    h.Kill();
    Step(0.1f);
    // Has no callback of its own, so any new entry in the list would come from the tween killed
    // before it.
    TweenHandle next = Move(v, 0.0f, 1.0f);
    Step(0.1f);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
}

// Bad arguments give a warning and a usable fallback. A tween that could not work at all, without
// a target, setter or callback, is not created, and its handle is inactive from the beginning.
TEST_F(TweenTest, BadInputIsLoggedAndFallsBack) {
    LogCapture log;
    float v = 0.0f;
    EXPECT_FALSE(Tween::To(static_cast<float*>(nullptr), 1.0f, 1.0f).IsActive());
    EXPECT_FALSE(Tween::To([] { return 0.0f; }, std::function<void(float)>(), 1.0f, 1.0f).IsActive());
    EXPECT_FALSE(Tween::DelayedCall(1.0f, nullptr).IsActive());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 3);

    // Each bad setting falls back separately: the length becomes zero, the delay does not hold the
    // tween back, and the loop count does not make it endless.
    TweenHandle h = Move(v, 1.0f, -2.0f).SetDelay(std::nanf("")).SetLoops(-5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween duration"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween.SetDelay"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tween.SetLoops"));
    // Even a frame with unusable deltas runs the update, which is enough to finish a zero-length
    // tween.
    tm.Update(std::nanf(""), -1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "bad scaled delta"));
    EXPECT_FLOAT_EQ(v, 1.0f);  // a zero-length tween played once
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

TEST_F(TweenTest, SteadyStateReusesThePool) {
    std::vector<float> values(50, 0.0f);
    // The pool keeps the slots of earlier tests (Reset frees them for reuse but does not shrink it).
    const int before = tm.PoolSize();
    // Each frame of 0.125 outlasts the 0.1 second tweens, so all 50 slots are free again before
    // the next round. A thousand tweens then need no more than 50 slots.
    for (int round = 0; round < 20; ++round) {
        for (float& v : values)
            Move(v, 1.0f, 0.1f);
        Step(0.125f);
    }
    EXPECT_EQ(tm.PoolSize(), std::max(before, 50));
    EXPECT_EQ(tm.ActiveCount(), 0);
}

// ---- Sequences

TEST_F(TweenTest, SequenceTimingOfAppendJoinIntervalsAndCallbacks) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    std::vector<std::string> events;
    float clock = 0.0f;
    // Takes the label by value but the clock by reference, so an entry shows the time at which the
    // callback fired, not the time at which it was set up.
    auto note = [&](const char* what) { return [&, what] { events.push_back(fmt::format("{}@{}", what, clock)); }; };

    Sequence s = Tween::NewSequence();
    // Append places a part at the current end, Join at the start of the part appended last, and
    // Insert at a fixed time. PrependInterval shifts what is already there, so it moves the early
    // callback from 0.25 to 0.75 and the total from 2.5 to 3.
    s.Append(Move(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnStart(note("a")))     // 0 .. 1
        .Join(Move(b, 1.0f, 0.5f).SetEase(Ease::Linear))                       // 0 .. 0.5
        .AppendInterval(0.5f)                                                  // 1 .. 1.5
        .AppendCallback(note("cb"))                                            // 1.5
        .Append(Move(c, 1.0f, 1.0f).SetEase(Ease::Linear).OnStart(note("c")))  // 1.5 .. 2.5
        .InsertCallback(0.25f, note("early"))
        .PrependInterval(0.5f)  // everything half a second later
        .OnComplete(note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    EXPECT_EQ(tm.ActiveCount(), 1);  // the sequence owns the three tweens

    auto at = [&](float t) {
        while (clock < t) {
            // Advanced before the step, so callbacks record the time at the end of the frame they
            // fire in.
            clock += 0.25f;
            Step(0.25f);
        }
    };
    at(0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    at(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    at(2.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    at(2.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    at(3.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FALSE(s.IsActive());
    // The callback and the third tween both fall on 2 seconds; parts at the same time run in the
    // order they were added.
    EXPECT_EQ(events, (std::vector<std::string>{"a@0.5", "early@0.75", "cb@2", "c@2", "done@3"}));
}

// Parts read their start values as they are reached, so moves of one variable join up although all
// of them were created while it was still 0.
TEST_F(TweenTest, SequenceChainsMovesOfOneValueAndInsertsAtTimes) {
    float x = 0.0f;
    Sequence s = Tween::NewSequence()
                     .Append(Move(x, 10.0f, 1.0f).SetEase(Ease::Linear))
                     .Append(Move(x, 4.0f, 1.0f).SetEase(Ease::Linear));  // starts from 10, read when it starts
    float y = 0.0f;
    // Placed beyond the present end of 2.0, it leaves a gap and lengthens the sequence to 3.0.
    s.Insert(2.5f, Move(y, 1.0f, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(x, 7.0f);
    // At 2.75 the inserted tween is 0.25 into its 0.5 seconds.
    Step(1.25f);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);

    // One long frame plays every part in order.
    float z = 0.0f;
    Sequence t = Tween::NewSequence()
                     .Append(Move(z, 10.0f, 1.0f))
                     .Append(Move(z, 4.0f, 1.0f))
                     .Append(Move(z, 6.0f, 1.0f).SetRelative());
    Step(10.0f);
    // 0 to 10, down to 4, then 6 more. If the relative part had read its start too early, from 0,
    // the result would be 6.
    EXPECT_FLOAT_EQ(z, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

// The clock of the sequence drives its parts, so SetUpdate and SetLoops on the sequence apply to
// what it contains. A callback at time 0 fires again at the start of each restarted loop.
TEST_F(TweenTest, SequenceLoopsReplayTheirCallbacksAndTweens) {
    float v = 0.0f;
    int calls = 0, steps = 0;
    Sequence s = Tween::NewSequence()
                     .AppendCallback([&] { ++calls; })
                     .Append(Move(v, 1.0f, 1.0f).SetEase(Ease::Linear))
                     .SetLoops(-1, LoopType::Restart)
                     .SetUpdate(true)
                     .OnStepComplete([&] { ++steps; });
    tm.Update(0.0f, 0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // Crosses the loop end at 1.0 inside one frame: the loop is finished and counted, the callback
    // fires for the new one, and the remaining 0.25 is played.
    tm.Update(0.0f, 0.75f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(v, 0.25f);  // back to the start, then a quarter on
    for (int i = 0; i < 8; ++i)
        tm.Update(0.0f, 0.5f);  // 5.25 s: loops began at 0, 1, 2, 3, 4 and 5
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(s.IsActive());

    // Yoyo: forth, back, forth; the callback fires on each forward pass.
    tm.Reset();
    float w = 0.0f;
    int halfway = 0;
    Sequence y = Tween::NewSequence()
                     .Append(Move(w, 2.0f, 1.0f).SetEase(Ease::Linear))
                     .InsertCallback(0.5f, [&] { ++halfway; })
                     .SetLoops(3, LoopType::Yoyo);
    Step(0.25f, 6);
    EXPECT_FLOAT_EQ(w, 1.0f);  // on the way back
    EXPECT_EQ(halfway, 1);
    // The clock stands at 2.25. The way back passed the callback's time without firing it, and the
    // third pass has not reached it yet.
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(w, 0.5f);  // forward again, before the callback's time
    EXPECT_EQ(halfway, 1);
    Step(0.25f, 3);
    EXPECT_FLOAT_EQ(w, 2.0f);
    EXPECT_EQ(halfway, 2);
    EXPECT_FALSE(y.IsActive());
}

// Once appended, a tween is controlled by its sequence. Its handle stays valid for queries and
// reports the pause of the sequence, but a kill through it is refused.
TEST_F(TweenTest, KillingOrCompletingASequenceEndsWhatItOwns) {
    float a = 0.0f, b = 0.0f;
    int childKills = 0, called = 0;
    TweenHandle first = Move(a, 1.0f, 1.0f).OnKill([&] { ++childKills; });
    Sequence s = Tween::NewSequence().Append(first).Append(Move(b, 1.0f, 1.0f)).AppendCallback([&] { ++called; });
    Step(0.5f);
    EXPECT_TRUE(first.IsActive());
    EXPECT_TRUE(first.IsPlaying());
    s.Pause();
    EXPECT_FALSE(first.IsPlaying());

    {
        LogCapture log;
        first.Kill();  // owned by the sequence: refused
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "belongs to a sequence"));
        EXPECT_TRUE(first.IsActive());
    }
    // Finishes the part in progress, plays the one not yet begun and fires the pending callback,
    // so the outcome matches a sequence that ran to its end.
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(childKills, 1);
    EXPECT_FALSE(first.IsActive());

    float c = 0.0f;
    Sequence t = Tween::NewSequence().Append(Move(c, 1.0f, 1.0f).SetEase(Ease::Linear));
    Step(0.5f);
    t.Kill();
    // A plain kill leaves the value where the sequence had brought it.
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_EQ(tm.ActiveCount(), 0);
}

// The timeline is fixed once a sequence has run, and a tween can join one only before its own
// first update. A refused Append logs a warning and leaves both sides as they were.
TEST_F(TweenTest, SequencesRefuseChangesOnceStarted) {
    float a = 0.0f, b = 0.0f;
    TweenHandle running = Move(a, 1.0f, 1.0f);
    Sequence s = Tween::NewSequence().AppendInterval(1.0f);
    // One frame is needed to make both the tween and the sequence count as started.
    Step(0.25f);
    LogCapture log;
    s.Append(Move(b, 1.0f, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sequence.Append: the sequence has started"));
    Sequence fresh = Tween::NewSequence();
    fresh.Append(running);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sequence.Append: the tween has started"));
    // A sequence cannot contain itself; the unchanged duration shows that nothing was added.
    fresh.Append(fresh);
    EXPECT_FLOAT_EQ(fresh.Duration(), 0.0f);
    EXPECT_TRUE(running.IsPlaying());  // still running on its own
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

// The inner sequence lasts 2 * 0.5 = 1 second and takes that much room in the outer one, whose
// loop is 0.5 + 1 + 1 = 2.5 seconds long, played twice.
TEST_F(TweenTest, NestedSequencesAndFromTweensInsideSequences) {
    float x = 0.0f, y = 5.0f;
    int innerSteps = 0;
    Sequence inner = Tween::NewSequence()
                         .Append(Move(x, 1.0f, 0.5f).SetEase(Ease::Linear))
                         .SetLoops(2, LoopType::Yoyo)
                         .OnStepComplete([&] { ++innerSteps; });
    Sequence outer = Tween::NewSequence()
                         .AppendInterval(0.5f)
                         .Append(inner)  // 0.5 .. 1.5
                         .Append(Tween::From([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f)
                                     .SetEase(Ease::Linear))  // 1.5 .. 2.5, from 1 back to 5
                         .SetLoops(2);
    EXPECT_FLOAT_EQ(outer.Duration(), 5.0f);
    EXPECT_EQ(tm.ActiveCount(), 1);
    Step(0.25f);
    EXPECT_FLOAT_EQ(y, 1.0f);  // the From tween shows its start as soon as the sequence runs
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);  // on the way back
    Step(0.25f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_EQ(innerSteps, 2);
    Step(0.5f);
    // At 2.0 the From tween is half way from 1 to 5.
    EXPECT_FLOAT_EQ(y, 3.0f);
    Step(0.75f);  // 2.75: the second loop has begun, everything back at its start
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    // The time is 3.25, or 0.75 into the second loop, where x matches the 0.75 mark of the first.
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(2.0f);
    EXPECT_FLOAT_EQ(y, 5.0f);
    EXPECT_EQ(innerSteps, 4);
    // A nested sequence ends with its parent, not when its own loops are done, since it may have
    // to be replayed.
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, ASequenceCallbackMayKillItsSequence) {
    float a = 0.0f, b = 0.0f;
    int kills = 0;
    // Declared separately because the callback captures it by reference and it receives the real
    // sequence only after the whole chain is built.
    Sequence s;
    s = Tween::NewSequence()
            .Append(Move(a, 1.0f, 0.5f))
            .AppendCallback([&] { s.Kill(); })
            .Append(Move(b, 1.0f, 0.5f))
            .OnKill([&] { ++kills; });
    // One frame long enough for the entire sequence: the kill has to stop the parts that follow
    // within this same frame, so b is never touched.
    Step(2.0f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tm.ActiveCount(), 0);

    // Re-entering the manager from a callback is refused rather than corrupting the update.
    LogCapture log;
    // A delay of 0 does not call at once; the callback runs inside the next update, which is the
    // situation needed here.
    Tween::DelayedCall(0.0f, [this] {
        tm.Update(1.0f, 1.0f);
        tm.Reset();
    });
    Step(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update called from inside a tween callback"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Reset called from inside a tween callback"));
}

}  // namespace
}  // namespace rh
