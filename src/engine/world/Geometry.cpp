/*
 * Answers overlap, distance and ray questions between capsules and oriented boxes. Box work is
 * done in the box's own frame: points and directions are projected on its three axes, after which
 * the box is simply [-h, h] and can be handled one coordinate at a time. Overlap and Raycast pick
 * a routine by shape kind and keep no state between calls. Box axes must be unit length and
 * mutually perpendicular, or the local distances are wrong.
 */
#include "engine/world/Geometry.h"

#include <cmath>
#include <limits>

namespace rh {

namespace {

constexpr float EPS = 1e-8f;

Vector3 ToBoxLocal(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.a;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

// A direction has no position, so the centre is not subtracted. Lengths are kept, so a ray
// parameter found locally is also the world distance.
Vector3 DirToBoxLocal(const WorldShape& box, Vector3 d) {
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

float Component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Squared distance from a point in box-local coordinates to the box [-h, h].
float SqrDistanceLocalPointBox(Vector3 p, Vector3 h) {
    // Gives how far v lies outside [-e, e], or 0 within it. For h = (1, 1, 1) and p = (3, 0, -2)
    // the excesses are 2, 0 and 1, so the squared distance is 5.
    auto excess = [](float v, float e) {
        if (v > e) return v - e;
        if (v < -e) return -e - v;
        return 0.0f;
    };
    float dx = excess(p.x, h.x), dy = excess(p.y, h.y), dz = excess(p.z, h.z);
    return dx * dx + dy * dy + dz * dz;
}

// Clips the segment p + t*d, t in [t0, t1], against the box [-h, h] (local coordinates). True when some part
// of it lies inside; t0 and t1 are narrowed to that part.
bool ClipToBox(Vector3 p, Vector3 d, Vector3 h, float& t0, float& t1) {
    for (int i = 0; i < 3; ++i) {
        float pi = Component(p, i), di = Component(d, i), hi = Component(h, i);
        if (std::fabs(di) < EPS) {
            if (pi < -hi || pi > hi) return false;
            continue;
        }
        float inv = 1.0f / di;
        // Parameters at which the two faces are crossed; a negative di swaps them, hence the sort.
        // With pi = -3, di = 2 and hi = 1 they are 1 and 2.
        float ta = (-hi - pi) * inv, tb = (hi - pi) * inv;
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) t0 = ta;
        if (tb < t1) t1 = tb;
        if (t0 > t1) return false;
    }
    return true;
}

// Solves |m + t d| = radius for the nearer root. d must have unit length, which removes the
// quadratic's leading coefficient. For a centre 5 ahead and radius 1, b = -5, c = 24, disc = 1 and
// t = 4.
bool RaySphere(Vector3 center, float radius, Vector3 o, Vector3 d, float& t) {
    Vector3 m = o - center;
    float b = Vector3::Dot(m, d);
    float c = Vector3::Dot(m, m) - radius * radius;
    if (c > 0.0f && b > 0.0f) return false;
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

}  // namespace

// A default Bounds is the single point at the origin, so growing one from the default takes the
// origin in as well.
void Bounds::Encapsulate(const Bounds& o) {
    min = {std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)};
    max = {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)};
}

void Bounds::Expand(float amount) {
    min -= Vector3{amount, amount, amount};
    max += Vector3{amount, amount, amount};
}

WorldShape WorldShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.a = center;
    s.b = center;
    s.axis[0] = rotation * Vector3::right();
    s.axis[1] = rotation * Vector3::up();
    s.axis[2] = rotation * Vector3::forward();
    // The clamps and slab tests need -h <= h, so a negative size is folded to its positive value.
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    return s;
}

// Adds up the reach of the three half edges along each world axis, which gives the tightest
// bounds. A cube of half size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
Bounds WorldShape::BoxBounds() const {
    Vector3 e{};
    for (int i = 0; i < 3; ++i) {
        float h = Component(halfExtents, i);
        e.x += std::fabs(axis[i].x) * h;
        e.y += std::fabs(axis[i].y) * h;
        e.z += std::fabs(axis[i].z) * h;
    }
    return {a - e, a + e};
}

Vector3 WorldShape::ClosestPoint(Vector3 p) const {
    if (kind == ShapeKind::Capsule) {
        Vector3 c = geometry::ClosestPointOnSegment(p, a, b);
        Vector3 d = p - c;
        float m = d.Magnitude();
        if (m <= radius) return p;
        return c + d * (radius / m);
    }
    Vector3 l = ToBoxLocal(*this, p);
    l = {Mathf::Clamp(l.x, -halfExtents.x, halfExtents.x), Mathf::Clamp(l.y, -halfExtents.y, halfExtents.y),
         Mathf::Clamp(l.z, -halfExtents.z, halfExtents.z)};
    return a + axis[0] * l.x + axis[1] * l.y + axis[2] * l.z;
}

