// The 2D world: shapes on the x-y plane, queries and trigger contacts of its own, apart from the 3D world.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "WorldFixture.h"
#include "engine/world/Collider2D.h"

namespace rh {
namespace {

class Physics2DTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Physics2D::ResetSettings();
    }
    void TearDown() override {
        WorldTest::TearDown();
        Physics2D::ResetSettings();
    }
    CircleCollider2D* Circle(Vector3 at, float radius, int layer = 0, bool trigger = false) {
        GameObject* go = GameObject::Create("Circle");
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    int Found(Vector2 at, float radius, int mask = LayerMask::ALL) {
        return Physics2D::OverlapCircle(at, radius, buffer, mask);
    }

    std::array<Collider*, 8> buffer{};
};

class Counter : public Component, public ITriggerListener {
public:
    void OnTriggerEnter(Collider* other) override { entered.push_back(other); }
    std::vector<Collider*> entered;
};

TEST_F(Physics2DTest, CircleQueriesMeasureOnTheScreenPlaneAndTheTwoWorldsStayApart) {
    // Far apart in z, near in x-y: the 2D world ignores depth. Near in x-z but apart in y: not found.
    CircleCollider2D* deep = Circle({3, 0, 50}, 0.5f);
    Circle({0, 10, 0}, 0.5f);
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({-2.5f, 0, 0});
    box->transform().SetRotation(Quaternion::AngleAxis(90.0f, Vector3::forward()));
    auto* wall = box->AddComponent<BoxCollider2D>();
    wall->size = {6, 1};  // turned upright: it reaches y = 3 but only half a unit in x
    SphereCollider* sphere = Sphere("3D", {0, 0, 0}, 5.0f);
    Physics2D::SyncTransforms();

    EXPECT_EQ(Found({0, 0}, 3.6f), 2);
    EXPECT_EQ(buffer[0], wall);  // nearest centre first: the wall's at 2.5, the circle's at 3 (in x-y)
    EXPECT_EQ(buffer[1], deep);
    EXPECT_EQ(Found({-2.5f, 2.8f}, 0.1f), 1);  // on the upright wall
    EXPECT_EQ(Found({-1.0f, 0.0f}, 0.4f), 0);  // beside it: the wall is only half a unit wide
    EXPECT_EQ(Found({0, 0}, 3.6f, LayerMask::Bit(5)), 0);
    // The 3D world knows only its sphere, the 2D world never sees it.
    std::array<Collider*, 8> found3d{};
    EXPECT_EQ(Physics::OverlapSphere(Vector3{0, 0, 0}, 20.0f, found3d), 1);
    EXPECT_EQ(found3d[0], sphere);
    EXPECT_EQ(Physics2D::Colliders().size(), 3u);
}

TEST_F(Physics2DTest, ABodyMovedThroughATargetInOneStepStillTouchesIt) {
    CircleCollider2D* target = Circle({5, 0, 0}, 0.3f, 3);
    GameObject* shot = GameObject::Create("Shot");
    auto* body = shot->AddComponent<Rigidbody2D>();
    auto* trigger = shot->AddComponent<CircleCollider2D>();
    trigger->radius = 0.1f;
    trigger->isTrigger = true;
    auto* counter = shot->AddComponent<Counter>();
    Frame();
    body->MovePosition(Vector2{10, 0});  // across the target within one step
    Frame();
    ASSERT_EQ(counter->entered.size(), 1u);
    EXPECT_EQ(counter->entered[0], target);
    EXPECT_EQ(body->position2D(), Vector2(10, 0));
}

}  // namespace
}  // namespace rh
