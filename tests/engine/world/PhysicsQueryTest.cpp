#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/world/Geometry.h"

namespace rh {
namespace {

using test::WorldTest;

constexpr int ENEMY = 7;
constexpr int BARRIER = 10;

class PhysicsQueryTest : public WorldTest {};

std::vector<Collider*> Found(Collider** buffer, int n) {
    return {buffer, buffer + n};
}

TEST_F(PhysicsQueryTest, OverlapFillsTheBufferNearestFirstAndKeepsTheNearestWhenItIsFull) {
    // Fifteen enemies on a line at distances 15, 14, ..., 1 from the origin, made farthest first; two more at
    // the same distance 3.5 on either side, so that their order falls to the instance id.
    std::vector<Collider*> byDistance(16, nullptr);
    for (int d = 15; d >= 1; --d)
        byDistance[static_cast<size_t>(d)] = Sphere("e", {static_cast<float>(d), 0, 0}, 0.25f, ENEMY);
    Collider* tieA = Sphere("tieA", {0, 0, 3.5f}, 0.25f, ENEMY);
    Collider* tieB = Sphere("tieB", {0, 0, -3.5f}, 0.25f, ENEMY);

    std::array<Collider*, 10> buffer{};
    int n = Physics::OverlapSphere({0, 0, 0}, 20.0f, buffer, LayerMask::Bit(ENEMY));
    ASSERT_EQ(n, 10);
    std::vector<Collider*> expected = {byDistance[1], byDistance[2], byDistance[3], tieA,          tieB,
                                       byDistance[4], byDistance[5], byDistance[6], byDistance[7], byDistance[8]};
    EXPECT_EQ(Found(buffer.data(), n), expected);

    // A larger buffer takes everything, in the same order; a buffer of 0 or no buffer takes nothing.
    std::array<Collider*, 32> big{};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 20.0f, big, LayerMask::Bit(ENEMY)), 17);
    EXPECT_EQ(big[16], byDistance[15]);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 20.0f, buffer.data(), 0), 0);
    LogCapture log;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 20.0f, nullptr, 5), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without a result buffer"));
}

TEST_F(PhysicsQueryTest, LayerMaskAndTriggerFilterDecideWhatIsFound) {
    Collider* ally = Sphere("ally", {1, 0, 0}, 0.5f, 6);
    Collider* enemy = Sphere("enemy", {2, 0, 0}, 0.5f, ENEMY);
    Collider* boss = Sphere("boss", {3, 0, 0}, 0.5f, ENEMY);
    boss->gameObject()->SetTag("BossEnemy");
    Collider* barrier = Make<BoxCollider>("barrier", {-2, 0, 0}, BARRIER);
    Collider* shot = Sphere("shot", {0.5f, 0, 0.5f}, 0.2f, ENEMY, true);
    Physics::SyncTransforms();

    struct Case {
        int mask;
        QueryTriggers triggers;
        std::vector<Collider*> expected;
    } cases[] = {
        {128, QueryTriggers::Collide, {shot, enemy, boss}},
        {128, QueryTriggers::Ignore, {enemy, boss}},
        {64, QueryTriggers::Collide, {ally}},
        {1024, QueryTriggers::Collide, {barrier}},
        {64 | 1024, QueryTriggers::Collide, {ally, barrier}},
        {LayerMask::ALL, QueryTriggers::Ignore, {ally, enemy, barrier, boss}},
        {LayerMask::NONE, QueryTriggers::Collide, {}},
    };
    for (const Case& c : cases) {
        std::array<Collider*, 10> buffer{};
        int n = Physics::OverlapSphere({0, 0, 0}, 5.0f, buffer, c.mask, c.triggers);
        EXPECT_EQ(Found(buffer.data(), n), c.expected) << "mask " << c.mask;
    }
    // The layer is read at each sync: a zombie turned ally is found by the ally mask from then on.
    enemy->gameObject()->SetLayer(6);
    Physics::SyncTransforms();
    std::array<Collider*, 10> buffer{};
    int n = Physics::OverlapSphere({0, 0, 0}, 5.0f, buffer, 64);
    EXPECT_EQ(Found(buffer.data(), n), (std::vector<Collider*>{ally, enemy}));
}

