#pragma once
// Colliders: the shapes the physics world knows. A collider takes part while it is active and enabled; its
// layer is its game object's layer. Sizes are in the object's local units and follow the object's scale.
//
// The physics world reads colliders where their transforms put them, and their layers and trigger flags, at
// each physics sync: every physics step (after each fixed step), the first query of a frame that had no step,
// and Physics::SyncTransforms. A collider that is enabled is seen at once where it is then. Queries and trigger
// contacts use those synced shapes.
//
// Triggers (isTrigger) report contacts: after every fixed step, each trigger that has begun to overlap another
// collider sends OnTriggerEnter, and one that has stopped sends OnTriggerExit, to the ITriggerListener
// components of both objects (see Physics.h for the order). A collider that is disabled or destroyed leaves
// its contacts without an exit notice; enabled again, it enters afresh.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/world/Geometry.h"

namespace rh {

class Collider;
class PhysicsWorld;
class Rigidbody;

// Implemented by components that want trigger notices for colliders on their object (or, for a rigidbody's
// object, on its children). `other` is valid for the duration of the call.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
};

enum class ColliderType : uint8_t { Sphere, Capsule, Box, Circle2D, Box2D };

class Collider : public Component {
public:
    virtual ColliderType type() const = 0;

    // The shape where the transform puts it now (for drawing and hit effects).
    WorldShape ComputeWorldShape() const;
    // The shape as the physics world saw it at the last sync, and its bounds (empty while out of the world).
    const WorldShape& shape() const;
    const Bounds& bounds() const;
    // True while the physics world holds it (active, enabled and with a finite shape).
    bool isInWorld() const;

    int layer() const { return gameObject() ? gameObject()->layer() : 0; }
    // The nearest enabled rigidbody on this object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const { return body_.Get(); }
    // The point of the collider (as placed now) nearest to `position`; `position` itself when inside.
    Vector3 ClosestPoint(Vector3 position) const;
    // The world it belongs to: the 3D one, or the 2D one for the 2D colliders (Collider2D.h).
    virtual PhysicsWorld& World() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The shape for an object at `position` with `rotation` and `scale` (lossy scale).
    virtual WorldShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const = 0;
    // Reports a negative size once per collider; the shape then uses its absolute value.
    void WarnBadSize(const char* what) const;
    // Writes the values its shape is made from besides the transform (centre, sizes; at most
    // MAX_SHAPE_PARAMS) and returns how many: while they and the transform stay the same, so does the shape.
    // -1: not known, the shape is made afresh at every sync.
    static constexpr int MAX_SHAPE_PARAMS = 6;
    virtual int ShapeParams(float* out) const { return -1; }
    // Writes `center` (3 values) for ShapeParams.
    int WriteCenter(float* out) const {
        out[0] = center.x;
        out[1] = center.y;
        out[2] = center.z;
        return 3;
    }

    // A sphere or capsule apart from where its object stands: the offset of its centre from the object's
    // position and of its segment's ends from the centre (both turned and scaled), and its radius. While the
    // object's rotation, scale and ShapeParams stay the same, so do these, and a move needs only PlaceRound.
    struct RoundParts {
        Vector3 centerOffset;
        Vector3 halfSegment;
        float radius;
        bool sphere;
    };
    // False for shapes that are not round.
    virtual bool MakeRoundParts(Quaternion rotation, Vector3 scale, RoundParts& out) const { return false; }
    [[gnu::always_inline]] static WorldShape PlaceRound(Vector3 position, const RoundParts& parts) {
        const Vector3 c = position + parts.centerOffset;
        if (parts.sphere) return WorldShape::Sphere(c, parts.radius);
        return WorldShape::Capsule(c - parts.halfSegment, c + parts.halfSegment, parts.radius);
    }
    // MakeShape for a round collider: its parts, placed.
    WorldShape MakeRoundShape(Vector3 position, Quaternion rotation, Vector3 scale) const;

private:
    friend class PhysicsWorld;
    struct Contact {
        uint64_t serial;  // the other collider's serial when the contact began
        Ref<Collider> other;
    };

    Ref<Rigidbody> body_;
    std::vector<Contact> contacts_;  // as a trigger, sorted by serial
    uint64_t serial_ = 0;            // a new number each time it joins the world; 0 while out
    int proxy_ = -1;                 // its slot in the world while in it
    int worldIndex_ = -1;
    int triggerIndex_ = -1;
    mutable bool warnedSize_ = false;
    bool warnedNotFinite_ = false;
    bool listedAsTrigger_ = false;

public:
    // Last, next to the sizes of the shape classes: a sync reads these and the sizes together.
    bool isTrigger = false;
    // Centre of the shape in the object's local space.
    Vector3 center{};
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    ColliderType type() const override { return ColliderType::Sphere; }

protected:
    // Scaled by the largest axis of the object's scale.
    WorldShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const override;
    int ShapeParams(float* out) const override {
        const int n = WriteCenter(out);
        out[n] = radius;
        return n + 1;
    }
    bool MakeRoundParts(Quaternion rotation, Vector3 scale, RoundParts& out) const override;

    // The physics world reads the shape values of the common shapes without a virtual call.
    friend class PhysicsWorld;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    // End to end, caps included; never less than twice the radius.
    float height = 2.0f;
    // The local axis the capsule lies along: 0 x, 1 y, 2 z.
    int direction = 1;

    ColliderType type() const override { return ColliderType::Capsule; }

protected:
    WorldShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const override;
    int ShapeParams(float* out) const override {
        const int n = WriteCenter(out);
        out[n] = radius;
        out[n + 1] = height;
        out[n + 2] = static_cast<float>(direction);
        return n + 3;
    }
    bool MakeRoundParts(Quaternion rotation, Vector3 scale, RoundParts& out) const override;

    // The physics world reads the shape values of the common shapes without a virtual call.
    friend class PhysicsWorld;
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};

    ColliderType type() const override { return ColliderType::Box; }

protected:
    WorldShape MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const override;
    int ShapeParams(float* out) const override {
        const int n = WriteCenter(out);
        out[n] = size.x;
        out[n + 1] = size.y;
        out[n + 2] = size.z;
        return n + 3;
    }

    // The physics world reads the shape values of the common shapes without a virtual call.
    friend class PhysicsWorld;
};

// A body moved by game code, not by forces. Moves made through MovePosition are swept by the next physics
// step: a trigger on the body touches everything on the path from where the body was at its first move of the
// step to where it ends. Setting the transform directly instead is a jump: no sweep.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    Vector3 position() const;
    Quaternion rotation() const;
    // The world whose colliders it carries (see Collider::World). Every moving body asks at every step: a flag,
    // not a virtual call.
    // (Defined in PhysicsWorld.h.)
    inline PhysicsWorld& World() const;

protected:
    // A body of the x-y plane's world (Rigidbody2D).
    explicit Rigidbody(bool plane2D) : plane2D_(plane2D) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool plane2D_ = false;
    Vector3 sweepStart_{};
    Vector3 sweepEnd_{};
    uint64_t sweepStep_ = UINT64_MAX;
};

}  // namespace rh
