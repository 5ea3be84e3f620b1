/*
 * Runs the camera chain from end to end: a group weighs its members into a centre and radius, a
 * virtual camera frames them, and the brain carries the leading virtual camera's view over to the
 * real camera. The zone arithmetic for one screen axis is tested first, on plain numbers. The
 * other tests change the scene, call Frame() and then read the result, since the cameras follow
 * only when a frame runs. Screen positions are fractions of the view, with y growing downwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "engine/core/Random.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraBrain.h"
#include "engine/world/CameraTargetGroup.h"
#include "engine/world/VirtualCamera.h"

namespace rh {
namespace {

using test::WorldTest;

TEST(ComposeAxisTest, DeadZoneHoldsSoftZoneCatchesUpAndTheTargetNeverLeavesTheSoftZone) {
    struct Case {
        const char* what;
        // Zones are full widths around the wanted position, so a dead zone of 0.2 reaches 0.1 to
        // each side. Follow is the share of the distance to the dead zone's edge that is closed in
        // this step.
        float offset, dead, soft, bias, follow;
        // What to take off the offset. For 0.3 with a dead zone of 0.2 the gap is 0.2, and half
        // follow gives 0.1. Without follow, 0.5 in a soft zone of 0.8 still gives 0.5 - 0.4 = 0.1.
        float move;
    } cases[] = {
        {"inside the dead zone", 0.05f, 0.2f, 0.8f, 0.0f, 1.0f, 0.0f},
        {"on the dead zone's edge", -0.1f, 0.2f, 0.8f, 0.0f, 1.0f, 0.0f},
        {"full follow stops at the dead zone's edge", 0.3f, 0.2f, 0.8f, 0.0f, 1.0f, 0.2f},
        {"left side, full follow", -0.3f, 0.2f, 0.8f, 0.0f, 1.0f, -0.2f},
        {"half follow closes half the gap", 0.3f, 0.2f, 0.8f, 0.0f, 0.5f, 0.1f},
        {"no follow inside the soft zone", 0.3f, 0.0f, 0.8f, 0.0f, 0.0f, 0.0f},
        {"no follow beyond the soft zone: pulled back to its edge", 0.5f, 0.0f, 0.8f, 0.0f, 0.0f, 0.1f},
        {"bias moves the soft zone's edge", 0.5f, 0.0f, 0.8f, 0.5f, 0.0f, 0.0f},
        {"negative bias pulls the other edge in", -0.3f, 0.0f, 0.8f, 0.5f, 0.0f, -0.3f},
        {"a soft zone smaller than the dead zone is the dead zone", 0.4f, 0.4f, 0.1f, 0.0f, 0.0f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(ComposeAxis(c.offset, c.dead, c.soft, c.bias, c.follow), c.move, 1e-5f);
    }
}

class CameraTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject* camObject = GameObject::Create("Main Camera");
        camera = camObject->AddComponent<Camera>();
        camera->isMainCamera = true;
        brain = camObject->AddComponent<CameraBrain>();
        group = GameObject::Create("Group")->AddComponent<CameraTargetGroup>();
        train = GameObject::Create("Train");
        // Weight 1 and radius 1: small enough that the train alone leaves the view at its minimum
        // size, which several tests compare against.
        group->AddMember(&train->transform(), 1.0f, 1.0f);
        vcam = MakeVirtualCamera("Normal", 10);
    }

    VirtualCamera* MakeVirtualCamera(const std::string& name, int priority) {
        GameObject* go = GameObject::Create(name);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        // All virtual cameras follow the same group, so tests that switch between them see only
        // differences in priority and framing.
        v->follow = group;
        v->noise = go->AddComponent<CameraNoise>();
        return v;
    }

    Vector2 TargetOnScreen(VirtualCamera* v) {
        Vector2 at;
        // A virtual camera without a target fails the test here rather than handing back a
        // meaningless position.
        EXPECT_TRUE(v->TargetScreenPosition(camera->aspect, at));
        return at;
    }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    CameraTargetGroup* group = nullptr;
    GameObject* train = nullptr;
    VirtualCamera* vcam = nullptr;
};

TEST_F(CameraTest, FirstFramePlacesTheGroupWhereTheComposerWantsItAndTheCameraLooksAtTheFramedPoint) {
    train->transform().SetPosition({5.0f, 0.0f, -3.0f});
    vcam->composer.screenX = 0.5f;
    vcam->composer.screenY = 0.7f;  // below the middle
    Frame();
    EXPECT_EQ(Camera::Main(), camera);
    Vector2 at = TargetOnScreen(vcam);
    EXPECT_NEAR(at.x, 0.5f, 1e-4f);
    EXPECT_NEAR(at.y, 0.7f, 1e-4f);
    // The camera looks north and down; the framed point is north of the train, so the train shows low.
    EXPECT_GT(vcam->FramedPoint().z, -3.0f);
    // Read from the real camera, so this also shows that the brain has passed the view on.
    const Vector3 focus = camera->FocusPoint();
    EXPECT_NEAR((focus - vcam->FramedPoint()).Magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR(camera->ViewHalfHeight(), vcam->minViewSize, 1e-3f);
    // A downward part above 0.5 means the camera looks more than 30 degrees below the horizon.
    EXPECT_LT(camera->transform().forward().y, -0.5f);
}

TEST_F(CameraTest, TheCameraHoldsInsideTheDeadZoneAndCatchesUpBeyondItWithoutLosingTheTarget) {
    vcam->composer.deadZoneWidth = 0.2f;
    vcam->composer.softZoneWidth = 0.6f;
    vcam->damping = 0.5f;
    Frame();
    const Vector3 start = vcam->FramedPoint();
    // 0.5 units east is well inside the dead zone (the view is 2 x 8 x 0.5625 = 9 units wide).
    train->transform().SetPosition({0.5f, 0.0f, 0.0f});
    Frame();
    // Compared exactly: inside the dead zone the framed point must not creep at all. Here the
    // offset is 0.5 / 9, about 0.06, against an edge at 0.1.
    EXPECT_EQ(vcam->FramedPoint(), start);

    // A jump far past the soft zone: the target is held on the soft zone's edge at once, then eased in.
    train->transform().SetPosition({6.0f, 0.0f, 0.0f});
    Frame();
    // Six units are about 0.67 of the view's width, far beyond the soft zone's half width of 0.3,
    // so the damping does not apply to that excess.
    EXPECT_NEAR(TargetOnScreen(vcam).x, 0.5f + 0.3f, 1e-3f);
    float last = TargetOnScreen(vcam).x;
    for (int i = 0; i < 300; ++i) {  // six seconds, twelve times the damping
        Frame();
        const float now = TargetOnScreen(vcam).x;
        // The target may only come closer to the middle; the small allowance is for rounding.
        EXPECT_LE(now, last + 1e-5f);
        last = now;
    }
    EXPECT_NEAR(last, 0.5f + 0.1f, 1e-3f) << "it settles on the dead zone's edge";
}

TEST_F(CameraTest, TheViewGrowsToFitTheWholeGroupAcrossThePortraitWidth) {
    // Without damping the size and the position reach their goals in a single frame.
    vcam->damping = 0.0f;
    GameObject* boss = GameObject::Create("Boss");
    boss->transform().SetPosition({30.0f, 0.0f, 0.0f});
    group->AddMember(&boss->transform(), 1.0f, 2.0f);
    Frame();
    // Centre (15, 0, 0), radius 15 + 2; fitted across the width: 17 x padding / aspect.
    EXPECT_NEAR(vcam->ViewSize(), 17.0f * vcam->framePadding / camera->aspect, 1e-3f);
    const Vector3 focus = camera->FocusPoint();
    EXPECT_NEAR(focus.x, 15.0f, 1e-3f);

    // The boss dies: it leaves the group and the view closes in again.
    group->RemoveMember(&boss->transform());
    Frame();
    EXPECT_NEAR(vcam->ViewSize(), vcam->minViewSize, 1e-3f);
}

TEST_F(CameraTest, TheGroupWeighsItsMembersAndForgetsDestroyedOnes) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform().SetPosition({10.0f, 0.0f, 0.0f});
    b->transform().SetPosition({0.0f, 0.0f, 10.0f});
    // Drops the train that the set-up added, so that the centre comes from A and B alone.
    group->Clear();
    group->AddMember(&a->transform(), 3.0f, 1.0f);
    group->AddMember(&b->transform(), 1.0f, 0.5f);
    group->AddMember(&b->transform(), 1.0f, 4.0f);  // again: new radius, still one member
    EXPECT_EQ(group->members().size(), 2u);
    group->AddMember(&train->transform(), 0.0f, 100.0f);  // no weight: not framed

    Vector3 centre;
    float radius = 0.0f;
    ASSERT_TRUE(group->GetBounds(centre, radius));
    // Weighted mean: (3 x 10 + 1 x 0) / 4 = 7.5 across, and (3 x 0 + 1 x 10) / 4 = 2.5 in depth.
    EXPECT_NEAR(centre.x, 7.5f, 1e-4f);
    EXPECT_NEAR(centre.z, 2.5f, 1e-4f);
    // The radius must reach the far side of every weighted member. B is the farthest, 7.5 away on
    // both axes plus its own 4; the train's 100 does not count.
    EXPECT_NEAR(radius, std::sqrt(7.5f * 7.5f + 7.5f * 7.5f) + 4.0f, 1e-3f);

    // Destroy takes effect by the end of the frame, so the bounds are read after Frame().
    Destroy(b);
    Frame();
    ASSERT_TRUE(group->GetBounds(centre, radius));
    EXPECT_NEAR(centre.x, 10.0f, 1e-4f);
    Destroy(a);
    Frame();
    EXPECT_FALSE(group->GetBounds(centre, radius)) << "only a member of weight 0 is left";
}

TEST_F(CameraTest, TheEnabledCameraOfHighestPriorityLeadsAndASwitchCutsToItsFraming) {
    VirtualCamera* raid = MakeVirtualCamera("Raid", 10);
    raid->composer.screenY = 0.2f;
    // Switched off before the first frame; being the newer of two with equal priority, it could
    // otherwise lead from the start.
    raid->SetEnabled(false);
    Frame();
    EXPECT_EQ(VirtualCamera::Active(), vcam);

    raid->SetEnabled(true);  // same priority, enabled last: it leads
    Frame();
    EXPECT_EQ(brain->LiveCamera(), raid);
    // The new leader has its own framing in its very first frame, with no easing over from the old
    // one.
    EXPECT_NEAR(TargetOnScreen(raid).y, 0.2f, 1e-4f);

    vcam->priority = 20;
    Frame();
    EXPECT_EQ(brain->LiveCamera(), vcam);
    vcam->SetEnabled(false);
    raid->SetEnabled(false);
    const Vector3 before = camera->transform().position();
    // Moves the target, so that a camera still following it would give itself away.
    train->transform().SetPosition({20.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(camera->transform().position(), before) << "no virtual camera: the camera stays";
}

TEST_F(CameraTest, NoiseShakesWithinItsAmplitudeFromTheSeededSourceAndDrawsNothingAtRest) {
    vcam->damping = 0.0f;
    Random::InitState(7);
    Frame();
    // The resting view, against which all later shaking is measured.
    const Vector3 still = camera->FocusPoint();
    // At rest the brain draws nothing from the game's random source.
    Random::InitState(7);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_NEAR((camera->FocusPoint() - still).Magnitude(), 0.0f, 1e-4f);
    const uint64_t untouched = Random::NextU64();
    Random::InitState(7);
    // After ten frames the next number must be the first one of the seed. A single draw by the
    // cameras would have shifted the sequence.
    EXPECT_EQ(Random::NextU64(), untouched);

    auto shakeRun = [&] {
        // Each run seeds afresh and ends at rest, so the second starts under the same conditions
        // as the first.
        Random::InitState(99);
        vcam->noise->amplitudeGain = 0.5f;
        vcam->noise->frequencyGain = 10.0f;
        std::vector<Vector3> path;
        float largest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            Frame();
            const Vector3 d = camera->FocusPoint() - still;
            largest = std::max(largest, d.Magnitude());
            // The limit holds for each axis by itself; the two together may move the view farther
            // than 0.5.
            EXPECT_LE(std::fabs(d.x), 0.5f + 1e-4f);
            EXPECT_LE(std::fabs(d.z), 0.5f + 1e-4f);
            path.push_back(camera->FocusPoint());
        }
        // Noise that does nothing would pass the limits above, so some movement is required too.
        EXPECT_GT(largest, 0.05f);
        vcam->noise->amplitudeGain = 0.0f;
        // The shake leaves no lasting shift: one frame at amplitude 0 brings the view back.
        Frame();
        EXPECT_NEAR((camera->FocusPoint() - still).Magnitude(), 0.0f, 1e-4f);
        return path;
    };
    // The paths must match point for point, so no phase of the noise may carry over from the first
    // run.
    EXPECT_EQ(shakeRun(), shakeRun()) << "the same seed shakes the same way";
}

}  // namespace
}  // namespace rh