TEST_F(PhysicsQueryTest, ShapesOverlapWhenTheyTouchAndNotWhenApart) {
    // A collider of each kind; each query shape is placed just touching it and just apart from it.
    auto* sphere = Make<SphereCollider>("sphere", {0, 0, 0});
    sphere->radius = 1.0f;
    auto* capsule = Make<CapsuleCollider>("capsule", {20, 0, 0});  // upright, y from -1 to 1 (radius 0.5)
    capsule->radius = 0.5f;
    capsule->height = 3.0f;
    auto* box = Make<BoxCollider>("box", {40, 0, 0});
    box->size = {2, 2, 4};
    box->transform().SetEulerAngles({0, 90, 0});  // now 4 long along x, 2 along z
    auto* scaled = Make<SphereCollider>("scaled", {60, 0, 0});
    scaled->radius = 0.5f;
    scaled->transform().SetLocalScale({1, 3, 1});  // the largest axis scales the radius: 1.5
    auto* offset = Make<BoxCollider>("offset", {80, 0, 0});
    offset->center = {0, 0, 3};                      // the flame box's movable centre
    offset->transform().SetEulerAngles({0, 90, 0});  // local +z is world +x
    Physics::SyncTransforms();

    struct Case {
        const char* what;
        Collider* target;
        int kind;  // 0 sphere, 1 capsule, 2 box
        Vector3 at;
        float size;
        bool hits;
    } cases[] = {
        {"sphere-sphere touching", sphere, 0, {1.5f, 0, 0}, 0.5f, true},
        {"sphere-sphere apart", sphere, 0, {1.51f, 0, 0}, 0.5f, false},
        {"sphere on the capsule's cap", capsule, 0, {20, 1.9f, 0}, 0.5f, true},
        {"sphere above the capsule's cap", capsule, 0, {20, 2.1f, 0}, 0.5f, false},
        {"sphere beside the capsule's side", capsule, 0, {20.9f, 0.7f, 0}, 0.5f, true},
        {"sphere at the rotated box's long end", box, 0, {42.4f, 0, 0}, 0.5f, true},
        {"sphere past the rotated box's long end", box, 0, {42.6f, 0, 0}, 0.5f, false},
        {"sphere beside the rotated box's narrow side", box, 0, {40, 0, 1.6f}, 0.5f, false},
        {"sphere near a corner of the box, outside it", box, 0, {42.4f, 0, 1.4f}, 0.5f, false},
        {"sphere on the scaled sphere", scaled, 0, {62.4f, 0, 0}, 1.0f, true},
        {"sphere off the scaled sphere", scaled, 0, {62.6f, 0, 0}, 1.0f, false},
        {"sphere on the box's moved centre", offset, 0, {83, 0, 0}, 0.1f, true},
        {"sphere where the box would be without it", offset, 0, {80, 0, 0}, 0.1f, false},
        {"capsule lying across the sphere", sphere, 1, {0, 1.2f, 0}, 0.25f, true},
        {"capsule lying above the sphere", sphere, 1, {0, 1.3f, 0}, 0.25f, false},
        {"capsule down from above into the box", box, 1, {41, 1.3f + 10, 0}, 0.4f, true},
        {"box touching the capsule", capsule, 2, {20.95f, 0, 0}, 0.5f, true},
        {"box apart from the capsule", capsule, 2, {21.1f, 0, 0}, 0.5f, false},
        {"box overlapping the box", box, 2, {42.4f, 0, 0}, 0.5f, true},
        {"box apart from the box", box, 2, {42.6f, 0, 1.6f}, 0.5f, false},
    };
    for (const Case& c : cases) {
        std::array<Collider*, 4> buffer{};
        int n = 0;
        if (c.kind == 0) {
            n = Physics::OverlapSphere(c.at, c.size, buffer);
        } else if (c.kind == 1) {
            // A capsule query from the point down 10 units (how homing shots look for targets), or lying along x.
            bool down = c.at.y > 5;
            Vector3 p1 = down ? c.at - Vector3{0, 10, 0} : c.at + Vector3{2, 0, 0};
            Vector3 p0 = down ? c.at : c.at - Vector3{2, 0, 0};
            n = Physics::OverlapCapsule(p0, p1, c.size, buffer);
        } else {
            n = Physics::OverlapBox(c.at, {c.size, c.size, c.size}, Quaternion::identity(), buffer.data(), 4);
        }
        bool found = std::find(buffer.begin(), buffer.begin() + n, c.target) != buffer.begin() + n;
        EXPECT_EQ(found, c.hits) << c.what;
    }
    // The closest point of each collider, for hit effects.
    Vector3 p = sphere->ClosestPoint({5, 0, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    p = box->ClosestPoint({40, 0, 9});
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
    EXPECT_EQ(capsule->ClosestPoint({20, 0.5f, 0}), (Vector3{20, 0.5f, 0}));  // inside: the point itself
}

TEST_F(PhysicsQueryTest, QueriesSeeCollidersWhereTheLastSyncPutThemAndOnlyWhileEnabled) {
    SphereCollider* c = Sphere("mover", {0, 0, 0}, 0.5f);
    std::array<Collider*, 4> buffer{};
    auto near = [&](Vector3 at) { return Physics::OverlapSphere(at, 0.1f, buffer) == 1; };
    EXPECT_TRUE(near({0, 0, 0}));

    c->transform().SetPosition({10, 0, 0});
    EXPECT_TRUE(near({0, 0, 0})) << "not synced yet";
    Physics::SyncTransforms();
    EXPECT_FALSE(near({0, 0, 0}));
    EXPECT_TRUE(near({10, 0, 0}));

    // The frame loop syncs by itself: at its physics step, or at the first query of a frame without one.
    c->transform().SetPosition({20, 0, 0});
    Frame();
    EXPECT_TRUE(near({20, 0, 0}));
    Time::SetFixedDeltaTime(1.0f);
    c->transform().SetPosition({25, 0, 0});
    Frame();
    EXPECT_TRUE(near({25, 0, 0}));
    c->transform().SetPosition({20, 0, 0});
    EXPECT_FALSE(near({20, 0, 0})) << "one sync a frame";
    Physics::SyncTransforms();

    c->SetEnabled(false);
    EXPECT_FALSE(near({20, 0, 0}));
    c->gameObject()->transform().SetPosition({30, 0, 0});
    c->SetEnabled(true);  // seen at once where it is when it comes back
    EXPECT_TRUE(near({30, 0, 0}));
    c->gameObject()->SetActive(false);
    EXPECT_FALSE(near({30, 0, 0}));
    c->gameObject()->SetActive(true);
    Destroy(c->gameObject());
    Frame();
    EXPECT_FALSE(near({30, 0, 0}));
    EXPECT_TRUE(Physics::Colliders().empty());
}

// A sync keeps the shape of a collider that has not moved; anything its shape is made of that changes (its
// own sizes, any transform up its chain, the cell size) must still be seen at the next sync.
TEST_F(PhysicsQueryTest, StillCollidersKeepTheirShapeUntilSomethingTheyAreMadeOfChanges) {
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", &root->transform());
    GameObject* holder = GameObject::Create("holder", &arm->transform());
    arm->transform().SetLocalPosition({1, 0, 0});
    auto* sphere = holder->AddComponent<SphereCollider>();
    auto* box = GameObject::Create("box", &arm->transform())->AddComponent<BoxCollider>();
    box->transform().SetLocalPosition({0, 0, 10});
    auto* capsule = GameObject::Create("capsule")->AddComponent<CapsuleCollider>();
    capsule->transform().SetPosition({0, 0, -10});
    Physics::SyncTransforms();
    std::array<Collider*, 4> buffer{};
    auto at = [&](Vector3 p, float r = 0.05f) {
        const int n = Physics::OverlapSphere(p, r, buffer);
        return std::set<Collider*>(buffer.begin(), buffer.begin() + n);
    };
    using Set = std::set<Collider*>;
    ASSERT_EQ(at({1, 0, 0}), Set{sphere});

    struct Case {
        const char* what;
        std::function<void()> change;
        Collider* changed;
    };
    const std::vector<Case> cases = {
        {"the sphere grows", [&] { sphere->radius = 3.0f; }, sphere},
        {"the sphere's centre moves",
         [&] {
             sphere->center = {0, 0, 2};
         },
         sphere},
        {"the root moves",
         [&] {
             root->transform().SetPosition({0, 5, 0});
         },
         sphere},
        {"the arm turns",
         [&] {
             arm->transform().SetLocalRotation(Quaternion::Euler({0, 90, 0}));
         },
         box},
        {"the root scales",
         [&] {
             root->transform().SetLocalScale({2, 2, 2});
         },
         box},
        {"the box widens",
         [&] {
             box->size = {1, 1, 30};
         },
         box},
        {"the box moves to another parent", [&] { box->transform().SetParent(nullptr, false); }, box},
        {"the capsule lies down",
         [&] {
             capsule->height = 8.0f;
             capsule->direction = 0;
         },
         capsule},
        {"the capsule thickens", [&] { capsule->radius = 2.0f; }, capsule},
        // A top-level round collider that only moves is placed from what its last read kept; turned or scaled,
        // it is made afresh.
        {"the capsule walks on",
         [&] {
             capsule->transform().Translate({0.3f, 0, -0.7f});
         },
         capsule},
        {"the capsule turns",
         [&] {
             capsule->transform().SetRotation(Quaternion::Euler({0, 30, 60}));
         },
         capsule},
        {"the capsule's object scales",
         [&] {
             capsule->transform().SetLocalScale({1, 2.5f, 1});
         },
         capsule},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldShape before = c.changed->shape();
        c.change();
        Physics::SyncTransforms();
        // Synced as a fresh read sees it, and found in the grid where it is now.
        const WorldShape fresh = c.changed->ComputeWorldShape();
        const WorldShape& synced = c.changed->shape();
        EXPECT_FALSE(fresh.a == before.a && fresh.b == before.b && fresh.radius == before.radius &&
                     fresh.halfExtents == before.halfExtents)
            << "the case changes nothing";
        EXPECT_EQ(synced.a, fresh.a);
        EXPECT_EQ(synced.b, fresh.b);
        EXPECT_EQ(synced.radius, fresh.radius);
        EXPECT_EQ(synced.halfExtents, fresh.halfExtents);
        EXPECT_EQ(synced.axis[0], fresh.axis[0]);
        EXPECT_TRUE(at(fresh.Center()).count(c.changed));
    }
    // The layer is read at every sync too.
    std::array<Collider*, 4> enemies{};
    EXPECT_EQ(Physics::OverlapSphere(capsule->ComputeWorldShape().Center(), 0.05f, enemies, 1 << ENEMY), 0);
    capsule->gameObject()->SetLayer(ENEMY);
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere(capsule->ComputeWorldShape().Center(), 0.05f, enemies, 1 << ENEMY), 1);

    // A new cell size places everything again, moved or not: the box's far end is in a cell of its own now.
    Physics::SetCellSize(1.0f);
    const WorldShape boxNow = box->ComputeWorldShape();
    const Vector3 farEnd = boxNow.a + boxNow.axis[2] * (boxNow.halfExtents.z - 0.2f);
    EXPECT_TRUE(at(farEnd).count(box));
    EXPECT_TRUE(at(sphere->ComputeWorldShape().Center()).count(sphere));
}

// The grid must find exactly what testing every collider would find, however colliders are spread, sized and
// moved, and whatever the query's size.
TEST_F(PhysicsQueryTest, GridQueriesAgreeWithTestingEveryCollider) {
    // Layer 31 is the sign bit of a mask.
    constexpr int LAYERS[] = {0, 1, 2, 3, 31};
    // One layer, several (the lowest and highest of them at either end of a cell's layers, or not), all but one.
    const int masks[] = {LayerMask::ALL,
                         LayerMask::Bit(1),
                         LayerMask::Bit(31),
                         LayerMask::Bit(0) | LayerMask::Bit(3),
                         LayerMask::Bit(1) | LayerMask::Bit(2),
                         ~LayerMask::Bit(2),
                         LayerMask::Bit(2) | LayerMask::Bit(31)};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-60.0f, 60.0f), small(0.1f, 3.0f), unit(0.0f, 1.0f);
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        Vector3 at{pos(rng), pos(rng) * 0.1f, pos(rng)};
        int kind = i % 3;
        if (kind == 0) {
            auto* s = Make<SphereCollider>("s", at, LAYERS[i % 5]);
            s->radius = small(rng);
            all.push_back(s);
        } else if (kind == 1) {
            auto* c = Make<CapsuleCollider>("c", at, LAYERS[i % 5]);
            c->radius = small(rng) * 0.5f;
            c->height = small(rng) * 3.0f;
            c->direction = i % 3;
            c->transform().SetEulerAngles({unit(rng) * 360, unit(rng) * 360, 0});
            all.push_back(c);
        } else {
            auto* b = Make<BoxCollider>("b", at, LAYERS[i % 5]);
            b->size = {small(rng), small(rng), small(rng) * (i % 50 == 2 ? 60.0f : 1.0f)};  // a few long walls
            b->transform().SetEulerAngles({0, unit(rng) * 360, 0});
            all.push_back(b);
        }
    }
    auto* ground = Make<BoxCollider>("ground", {0, -1, 0}, 1);
    ground->size = {500, 0.2f, 500};
    all.push_back(ground);

    auto brute = [&](const WorldShape& q, int mask) {
        std::set<Collider*> out;
        for (Collider* c : all) {
            if (LayerMask::Contains(mask, c->layer()) && geometry::Overlap(q, c->ComputeWorldShape())) out.insert(c);
        }
        return out;
    };
    std::vector<Collider*> buffer(all.size());
    for (int round = 0; round < 3; ++round) {
        Physics::SyncTransforms();
        for (int q = 0; q < 150; ++q) {
            Vector3 at{pos(rng), 0, pos(rng)};
            float r = q % 10 == 0 ? 200.0f : small(rng) * 4.0f;  // now and then a query wider than the world
            int mask = masks[q % std::size(masks)];
            WorldShape shape = WorldShape::Sphere(at, r);
            int n = Physics::OverlapSphere(at, r, buffer.data(), static_cast<int>(buffer.size()), mask);
            std::set<Collider*> got(buffer.begin(), buffer.begin() + n);
            ASSERT_EQ(got.size(), static_cast<size_t>(n)) << "a collider was reported twice";
            ASSERT_EQ(got, brute(shape, mask)) << "round " << round << " query " << q;

            Vector3 p1 = at + Vector3{small(rng) * 5, 0, small(rng) * 5};
            n = Physics::OverlapCapsule(at, p1, 0.5f, buffer.data(), static_cast<int>(buffer.size()), mask);
            got = std::set<Collider*>(buffer.begin(), buffer.begin() + n);
            ASSERT_EQ(got, brute(WorldShape::Capsule(at, p1, 0.5f), mask)) << "capsule query " << q;
        }
        // Everyone moves, some far (other cells), some a little (same cells).
        for (Collider* c : all) {
            if (c == ground) continue;
            float reach = unit(rng) < 0.5f ? 30.0f : 0.3f;
            c->transform().Translate({(unit(rng) - 0.5f) * reach, 0, (unit(rng) - 0.5f) * reach});
        }
    }
}

