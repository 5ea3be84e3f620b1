#pragma once
// The 2D physics: colliders, a body and queries on the x-y plane, for objects that live on the screen plane.
// They are the 3D machinery laid flat: each 2D shape is placed at z = 0 in a physics world of its own, whose
// grid covers the x-y plane, so that syncing, trigger contacts (sent to the same ITriggerListener, with the
// 2D collider as `other`), sweeps of moved bodies and the order of what a query finds are the same as in 3D
// (see Collider.h and Physics.h). A 2D collider's offset is the x and y of `center`; z is ignored throughout.
// The two worlds never see each other's colliders.
#include <array>
#include <vector>

#include "engine/world/Collider.h"
#include "engine/world/Physics.h"

namespace rh {

class Collider2D : public Collider {
public:
    PhysicsWorld& World() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    ColliderType type() const override { return ColliderType::Circle2D; }

protected:
    // Scaled by the larger of the object's x and y scale.
    WorldShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const override;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

    ColliderType type() const override { return ColliderType::Box2D; }

protected:
    // Turned by the object's rotation about z only.
    WorldShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const override;
};

// A body moved by game code on the x-y plane; its moves are swept like a 3D body's (see Rigidbody).
class Rigidbody2D : public Rigidbody {
public:
    Rigidbody2D() : Rigidbody(true) {}
    using Rigidbody::MovePosition;
    // Moves in x and y; the object's z stays.
    void MovePosition(Vector2 position);
    Vector2 position2D() const;
};

class Physics2D {
public:
    // A circle on the x-y plane; results as Physics::OverlapSphere (nearest first, at most `capacity`).
    static int OverlapCircle(Vector2 point, float radius, Collider** results, int capacity,
                             int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide);
    template <size_t N>
    static int OverlapCircle(Vector2 point, float radius, std::array<Collider*, N>& results,
                             int layerMask = LayerMask::ALL, QueryTriggers triggers = QueryTriggers::Collide) {
        return OverlapCircle(point, radius, results.data(), static_cast<int>(N), layerMask, triggers);
    }

    // The collider whose shape covers a point of the plane, or null. Of several, the one whose object stands
    // lowest in z (nearest the viewer, as on a screen), then the first in the query order (see OverlapCircle);
    // at most MAX_POINT_HITS covering colliders are weighed. A point that is not a number covers nothing.
    static constexpr int MAX_POINT_HITS = 32;
    static Collider* OverlapPoint(Vector2 point, int layerMask = LayerMask::ALL,
                                  QueryTriggers triggers = QueryTriggers::Collide);

    static void SyncTransforms();
    // One 2D physics step (the frame loop runs it after each fixed step).
    static void Simulate();
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void ResetSettings();
    static const std::vector<Collider*>& Colliders();
};

}  // namespace rh
