/*
 * Steps an engine frame by frame to check how pooled effects and self-despawning objects get back
 * to their pool. The fixtures build prefabs in code; the timed tests take a copy, advance frames
 * of an eighth of a second of game time, and look at the active flag and the pool's cache just
 * before and just after the return is due. Effects go back after a stop wait followed by a destroy
 * wait, the universal despawner's objects after a delay or at a check made once a second. Pools
 * are looked up through the manager object of the shared fixture, which has to exist until the
 * last test destroys it on purpose.
 */
#include "framework/pool/Vfx.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "framework/pool/FPUniversalDespawner.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/PoolTestSupport.h"

namespace rh::pool_test {
namespace {

constexpr float kStep = 0.125f;  // exact in binary, so the waits end on known frames

class VfxTest : public PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        Time::SetFixedDeltaTime(1.0f);
        // The two waits add up to 1.5 s, so an untouched copy stops emitting on frame 8 (8 x 0.125
        // s) and goes back on frame 12.
        explosion = std::make_shared<Prefab>("Explosion", [](GameObject& go) {
            go.transform().SetLocalScale({2, 2, 2});
            auto* fx = go.AddComponent<Vfx>();
            fx->selfStop = true;
            fx->waitToStopTime = 1.0f;
            fx->waitToDestroyTime = 0.5f;
            auto* sparks = GameObject::Create("Sparks", &go.transform())->AddComponent<ParticleEffect>();
            // Looping, so the emission ends only when the effect stops it. The 0.25 s lifetime
            // spans two frames, which leaves particles alive on the very frame of the stop.
            sparks->looping = true;
            sparks->startLifetime = 0.25f;
            fx->particleSystems.push_back(sparks);
            fx->trailRenderers.push_back(go.AddComponent<TrailEffect>());
        });
        lane = GameObject::Create("Lane");
        // Far from the origin, so that a world position shows whether the lane was taken into
        // account.
        lane->transform().SetPosition({0, 0, 100});
    }
    FastPool* ExplosionPool() { return FastPoolManager::FindPool(explosion->GetInstanceID()); }

    std::shared_ptr<Prefab> explosion;
    GameObject* lane = nullptr;
};

TEST_F(VfxTest, SelfStoppingEffectReturnsAfterItsTwoWaitsOfGameTimeDetachedAndAtItsBuiltScale) {
    for (float timeScale : {1.0f, 2.0f}) {
        Time::SetTimeScale(timeScale);
        // At time scale 2 a frame lasts 0.0625 s of real time and still 0.125 s of game time. The
        // frame counts below therefore hold for both scales only if the waits run on scaled time.
        const float dt = kStep / timeScale;  // one frame = 1/8 s of game time
        // The position is relative to the lane: local z 0 under a parent at z 100 gives the world
        // z of 100 that must still be there once the copy has been detached.
        Vfx* fx = FastPoolExtension::Spawn<Vfx>(explosion.get(), {1, 0, 0}, &lane->transform(), 1);
        ASSERT_NE(fx, nullptr);
        ParticleEffect* sparks = fx->particleSystems[0].Get();
        fx->transform().SetLocalScale({5, 5, 5});  // grown while it plays
        EXPECT_TRUE(sparks->isEmitting());

        Frames(8, dt);  // 1 s: emission stops, live particles remain
        EXPECT_FALSE(sparks->isEmitting()) << timeScale;
        EXPECT_TRUE(sparks->IsAlive()) << timeScale;
        // Eleven frames in, one short of the 1.0 + 0.5 s, the copy must still be out.
        Frames(3, dt);  // 1.375 s
        EXPECT_TRUE(fx->gameObject()->activeSelf()) << timeScale;
        Frame(dt);  // 1.5 s
        EXPECT_FALSE(fx->gameObject()->activeSelf()) << timeScale;
        EXPECT_TRUE(ExplosionPool()->IsCached(fx->gameObject())) << timeScale;
        EXPECT_EQ(fx->transform().parent(), nullptr) << timeScale;
        // The built scale of 2 has to come back in place of the 5 set above, or the next take
        // would start with an effect that has already grown.
        EXPECT_EQ(fx->transform().localScale(), (Vector3{2, 2, 2})) << timeScale;
        EXPECT_NEAR(fx->transform().position().z, 100.0f, 1e-4f) << timeScale;
        // Cleared as it went back.
        EXPECT_FALSE(sparks->IsAlive()) << timeScale;
    }
}

