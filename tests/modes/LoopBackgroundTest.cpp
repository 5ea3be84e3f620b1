#include "modes/bosshunt/LoopBackground.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/WorldFixture.h"

namespace rh {
namespace {

class LoopBackgroundTest : public test::WorldTest {};

TEST_F(LoopBackgroundTest, TheRearmostItemOutOfViewMovesOneIntervalAheadOfTheFrontmost) {
    GameObject* root = GameObject::Create("Background");
    auto* background = root->AddComponent<LoopBackground>();
    background->backgroundMovingDirection = {0, 0, -2};  // not unit length: only its direction counts
    BackgroundLayer layer;
    layer.intervalDistance = 10;
    layer.movingSpeed = 4;
    layer.startPosition = {5, 0, 0};
    std::vector<Background*> items;
    for (int k = 0; k < 3; ++k) {
        items.push_back(GameObject::Create("Item", &root->transform())->AddComponent<Background>());
        layer.items.push_back(items.back());
    }
    background->backgroundLayers.push_back(layer);
    // The view: everything at z -15 or beyond (the camera has run ahead).
    background->isInView = [](Vector3 p) { return p.z <= -15.0f; };
    std::vector<Transform*> moved;
    background->onBackgroundReposition.Add([&moved](Transform* t) { moved.push_back(t); });

    background->Init();
    EXPECT_EQ(items[0]->transform().position(), Vector3(5, 0, 0));
    EXPECT_EQ(items[2]->transform().position(), Vector3(5, 0, -20));

    // Each step moves every item 2 along; the rearmost, out of view, goes ahead of the frontmost.
    background->Step(0.5f);
    EXPECT_EQ(items[1]->transform().position(), Vector3(5, 0, -12));
    EXPECT_EQ(items[0]->transform().position(), Vector3(5, 0, -32));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], &items[0]->transform());
    // Now item 1 is the rearmost; still out of view, it follows item 0.
    background->Step(0.5f);
    EXPECT_EQ(items[1]->transform().position(), Vector3(5, 0, -44));
    // Item 2 (at -24) is in view: nothing moves but the layer.
    background->Step(0.5f);
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(items[2]->transform().position(), Vector3(5, 0, -26));
}

}  // namespace
}  // namespace rh
