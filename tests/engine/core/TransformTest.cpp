/*
 * Checks world poses that are composed from parent chains, and the stamp that tells whether such a
 * pose has changed. The tests build small hierarchies in a fresh engine, write local or world
 * values, and compare what the transforms report with results worked out by hand. Chain builds the
 * long hierarchies for the depth test and returns their links root first, so the back of the list
 * is the deepest one. Floating-point results go through a tolerance, while stamps are compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override { engine.reset(); }

    // A chain of `depth` objects, each one unit along its parent's x, turned `yaw` degrees and scaled `scale`.
    std::vector<Transform*> Chain(int depth, float yaw, float scale) {
        std::vector<Transform*> chain;
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            // The first link gets a null parent and so becomes a root; each later one hangs under
            // the link made just before it.
            Transform& t = GameObject::Create("Link", parent)->transform();
            // The root link is moved too, so a straight, unscaled chain of 3 ends at x = 3, not 2.
            t.SetLocalPosition({1.0f, 0.0f, 0.0f});
            t.SetLocalRotation(Quaternion::Euler({0.0f, yaw, 0.0f}));
            t.SetLocalScale(Vector3::one() * scale);
            chain.push_back(&t);
            parent = &t;
        }
        return chain;
    }

    std::unique_ptr<Engine> engine;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(TransformTest, AChildSitsWhereItsParentsMoveTurnAndScaleIt) {
    Transform& parent = GameObject::Create("Parent")->transform();
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    parent.SetRotation(Quaternion::Euler({0.0f, 90.0f, 0.0f}));
    parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    Transform& child = GameObject::Create("Child", &parent)->transform();
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    Transform& grandchild = GameObject::Create("Grandchild", &child)->transform();
    grandchild.SetLocalPosition({0.0f, 0.0f, 1.0f});

    // A quarter turn about y takes +x to -z and +z to +x; the parent's scale doubles every local step.
    ExpectNear(child.position(), {10.0f, 0.0f, -2.0f}, 1e-5f, "child");
    // The child is at (10, 0, -2); the local step of one along z doubles to 2 and turns to +x,
    // which gives x = 12.
    ExpectNear(grandchild.position(), {12.0f, 0.0f, -2.0f}, 1e-5f, "grandchild");
    ExpectNear(grandchild.lossyScale(), {2.0f, 2.0f, 2.0f}, 1e-6f, "scale");
    // The direction keeps length one although the scale above it is 2.
    ExpectNear(grandchild.forward(), {1.0f, 0.0f, 0.0f}, 1e-5f, "facing");
    ExpectNear(grandchild.InverseTransformPoint({12.0f, 0.0f, -2.0f}), {}, 1e-5f, "back to local");

    // Setting a world pose under parents keeps it, whatever they do to it.
    grandchild.SetPosition({3.0f, 1.0f, 4.0f});
    // The rotation is set after the position, and the next check shows that turning the object did
    // not move it.
    grandchild.SetRotation(Quaternion::Euler({0.0f, 30.0f, 0.0f}));
    ExpectNear(grandchild.position(), {3.0f, 1.0f, 4.0f}, 1e-5f, "set position");
    EXPECT_NEAR(grandchild.eulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(TransformTest, DeepChainsComposeEveryLevel) {
    // Deeper than the walk keeps on the stack, and shallower: every level counts once, root first.
    for (int depth : {3, 31, 32, 33, 50}) {
        SCOPED_TRACE(depth);
        std::vector<Transform*> straight = Chain(depth, 0.0f, 1.0f);
        ExpectNear(straight.back()->position(), {static_cast<float>(depth), 0.0f, 0.0f}, 1e-4f, "straight");

        std::vector<Transform*> turning = Chain(depth, 10.0f, 1.0f);
        const float yaw = static_cast<float>((depth * 10) % 360);
        // Both angles are brought to the range above -180 up to 180, so that values on either side
        // of a full turn compare as close. Depth 50 turns 500 degrees, which is 140; depth 33
        // turns 330, which becomes -30.
        const float expected = yaw > 180.0f ? yaw - 360.0f : yaw;
        float actual = turning.back()->eulerAngles().y;
        if (actual > 180.0f) actual -= 360.0f;
        EXPECT_NEAR(actual, expected, 0.05f);

        std::vector<Transform*> growing = Chain(depth, 0.0f, 1.01f);
        const float scale = std::pow(1.01f, static_cast<float>(depth));
        // The tolerance grows with the scale, as rounding does: 1.01 to the power of 50 is already
        // about 1.64.
        EXPECT_NEAR(growing.back()->lossyScale().x, scale, scale * 1e-4f);
        const Vector3 somewhere{0.5f, 2.0f, -1.0f};
        ExpectNear(growing.back()->InverseTransformPoint(growing.back()->TransformPoint(somewhere)), somewhere, 1e-3f,
                   "round trip");
    }
}

TEST_F(TransformTest, ThePoseStampMovesWithEveryChangeInTheChainAndOnlyThen) {
    Transform& root = GameObject::Create("Root")->transform();
    Transform& child = GameObject::Create("Child", &root)->transform();
    Transform& leaf = GameObject::Create("Leaf", &child)->transform();
    Transform& other = GameObject::Create("Other")->transform();
    leaf.SetLocalPosition({1.0f, 2.0f, 3.0f});
    child.SetLocalRotation(Quaternion::Euler({0.0f, 45.0f, 0.0f}));

    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The cases run in this order on the same four transforms, so each starts from what the
    // earlier ones left. The object called unrelated is so only until the middle is moved under
    // it, and the last case needs that move to have a parent to leave. A new case has to fit the
    // state at its place: repeating the leaf's first position further down, for instance, would be
    // a real change.
    const std::vector<Case> cases = {
        {"the same local position again", [&] { leaf.SetLocalPosition({1.0f, 2.0f, 3.0f}); }, false},
        {"the same world position again, at the root", [&] { root.SetPosition(root.position()); }, false},
        {"the same rotation and scale", [&] {
             // Writes back the values just read, so the setters are called but the pose stays the
             // same.
             child.SetLocalRotation(child.localRotation());
             root.SetLocalScale(root.localScale());
         }, false},
        {"a look in the same direction", [&] { root.SetForward(Vector3::forward()); }, false},
        {"an unrelated object moved", [&] { other.SetLocalPosition({9.0f, 0.0f, 0.0f}); }, false},
        {"the leaf moved", [&] { leaf.SetLocalPosition({1.0f, 2.0f, 4.0f}); }, true},
        {"the root moved", [&] { root.SetPosition({0.0f, 0.0f, 5.0f}); }, true},
        {"the middle turned", [&] { child.Rotate({0.0f, 10.0f, 0.0f}); }, true},
        {"the root scaled", [&] { root.SetLocalScale({2.0f, 2.0f, 2.0f}); }, true},
        {"the middle turned by euler angles", [&] { child.SetLocalEulerAngles({0.0f, 80.0f, 0.0f}); }, true},
        {"the middle moved under another parent", [&] { child.SetParent(&other, false); }, true},
        {"the middle left its parent", [&] { child.SetParent(nullptr); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = leaf.PoseStamp();
        // Taken after the leaf's own stamp and before the change. Being above this mark proves a
        // newer stamp than one merely different from the leaf's last would.
        const uint64_t seen = transform_detail::lastStamp;
        ASSERT_LE(before, seen);
        c.change();
        EXPECT_EQ(leaf.PoseStamp() > seen, c.moves);
        if (!c.moves) {
            // A case that moves nothing must leave the very same stamp, not just one below the
            // mark.
            EXPECT_EQ(leaf.PoseStamp(), before);
        }
    }
    EXPECT_EQ(child.parent(), nullptr);
}

}  // namespace
}  // namespace rh
