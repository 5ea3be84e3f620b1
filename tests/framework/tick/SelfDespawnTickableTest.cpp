/*
 * Checks the round trip of a pooled tickable: it is spawned, ticks until it despawns itself,
 * leaves the tick list, and ticks again when taken back from the pool.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/FastPoolManager.h"
#include "framework/tick/SelfDespawnTickableBehaviour.h"
#include "framework/tick/TickManager.h"

namespace rh {
namespace {

class Shot : public SelfDespawnTickableBehaviour {
public:
    int ticks = 0;
    int lifetime = 3;
    void OnTickableUpdated(float) override {
        // With a lifetime of 3, the third update brings ticks to 3 and despawns the shot, so the
        // last two of the test's five steps add nothing.
        if (++ticks >= lifetime) SelfDespawn();
    }
};

TEST(SelfDespawnTickableTest, PooledTickableTicksUntilItReturnsItselfAndRejoinsWhenTakenAgain) {
    Time::Reset();
    auto engine = std::make_unique<Engine>();
    // Must exist before the spawn, because a tickable enabled without a manager is not registered.
    GameObject::Create("TickManager")->AddComponent<TickManager>();
    GameObject::Create("Pools")->AddComponent<FastPoolManager>();
    Prefab shotPrefab("Shot", [](GameObject& go) { go.AddComponent<Shot>(); });
    Shot* shot = FastPoolExtension::Spawn<Shot>(&shotPrefab, {}, nullptr, 1);
    ASSERT_NE(shot, nullptr);
    for (int i = 0; i < 5; ++i) engine->Step(1.0f / 60.0f);
    EXPECT_EQ(shot->ticks, 3);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
    EXPECT_FALSE(shot->IsAdded());
    Shot* again = FastPoolExtension::Spawn<Shot>(&shotPrefab, {}, nullptr, 1);
    EXPECT_EQ(again, shot);
    // The pool hands back the same object with its fields untouched; ticks would otherwise go on
    // from 3.
    again->ticks = 0;
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(again->ticks, 1);
    engine.reset();
}

}  // namespace
}  // namespace rh