TEST_F(PhysicsQueryTest, AWorldThatEmptiesOutStillFindsWhatIsLeft) {
    // A wave of 300 comes and mostly goes; the world packs its storage at the next sync.
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i)
        all.push_back(Sphere("z", {static_cast<float>(i % 30) * 2, 0, static_cast<float>(i / 30) * 2}, 0.5f));
    Collider* zone = Sphere("zone", {10, 0, 10}, 3.0f, 0, true);
    int enters = 0;
    struct Counter : Component, ITriggerListener {
        int* count = nullptr;
        void OnTriggerEnter(Collider*) override { ++*count; }
    };
    zone->gameObject()->AddComponent<Counter>()->count = &enters;
    Physics::Simulate();
    const int before = enters;
    EXPECT_GT(before, 0);
    std::vector<Collider*> kept;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i % 10 == 0)
            kept.push_back(all[i]);
        else
            DestroyImmediate(all[i]->gameObject());
    }
    Physics::Simulate();
    EXPECT_EQ(enters, before) << "contacts that stayed are not entered again";
    std::vector<Collider*> buffer(400);
    int n = Physics::OverlapSphere({30, 0, 10}, 100.0f, buffer.data(), 400);
    std::set<Collider*> got(buffer.begin(), buffer.begin() + n);
    std::set<Collider*> expected(kept.begin(), kept.end());
    expected.insert(zone);
    EXPECT_EQ(got, expected);
    for (Collider* c : kept) {
        std::array<Collider*, 4> one{};
        int m = Physics::OverlapSphere(c->transform().position(), 0.1f, one, LayerMask::ALL, QueryTriggers::Ignore);
        ASSERT_EQ(m, 1);
        EXPECT_EQ(one[0], c);
    }
    // Newcomers take the freed room and are found and touched like anyone.
    Collider* late = Sphere("late", {10, 0, 11}, 0.5f);
    Physics::Simulate();
    EXPECT_EQ(enters, before + 1);
    std::array<Collider*, 4> one{};
    EXPECT_EQ(Physics::OverlapSphere({10, 0, 11.2f}, 0.1f, one), 2);
    EXPECT_EQ(one[0], late);
}

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestHitWithItsDistancePointAndNormal) {
    auto* wall = Make<BoxCollider>("barrier", {0, 0, 10}, BARRIER);
    wall->size = {40, 4, 1};
    auto* zombie = Make<CapsuleCollider>("zombie", {0, 0, 6}, ENEMY);
    auto* far = Make<SphereCollider>("far", {0, 0, 30}, ENEMY);
    Physics::SyncTransforms();

    RaycastHit hit;
    // A zombie looks ahead for the barrier: other layers are passed through.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, 1024));
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), &wall->transform());
    // Within its reach only.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.4f, 1024));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.5f, 1024));

    // All layers: the capsule in front is nearer; the direction need not be unit length.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 5}, hit));
    EXPECT_EQ(hit.collider, zombie);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    // From the side, at the capsule's middle: the side of the cylinder, normal outward.
    ASSERT_TRUE(Physics::Raycast({-5, 0.3f, 6}, {1, 0, 0}, hit, 10.0f, 128));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // Straight down onto its cap.
    ASSERT_TRUE(Physics::Raycast({0, 5, 6}, {0, -1, 0}, hit, 10.0f, 128));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // A ray that starts inside a collider hits it at once.
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit, 5.0f, 1024));
    EXPECT_EQ(hit.distance, 0.0f);
    // Behind the origin nothing is hit; the far sphere lies beyond the walls when the mask lets walls stop it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    LogCapture log;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 10.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no direction"));
}