TEST_F(VfxTest, EveryCopyIsResetWhenHandedOutFreshOrReused) {
    // With no copies made in advance, the first Spawn has to build one. That covers the path where
    // the reset cannot depend on a pool notice.
    FastPool* pool = FastPoolManager::CreatePool(explosion.get(), true, 0, 0);
    Vfx* fx = FastPoolExtension::Spawn<Vfx>(explosion.get(), {}, nullptr);  // a fresh copy, not notified
    ASSERT_EQ(fx->Pool(), pool);
    TrailEffect* trail = fx->trailRenderers[0].Get();
    EXPECT_EQ(trail->clearCount(), 1);
    // Twelve frames cover both waits, so the same copy lies in the cache and the next Spawn hands
    // it out again.
    Frames(12, kStep);
    ASSERT_TRUE(pool->IsCached(fx->gameObject()));
    EXPECT_EQ(FastPoolExtension::Spawn<Vfx>(explosion.get(), {}, nullptr), fx);
    EXPECT_EQ(trail->clearCount(), 3);  // on enable, disable, enable
    EXPECT_TRUE(fx->particleSystems[0]->isEmitting());
    // The self-stop wait starts again from the new take.
    Frames(11, kStep);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    // The twelfth frame after the second take, not after the first: a wait left over from the
    // earlier use would have ended too soon.
    Frame(kStep);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
}

TEST_F(VfxTest, StopEndsTheWaitsAndReturnsAfterTheDestroyWait) {
    // With a wait of 0 the copy is back in the pool by the time Stop() returns; with 0.5 s it
    // takes four more frames.
    for (float destroyWait : {0.0f, 0.5f}) {
        Vfx* fx = FastPoolExtension::Spawn<Vfx>(explosion.get(), {}, nullptr, 1);
        fx->waitToDestroyTime = destroyWait;  // only decides whether there is a wait; its length was fixed at build
        // Only 0.125 s have passed, well before the self-stop at 1 s, so what follows is the work
        // of Stop() and not of the running wait.
        Frame(kStep);
        fx->Stop();
        EXPECT_FALSE(fx->particleSystems[0]->isEmitting());
        if (destroyWait > 0) {
            Frames(3, kStep);
            EXPECT_TRUE(fx->gameObject()->activeSelf());
            Frame(kStep);
        }
        EXPECT_FALSE(fx->gameObject()->activeSelf()) << destroyWait;
        EXPECT_TRUE(ExplosionPool()->IsCached(fx->gameObject())) << destroyWait;
        // The copy is in the pool now and will be reused, so the built value is put back before
        // the next take.
        fx->waitToDestroyTime = 0.5f;
    }
}

TEST_F(VfxTest, SetInfoPointsTheUpAxisAlongTheDirection) {
    Vfx* fx = FastPoolExtension::Spawn<Vfx>(explosion.get(), {}, nullptr);
    // The cases include a vector of length 3, whose length must not matter, and straight down, the
    // exact opposite of the unrotated up axis, where a cross product of the two gives no axis to
    // turn about.
    for (Vector3 dir : {Vector3{1, 0, 0}, Vector3{0, 0, -3}, Vector3{0, -1, 0}, Vector3{1, 1, 0}}) {
        fx->SetInfo(dir);
        Vector3 up = fx->transform().up();
        Vector3 want = dir.Normalized();
        EXPECT_NEAR(up.x, want.x, 1e-5f);
        EXPECT_NEAR(up.y, want.y, 1e-5f);
        EXPECT_NEAR(up.z, want.z, 1e-5f);
    }
}

TEST_F(VfxTest, SpawnerPlacesPooledEffectsWithItsRotation) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<VfxSpawner>();
    spawner->fxPrefab = explosion.get();
    spawner->rotation = {0, 90, 0};
    GameObject* point = GameObject::Create("Muzzle", &lane->transform());
    point->transform().SetLocalPosition({0, 1, 0});
    // The muzzle's local (0, 1, 0) under the lane at (0, 0, 100) is (0, 1, 100) in the world. The
    // effect takes that position but does not become a child of the muzzle.
    Vfx* fx = spawner->SpawnVfx(&point->transform());
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().parent(), nullptr);
    EXPECT_NEAR(fx->transform().position().z, 100.0f, 1e-4f);
    EXPECT_NEAR(fx->transform().position().y, 1.0f, 1e-4f);
    Vector3 forward = fx->transform().forward();
    // A turn of 90 degrees about the y axis carries the forward axis from (0, 0, 1) to (1, 0, 0).
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    // The pool the spawner caused to be made still holds four copies beside the one in play.
    EXPECT_EQ(ExplosionPool()->CachedCount(), 4);

    LogCapture log;
    spawner->fxPrefab = nullptr;
    EXPECT_EQ(spawner->SpawnVfx(Vector3{}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to get pool for null object"));
}

class UniversalDespawnerTest : public PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        Time::SetFixedDeltaTime(1.0f);
    }
    // A pool under `id` whose copies carry a despawner set up by `setup`.
    FastPool* MakePool(int id, std::function<void(GameObject&, FPUniversalDespawner&)> setup) {
        // `id` and `setup` are captured by value because the builder also runs after MakePool has
        // returned, when a test instantiates the prefab directly.
        prefabs.push_back(std::make_shared<Prefab>("Shot", [id, setup](GameObject& go) {
            auto* d = go.AddComponent<FPUniversalDespawner>();
            // Has to match the ID the pool is created under, since the despawner looks its pool up
            // by this number.
            d->targetPoolID = id;
            setup(go, *d);
        }));
        FastPool* pool = FastPoolManager::CreatePool(id, prefabs.back().get(), true, 1, 0);
        pool->NotificationType = PoolItemNotificationType::Interface;
        return pool;
    }
    // Owns the prefabs for the length of a test; the pools are given only raw pointers to them.
    std::vector<std::shared_ptr<Prefab>> prefabs;
};