namespace geometry {

float SqrDistanceSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    // Minimise |(p1 + s d1) - (p2 + t d2)|^2 over s, t in [0, 1].
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a < EPS && e < EPS) return Vector3::Dot(r, r);
    if (a < EPS) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e < EPS) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // The point of the first line nearest to the second, clamped to the first segment. A
            // tiny denom means nearly parallel lines, so s starts at 0 and t is fitted to it.
            s = denom > EPS ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is clamped and s is solved again for that end. For
            // segments x 0..2 at y 0 and x 3..5 at y 1, s = 0 gives t = -1.5, so t becomes 0, s
            // becomes 1, and the squared distance is 1 + 1 = 2.
            if (t < 0.0f) {
                t = 0.0f;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return Vector3::Dot(diff, diff);
}

float SqrDistanceSegmentBox(Vector3 a, Vector3 b, const WorldShape& box) {
    Vector3 la = ToBoxLocal(box, a);
    Vector3 d = ToBoxLocal(box, b) - la;
    float t0 = 0.0f, t1 = 1.0f;
    if (ClipToBox(la, d, box.halfExtents, t0, t1)) return 0.0f;
    // The squared distance to a convex solid is convex along the segment: a golden-section search finds its
    // minimum.
    constexpr float INV_PHI = 0.618033988f;
    float lo = 0.0f, hi = 1.0f;
    // Two inner points, at about 0.382 and 0.618. This ratio lets one of them be reused after each
    // cut, so a step costs one new distance.
    float x1 = hi - INV_PHI * (hi - lo), x2 = lo + INV_PHI * (hi - lo);
    float f1 = SqrDistanceLocalPointBox(la + d * x1, box.halfExtents);
    float f2 = SqrDistanceLocalPointBox(la + d * x2, box.halfExtents);
    // Each step keeps 0.618 of the interval, so 40 steps leave about 4e-9 of it.
    for (int i = 0; i < 40; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - INV_PHI * (hi - lo);
            f1 = SqrDistanceLocalPointBox(la + d * x1, box.halfExtents);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + INV_PHI * (hi - lo);
            f2 = SqrDistanceLocalPointBox(la + d * x2, box.halfExtents);
        }
    }
    float best = std::min(f1, f2);
    best = std::min(best, SqrDistanceLocalPointBox(la, box.halfExtents));
    best = std::min(best, SqrDistanceLocalPointBox(la + d, box.halfExtents));
    return best;
}

bool BoxesOverlap(const WorldShape& x, const WorldShape& y) {
    // Separating axes: the three face normals of each box and the nine cross products of their edges.
    Vector3 t = y.a - x.a;
    auto separated = [&](Vector3 axis) {
        // Parallel edges give a cross product near zero, which can't separate anything; the face
        // normals cover that case.
        if (axis.SqrMagnitude() < 1e-10f) return false;
        float rx = 0.0f, ry = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rx += Component(x.halfExtents, i) * std::fabs(Vector3::Dot(x.axis[i], axis));
            ry += Component(y.halfExtents, i) * std::fabs(Vector3::Dot(y.axis[i], axis));
        }
        // The axis need not be unit length, as both sides scale with it. The small margin makes
        // rounding lean towards overlap, and boxes that just touch are not separated.
        return std::fabs(Vector3::Dot(t, axis)) > rx + ry + 1e-6f * axis.Magnitude();
    };
    for (int i = 0; i < 3; ++i) {
        if (separated(x.axis[i]) || separated(y.axis[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (separated(Vector3::Cross(x.axis[i], y.axis[j]))) return false;
        }
    }
    return true;
}

namespace {

// SqrDistanceSegmentBox(a, b, box) <= r * r, with the same answer in fewer steps: a segment whose bounds,
// grown by r, miss the box is out; one that crosses the box or has a point near enough is in; the search
// stops at its first point within r.
bool SegmentWithinBox(Vector3 a, Vector3 b, const WorldShape& box, float r) {
    const Vector3 la = ToBoxLocal(box, a);
    const Vector3 lb = ToBoxLocal(box, b);
    const Vector3& h = box.halfExtents;
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(Component(la, i), Component(lb, i));
        const float hi = std::max(Component(la, i), Component(lb, i));
        if (lo > Component(h, i) + r || hi < -Component(h, i) - r) return false;
    }
    const float r2 = r * r;
    if (SqrDistanceLocalPointBox(la, h) <= r2 || SqrDistanceLocalPointBox(lb, h) <= r2) return true;
    const Vector3 d = lb - la;
    float t0 = 0.0f, t1 = 1.0f;
    if (ClipToBox(la, d, h, t0, t1)) return true;
    constexpr float INV_PHI = 0.618033988f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - INV_PHI * (hi - lo), x2 = lo + INV_PHI * (hi - lo);
    float f1 = SqrDistanceLocalPointBox(la + d * x1, h);
    float f2 = SqrDistanceLocalPointBox(la + d * x2, h);
    for (int i = 0; i < 40; ++i) {
        if (f1 <= r2 || f2 <= r2) return true;
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - INV_PHI * (hi - lo);
            f1 = SqrDistanceLocalPointBox(la + d * x1, h);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + INV_PHI * (hi - lo);
            f2 = SqrDistanceLocalPointBox(la + d * x2, h);
        }
    }
    return std::min(f1, f2) <= r2;
}

}  // namespace