// Queries pass over the cells of layers whose colliders all lie elsewhere: what moves near, or joins since the
// last sync, must still be found.
TEST_F(PhysicsQueryTest, AQueryFarFromEveryColliderOfItsLayersFindsOnlyWhatCameNearOrJoined) {
    auto* wall = Make<BoxCollider>("barrier", {100, 0, 100}, BARRIER);
    wall->size = {8, 2, 1};
    Make<CapsuleCollider>("zombie", {0, 0, 6}, ENEMY);
    // Enough of a crowd that short queries walk the cells rather than test every collider.
    for (int i = 0; i < 16; ++i)
        Make<SphereCollider>("crowd", {-50.0f - 3.0f * static_cast<float>(i), 0, -50}, ENEMY);
    Physics::SyncTransforms();
    std::array<Collider*, 4> buffer{};
    auto rayToWall = [] { return Physics::Raycast({0, 0, 4}, {0, 0, 1}, 2.0f, 1 << BARRIER); };
    EXPECT_FALSE(rayToWall());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1.0f, buffer, 1 << BARRIER), 0);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 6}, 1.0f, buffer, 1 << ENEMY), 1) << "the other layer is near";

    // The wall comes to the ray: its end just touches the face.
    wall->transform().SetPosition({0, 0, 6.5f});
    Physics::SyncTransforms();
    EXPECT_TRUE(rayToWall());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1.0f, buffer, 1 << BARRIER), 1);

    // A collider that joined after the sync, on a layer with nothing in the grid.
    auto* late = Make<SphereCollider>("late", {0, 0, -20}, 3);
    EXPECT_TRUE(Physics::Raycast({0, 0, -25}, {0, 0, 1}, 10.0f, 1 << 3));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, -20}, 0.5f, buffer, 1 << 3), 1);
    // Once synced it is in the grid, and gone once it leaves.
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, -20}, 0.5f, buffer, 1 << 3), 1);
    late->SetEnabled(false);
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, -20}, 0.5f, buffer, 1 << 3), 0);
}

