/*
 * Flattens circles and boxes onto z = 0 and passes 2D queries and settings to the physics world
 * from Get2D. The World() override is what sends the colliders there, since the base class
 * registers and looks up shapes through it. OverlapPoint builds on OverlapCircle and then picks
 * one hit by its object's z, which the flattened shapes no longer carry.
 */
#include "engine/world/Collider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/PhysicsWorld.h"

namespace rh {

namespace {

Vector3 Flat(Vector3 v) {
    return {v.x, v.y, 0.0f};
}

// The centre of a 2D shape: the object's position moved by its offset, on the plane.
Vector3 FlatCenter(Vector3 position, Quaternion rotation, Vector3 scale, Vector3 offset) {
    // The offset is turned in 3D first and flattened after, so a tilt shortens it: x 2 turned 60
    // degrees about y lands at x 1.
    return Flat(position + rotation * Vector3::Scale(scale, {offset.x, offset.y, 0.0f}));
}

}  // namespace

PhysicsWorld& Collider2D::World() const {
    return PhysicsWorld::Get2D();
}

WorldShape CircleCollider2D::MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    if (radius < 0.0f) WarnBadSize("radius");
    const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
    return WorldShape::Sphere(FlatCenter(position, rotation, scale, center), std::fabs(radius) * s);
}

WorldShape BoxCollider2D::MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    if (size.x < 0.0f || size.y < 0.0f) WarnBadSize("size");
    // The angle is read from where the x axis points on the plane: 90 degrees about z gives (0, 1)
    // and so 90, while a turn about x alone gives 0.
    const Vector3 right = rotation * Vector3::right();
    const float degrees = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
    const Vector3 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f, 0.0f};
    return WorldShape::Box(FlatCenter(position, rotation, scale, center),
                           Quaternion::AngleAxis(degrees, Vector3::forward()), half);
}

void Rigidbody2D::MovePosition(Vector2 p) {
    // The Vector3 argument picks the base class overload, so the sweep is recorded there.
    MovePosition(Vector3{p.x, p.y, transform().position().z});
}

Vector2 Rigidbody2D::position2D() const {
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

int Physics2D::OverlapCircle(Vector2 point, float radius, Collider** results, int capacity, int layerMask,
                             QueryTriggers triggers) {
    return PhysicsWorld::Get2D().Overlap(WorldShape::Sphere({point.x, point.y, 0.0f}, radius), results, capacity,
                                         layerMask, triggers);
}

Collider* Physics2D::OverlapPoint(Vector2 point, int layerMask, QueryTriggers triggers) {
    // Infinite coordinates are turned away too.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
    std::array<Collider*, MAX_POINT_HITS> hits{};
    const int count = OverlapCircle(point, 0.0f, hits, layerMask, triggers);
    Collider* best = nullptr;
    float bestZ = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float z = hits[static_cast<size_t>(i)]->transform().position().z;
        // The strict test keeps the earlier hit on equal z: of z 5, 2 and 2, the second wins.
        if (!best || z < bestZ) {
            best = hits[static_cast<size_t>(i)];
            bestZ = z;
        }
    }
    return best;
}

void Physics2D::SyncTransforms() {
    PhysicsWorld::Get2D().Sync();
}
void Physics2D::Simulate() {
    PhysicsWorld::Get2D().Simulate();
}
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get2D().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get2D().IgnoresLayerCollision(layer1, layer2);
}
void Physics2D::ResetSettings() {
    PhysicsWorld::Get2D().ResetSettings();
}
const std::vector<Collider*>& Physics2D::Colliders() {
    return PhysicsWorld::Get2D().colliders();
}

}  // namespace rh