bool Overlap(const WorldShape& x, const WorldShape& y) {
    if (x.kind == ShapeKind::Capsule && y.kind == ShapeKind::Capsule) {
        float r = x.radius + y.radius;
        return SqrDistanceSegmentSegment(x.a, x.b, y.a, y.b) <= r * r;
    }
    if (x.kind == ShapeKind::Capsule) return SegmentWithinBox(x.a, x.b, y, x.radius);
    if (y.kind == ShapeKind::Capsule) return SegmentWithinBox(y.a, y.b, x, y.radius);
    return BoxesOverlap(x, y);
}

// out is written only on a hit. A start inside or on the shape returns before maxDistance is
// looked at.
bool Raycast(const WorldShape& shape, Vector3 o, Vector3 d, float maxDistance, RayResult& out) {
    if (shape.kind == ShapeKind::Box) {
        Vector3 lo = ToBoxLocal(shape, o);
        Vector3 ld = DirToBoxLocal(shape, d);
        if (SqrDistanceLocalPointBox(lo, shape.halfExtents) == 0.0f) {
            out = {0.0f, -d};
            return true;
        }
        // Clipping to [0, maxDistance] leaves t0 as the entry distance and rejects boxes behind
        // the origin or out of reach.
        float t0 = 0.0f, t1 = maxDistance;
        if (!ClipToBox(lo, ld, shape.halfExtents, t0, t1)) return false;
        // The entry face: the axis whose slab the ray entered last.
        Vector3 p = lo + ld * t0;
        int face = 0;
        float best = -1.0f;
        for (int i = 0; i < 3; ++i) {
            float h = Component(shape.halfExtents, i);
            // Dividing by h compares faces fairly on uneven boxes: h = (10, 1, 1) and p = (5, 1,
            // 0) give 0.5, 1 and 0, so the y face wins. An axis of zero thickness counts as being
            // on its face.
            float closeness = h > 0.0f ? std::fabs(Component(p, i)) / h : 1.0f;
            if (closeness > best) {
                best = closeness;
                face = i;
            }
        }
        // The ray enters through the face it travels into.
        float sign = Component(ld, face) > 0.0f ? -1.0f : 1.0f;
        out = {t0, shape.axis[face] * sign};
        return true;
    }
    // Capsule: the union of a finite cylinder and two end spheres.
    Vector3 closest = ClosestPointOnSegment(o, shape.a, shape.b);
    if ((o - closest).SqrMagnitude() <= shape.radius * shape.radius) {
        out = {0.0f, -d};
        return true;
    }
    float bestT = std::numeric_limits<float>::infinity();
    Vector3 bestNormal{};
    float t = 0.0f;
    // The smallest distance over the spheres and the cylinder wins, since the ray enters the union
    // where it first enters one of its parts.
    for (Vector3 c : {shape.a, shape.b}) {
        if (RaySphere(c, shape.radius, o, d, t) && t < bestT) {
            bestT = t;
            bestNormal = (o + d * t - c).Normalized();
        }
    }
    Vector3 ba = shape.b - shape.a;
    float len2 = Vector3::Dot(ba, ba);
    if (len2 > EPS) {
        Vector3 oa = o - shape.a;
        // Removing the part along the axis reduces the cylinder to a circle in the perpendicular
        // plane, so the quadratic gives the entry into an endless cylinder.
        Vector3 dPerp = d - ba * (Vector3::Dot(d, ba) / len2);
        Vector3 oPerp = oa - ba * (Vector3::Dot(oa, ba) / len2);
        float qa = Vector3::Dot(dPerp, dPerp);
        float qb = 2.0f * Vector3::Dot(oPerp, dPerp);
        float qc = Vector3::Dot(oPerp, oPerp) - shape.radius * shape.radius;
        float disc = qb * qb - 4.0f * qa * qc;
        // qa near zero is a ray running along the axis, which can enter only through the end
        // spheres.
        if (qa > EPS && disc >= 0.0f) {
            float tc = (-qb - std::sqrt(disc)) / (2.0f * qa);
            if (tc >= 0.0f && tc < bestT) {
                Vector3 p = o + d * tc;
                float s = Vector3::Dot(p - shape.a, ba) / len2;
                if (s >= 0.0f && s <= 1.0f) {
                    bestT = tc;
                    bestNormal = (p - (shape.a + ba * s)).Normalized();
                }
            }
        }
    }
    // Infinity means nothing was hit. The negated comparison also refuses a NaN maxDistance.
    if (!std::isfinite(bestT) || !(bestT <= maxDistance)) return false;
    out = {bestT, bestNormal};
    return true;
}

}  // namespace geometry
}  // namespace rh