TEST_F(PhysicsQueryTest, LongRaysThroughACrowdAgreeWithTestingEveryCollider) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-80.0f, 80.0f), unit(0.0f, 1.0f);
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        auto* s = Make<SphereCollider>("s", {pos(rng), unit(rng), pos(rng)}, i % 2 ? ENEMY : 0);
        s->radius = 0.3f + unit(rng);
        all.push_back(s);
    }
    // A layer with only a handful of colliders (a barrier): rays asking for just it test them directly.
    for (int i = 0; i < 5; ++i) {
        auto* b = Make<BoxCollider>("barrier", {pos(rng), 0, pos(rng)}, BARRIER);
        b->size = {20.0f * unit(rng) + 1.0f, 4, 1};
        all.push_back(b);
    }
    Physics::SyncTransforms();
    // One more that joins after the sync, and one that has left.
    auto* late = Make<BoxCollider>("late barrier", {0, 0, 40}, BARRIER);
    late->size = {160, 4, 1};
    all.push_back(late);
    DestroyImmediate(all[400]->gameObject());
    all.erase(all.begin() + 400);
    const int masks[] = {LayerMask::ALL, LayerMask::Bit(ENEMY), LayerMask::Bit(BARRIER),
                         LayerMask::Bit(BARRIER) | LayerMask::Bit(ENEMY)};
    for (int q = 0; q < 400; ++q) {
        Vector3 o{pos(rng), 0.5f, pos(rng)};
        float a = unit(rng) * 2 * Mathf::PI;
        Vector3 d{std::cos(a), (unit(rng) - 0.5f) * 0.05f, std::sin(a)};
        d = d.Normalized();
        float reach = q % 7 == 0 ? Physics::INFINITE_DISTANCE : unit(rng) * 120.0f;
        const int mask = masks[q % 4];
        float best = reach;
        Collider* expected = nullptr;
        for (Collider* c : all) {
            geometry::RayResult r;
            if (!LayerMask::Contains(mask, c->layer())) continue;
            if (geometry::Raycast(c->shape(), o, d, best, r) &&
                (!expected || r.distance < best ||
                 (r.distance == best && c->GetInstanceID() < expected->GetInstanceID()))) {
                expected = c;
                best = r.distance;
            }
        }
        RaycastHit hit;
        bool got = Physics::Raycast(o, d, hit, reach, mask);
        ASSERT_EQ(got, expected != nullptr) << "ray " << q;
        if (got) {
            EXPECT_EQ(hit.collider, expected) << "ray " << q;
            EXPECT_NEAR(hit.distance, best, 1e-3f + best * 1e-4f) << "ray " << q;
        }
    }
}

