#pragma once
// World-space shapes and the tests between them that the physics world is built on. Every collider shape is
// one of two kinds: a capsule (a segment with a radius; a sphere is a capsule whose segment has no length) or
// an oriented box. Overlap tests treat shapes as solid; touching counts as overlapping.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

namespace rh {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 min{};
    Vector3 max{};

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    void Encapsulate(const Bounds& o);
    void Expand(float amount);
};

enum class ShapeKind : uint8_t { Capsule, Box };

// A shape placed in the world. Capsule: segment a-b with `radius` (a == b for a sphere). Box: centre `a`, unit
// axes `axis[0..2]` and half sizes `halfExtents` along them.
struct WorldShape {
    ShapeKind kind = ShapeKind::Capsule;
    Vector3 a{};
    Vector3 b{};
    float radius = 0.0f;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents{};

    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 a, Vector3 b, float radius);
    static WorldShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);

    Vector3 Center() const { return kind == ShapeKind::Box ? a : (a + b) * 0.5f; }
    Bounds ComputeBounds() const;
    // The point of the solid shape nearest to `p` (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    bool IsFinite() const;

private:
    Bounds BoxBounds() const;
};

// Small and asked for every collider at every sync: here, so that they are inlined.
inline WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    return Capsule(center, center, radius);
}

inline WorldShape WorldShape::Capsule(Vector3 a, Vector3 b, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = radius < 0.0f ? 0.0f : radius;
    return s;
}

inline Bounds WorldShape::ComputeBounds() const {
    if (kind != ShapeKind::Capsule) return BoxBounds();
    Vector3 r{radius, radius, radius};
    Bounds out{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
               {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
    out.min -= r;
    out.max += r;
    return out;
}

inline bool WorldShape::IsFinite() const {
    // A sum is finite only when every term is (or when they are so large that the sum overflows, which is
    // as unusable).
    Vector3 s = a + b + halfExtents + axis[0] + axis[1] + axis[2];
    return std::isfinite(s.x + s.y + s.z + radius);
}

namespace geometry {

inline Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    if (len2 < 1e-8f) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}
// Squared distance between segments p1-q1 and p2-q2.
float SqrDistanceSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);
// Squared distance from segment a-b to the solid box (0 when they meet).
float SqrDistanceSegmentBox(Vector3 a, Vector3 b, const WorldShape& box);
bool BoxesOverlap(const WorldShape& x, const WorldShape& y);
bool Overlap(const WorldShape& x, const WorldShape& y);

struct RayResult {
    float distance = 0.0f;
    Vector3 normal{};
};
// A ray from `origin` along the unit vector `direction`, up to `maxDistance`. A ray that starts inside the
// shape hits it at distance 0 with the normal pointing back along the ray.
bool Raycast(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, RayResult& out);

}  // namespace geometry
}  // namespace rh