TEST_F(UniversalDespawnerTest, DelayedDespawnReturnsAfterTheDelayOnEveryTake) {
    FastPool* pool = MakePool(7, [](GameObject&, FPUniversalDespawner& d) {
        d.despawnDelayed = true;
        d.delay = 0.5f;
    });
    GameObject* go = pool->FastInstantiate({}, {});
    // The second round uses the object taken again at the end of the first, so its 0.5 s (four
    // frames) must be counted from that take.
    for (int take = 0; take < 2; ++take) {
        Frames(3, kStep);
        EXPECT_TRUE(go->activeSelf()) << take;
        Frame(kStep);
        EXPECT_FALSE(go->activeSelf()) << take;
        EXPECT_TRUE(pool->IsCached(go)) << take;
        EXPECT_EQ(pool->FastInstantiate({}, {}), go);
    }
}

TEST_F(UniversalDespawnerTest, CheckReturnsOnceTheParticlesOrTheSoundAreOver) {
    FastPool* particles = MakePool(8, [](GameObject& go, FPUniversalDespawner& d) {
        d.needCheck = true;
        d.despawnOnParticlesDead = true;
        d.resetParticleSystem = true;
        auto* ps = GameObject::Create("Smoke", &go.transform())->AddComponent<ParticleEffect>();
        ps->duration = 1.5f;
        ps->startLifetime = 0.25f;
    });
    FastPool* sound = MakePool(9, [](GameObject& go, FPUniversalDespawner& d) {
        d.needCheck = true;
        d.despawnOnAudioSourceStop = true;
        auto* audio = go.AddComponent<AudioSource>();
        audio->clipLength = 2.5f;
        audio->playOnAwake = true;
    });
    GameObject* smoke = particles->FastInstantiate({}, {});
    GameObject* bang = sound->FastInstantiate({}, {});
    // Checked once a second: particles dead at 1.75 s, found at the check at 2 s; the sound ends at 2.5 s.
    Frames(15, kStep);
    // At 1.875 s the particles have been dead since 1.75 s, yet the object stays out until the
    // check at 2 s.
    EXPECT_TRUE(smoke->activeSelf());
    Frame(kStep);
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_TRUE(bang->activeSelf());
    // Eight more frames reach 3 s, the first check after the sound's end at 2.5 s.
    Frames(8, kStep);
    EXPECT_FALSE(bang->activeSelf());
    EXPECT_TRUE(sound->IsCached(bang));

    // Taken again: the particles are played afresh and the check starts over.
    EXPECT_EQ(particles->FastInstantiate({}, {}), smoke);
    EXPECT_TRUE(smoke->GetComponentInChildren<ParticleEffect>()->isEmitting());
    Frames(15, kStep);
    EXPECT_TRUE(smoke->activeSelf());
    Frame(kStep);
    EXPECT_FALSE(smoke->activeSelf());
}

TEST_F(UniversalDespawnerTest, WithoutManagerOrPoolTheObjectIsDestroyedWithAReport) {
    FastPool* pool = MakePool(10, [](GameObject&, FPUniversalDespawner& d) {
        d.despawnDelayed = true;
        d.delay = 0.25f;
    });
    GameObject* a = pool->FastInstantiate({}, {});
    GameObject* b = prefabs.back()->Instantiate();  // never pooled; its ID names no pool once that is gone
    Ref<GameObject> aRef(a), bRef(b);
    // `a` is still out at this point. It outlives its pool and only finds it missing when its own
    // delay ends.
    FastPoolManager::DestroyPool(pool);
    LogCapture log;
    // The 0.25 s delay is over after two frames; the third leaves room for the destruction to show
    // in the refs.
    Frames(3, kStep);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(bRef);
    // One warning for each of `a` and `b`: a copy that was never pooled runs the same delay and
    // ends the same way.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Shot has no pool with the ID 10 to return to; destroying it"), 2);

    GameObject* c = prefabs.back()->Instantiate();
    Ref<GameObject> cRef(c);
    // Without a manager the lookup cannot even begin, which is reported as an error where a
    // missing pool gives a warning.
    DestroyImmediate(managerObject);
    Frames(3, kStep);
    EXPECT_FALSE(cRef);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "FastPoolManager is missing or disabled, so automatic despawn will not work for Shot; "
                             "destroying it"));
}

}  // namespace
}  // namespace rh::pool_test