TEST_F(PhysicsQueryTest, BadSizesAndPositionsAreLoggedAndLeftOut) {
    LogCapture log;
    SphereCollider* negative = Sphere("negative", {0, 0, 0}, -2.0f);
    Physics::SyncTransforms();
    std::array<Collider*, 4> buffer{};
    // The size is taken as 2.
    EXPECT_EQ(Physics::OverlapSphere({1.9f, 0, 0}, 0.05f, buffer), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "negative radius"), 1) << "reported once, not at every sync";

    SphereCollider* lost = Sphere("lost", {0, 0, 0}, 1.0f);
    lost->transform().SetPosition({std::nanf(""), 0, 0});
    Physics::SyncTransforms();
    Physics::SyncTransforms();
    EXPECT_EQ(log.Count(LogLevel::Warning, "no finite position"), 1);
    EXPECT_FALSE(lost->isInWorld());
    int n = Physics::OverlapSphere({0, 0, 0}, 100.0f, buffer);
    EXPECT_EQ(Found(buffer.data(), n), (std::vector<Collider*>{negative}));
    EXPECT_EQ(Physics::OverlapSphere({std::nanf(""), 0, 0}, 1.0f, buffer), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a finite number"));
    // Back at a real place, it is found again.
    lost->transform().SetPosition({50, 0, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere({50, 0, 0}, 0.5f, buffer), 1);
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// The capsule-box overlap takes short cuts (bounds, end points, an early stop); it must answer as the
// distance does, also for segments that graze, cross or run along the box.
TEST(CapsuleBoxOverlap, AgreesWithTheSegmentDistanceEverywhere) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-4.0f, 4.0f), size(0.05f, 3.0f), angle(0.0f, 360.0f);
    int overlapping = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 axis = Vector3(coord(rng), coord(rng), coord(rng)).Normalized();
        const WorldShape box =
            WorldShape::Box({coord(rng) * 0.25f, 0, 0},
                            axis.SqrMagnitude() > 0 ? Quaternion::AngleAxis(angle(rng), axis) : Quaternion::identity(),
                            {size(rng), size(rng), size(rng) * 0.2f});
        const Vector3 a{coord(rng), coord(rng), coord(rng)};
        const Vector3 b = i % 7 == 0 ? a : Vector3{coord(rng), coord(rng), coord(rng)};
        const float r = size(rng) * 0.5f;
        const bool expected = geometry::SqrDistanceSegmentBox(a, b, box) <= r * r;
        overlapping += expected ? 1 : 0;
        ASSERT_EQ(geometry::Overlap(WorldShape::Capsule(a, b, r), box), expected) << "case " << i;
        ASSERT_EQ(geometry::Overlap(box, WorldShape::Capsule(a, b, r)), expected) << "case " << i;
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(overlapping, 2000);
    EXPECT_LT(overlapping, 18000);
}

}  // namespace
}  // namespace rh
