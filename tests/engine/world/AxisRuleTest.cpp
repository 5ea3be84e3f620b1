#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "engine/world/SplineFollower.h"
#include "engine/world/SplineTrack.h"
#include "framework/utils/GameExtension.h"

namespace rh {
namespace {

using test::WorldTest;

// One axis rule everywhere: for a flat forward f the right axis is (f.z, 0, -f.x). The battle depends on it
// three times over: zombies spawn against the track's right axis, the train attacks on its left, and the
// guns pick targets by the side test. These must all name the same side.
class AxisRuleTest : public WorldTest {};

TEST_F(AxisRuleTest, TransformsTrackFramesAndTheSideTestAgree) {
    // A closed track that winds both ways, so that every heading and both turning senses come up.
    auto* track = GameObject::Create("track")->AddComponent<SplineTrack>();
    track->SetPoints({{0, 0, 0}, {30, 0, 5}, {40, 0, 30}, {10, 0, 20}, {-20, 0, 40}, {-30, 0, 10}}, true);
    auto* head = GameObject::Create("head")->AddComponent<SplineFollower>();
    head->SetTrack(track);
    auto* wagon = GameObject::Create("wagon")->AddComponent<SplinePositioner>();
    wagon->SetTrack(track);
    wagon->SetTarget(head);
    wagon->SetDistance(3.0f);

    for (int i = 0; i < 40; ++i) {
        const double p = i / 40.0;
        SCOPED_TRACE(p);
        head->SetPercent(p);
        wagon->Apply();
        SplineSample s = track->Evaluate(p);
        // The track's frame.
        EXPECT_NEAR(s.right.x, s.forward.z, 1e-4f);
        EXPECT_NEAR(s.right.y, 0.0f, 1e-4f);
        EXPECT_NEAR(s.right.z, -s.forward.x, 1e-4f);
        // Objects on the track carry the same frame.
        const Transform& t = head->transform();
        EXPECT_NEAR(Vector3::Dot(t.forward(), s.forward), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(t.right(), s.right), 1.0f, 1e-4f);

        // A zombie spawned 10 to 15 units against the right axis lands on the left of the track, and a
        // wagon attacking left (the normal level) sees it on its attack side; the other side is the right.
        for (float away : {10.0f, 15.0f}) {
            Vector3 spawn = s.position - s.right * away;
            EXPECT_TRUE(GameExtension::IsLeft(s.position, s.forward, spawn));
            EXPECT_TRUE(GameExtension::IsLeft(head->transform(), spawn));
            Vector3 beyond = s.position + s.right * away;
            EXPECT_FALSE(GameExtension::IsLeft(head->transform(), beyond));
        }
        const SplineSample& ws = wagon->sample();
        EXPECT_TRUE(GameExtension::IsLeft(wagon->transform(), ws.position - ws.right * 12.0f));
    }
}

}  // namespace
}  // namespace rh
