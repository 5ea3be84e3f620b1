// A point of the 2D plane against the 2D colliders: the one that covers it, on the mask, nearest the viewer.
#include <gtest/gtest.h>

#include <limits>

#include "WorldFixture.h"
#include "engine/world/Collider2D.h"

namespace rh {
namespace {

class OverlapPointTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Physics2D::ResetSettings();
    }
    BoxCollider2D* Box(const char* name, Vector3 at, Vector2 size, int layer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size = size;
        return c;
    }
};

TEST_F(OverlapPointTest, TheCoveringColliderNearestTheViewerOnTheMaskIsFound) {
    // A building with a button standing on it (nearer the viewer), and a wall of another layer over both.
    BoxCollider2D* building = Box("Building", {0, 0, 0}, {4, 4}, 12);
    BoxCollider2D* button = Box("Button", {0, -1.5f, -1}, {4, 2}, 12);
    Box("Wall", {0, 0, -5}, {10, 10}, 3);
    const int mask = 1 << 12;
    struct Case {
        const char* what;
        Vector2 point;
        Collider* found;
    } cases[] = {
        {"on the button: the button, though the building's centre is nearer", {1.8f, -0.6f}, button},
        {"on the building above the button", {1.5f, 1.5f}, building},
        {"on the building's edge", {2, 0}, building},
        {"outside both", {2.5f, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Physics2D::OverlapPoint(c.point, mask), c.found);
    }
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject()->name(), "Wall") << "every layer: the wall is nearest";

    // A button switched off takes nothing; the building under it does.
    button->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1.8f, -0.6f}, mask), building);
    EXPECT_EQ(Physics2D::OverlapPoint({std::numeric_limits<float>::quiet_NaN(), 0}, mask), nullptr);
}

}  // namespace
}  // namespace rh
