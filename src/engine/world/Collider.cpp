/*
 * Turns collider settings and transforms into world shapes, and records the path of moved bodies.
 * ComputeWorldShape combines the parent chain and hands position, rotation and scale to the
 * subclass's MakeShape; spheres and capsules go on through MakeRoundParts and PlaceRound. shape()
 * and bounds() instead return what the physics world holds from its last sync, so the two can
 * differ after a move. Enabling and disabling go through World(), which is virtual, so a subclass
 * can join another world.
 */
#include "engine/world/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/world/PhysicsWorld.h"

namespace rh {

namespace {
float MaxAbs(Vector3 v) {
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}
float Axis(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
Vector3 UnitAxis(int i) {
    return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward());
}
}  // namespace

WorldShape Collider::ComputeWorldShape() const {
    const Transform& t = transform();
    // For a root, local values are world values, so no walk is needed.
    if (!t.parent()) return MakeShape(t.localPosition(), t.localRotation(), t.localScale());
    // Position, rotation and scale in one walk from the root, with the same steps as asking the transform
    // for each (and so the same values): every sync does this for every collider.
    const Transform* chain[16];
    int n = 0;
    for (const Transform* at = &t; at && n < 16; at = at->parent())
        chain[n++] = at;
    // With more than 16 levels the chain stops short of the root, so the transform is asked
    // instead.
    if (chain[n - 1]->parent()) return MakeShape(t.position(), t.rotation(), t.lossyScale());
    Vector3 position = chain[n - 1]->localPosition();
    Quaternion rotation = chain[n - 1]->localRotation();
    Vector3 scale = chain[n - 1]->localScale();
    for (int i = n - 1; i-- > 0;) {
        const Transform& at = *chain[i];
        // Position must come first, as it needs the parent's rotation and scale before the next
        // two lines change them: an unrotated parent at x 10 with scale 2 puts a child at local x
        // 3 at x 16.
        position = rotation * Vector3::Scale(scale, at.localPosition()) + position;
        rotation = rotation * at.localRotation();
        scale = Vector3::Scale(scale, at.localScale());
    }
    return MakeShape(position, rotation, scale);
}

const WorldShape& Collider::shape() const {
    return World().ShapeOf(this);
}

const Bounds& Collider::bounds() const {
    return World().BoundsOf(this);
}

bool Collider::isInWorld() const {
    return World().IsInGrid(this);
}

PhysicsWorld& Collider::World() const {
    return PhysicsWorld::Get();
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    return ComputeWorldShape().ClosestPoint(position);
}

void Collider::OnEnable() {
    World().Register(this);
}

void Collider::OnDisable() {
    World().Unregister(this);
}

void Collider::WarnBadSize(const char* what) const {
    if (warnedSize_) return;
    warnedSize_ = true;
    Log::Warningf("{} on '{}' has a negative {}; its size is used instead", TypeName(),
                  gameObject() ? gameObject()->name() : std::string("?"), what);
}

WorldShape Collider::MakeRoundShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    RoundParts parts;
    MakeRoundParts(rotation, scale, parts);
    return PlaceRound(position, parts);
}

bool SphereCollider::MakeRoundParts(Quaternion rotation, Vector3 scale, RoundParts& out) const {
    if (radius < 0.0f) WarnBadSize("radius");
    out.centerOffset = rotation * Vector3::Scale(scale, center);
    out.halfSegment = {};
    // The scale's sign is dropped: radius 0.5 with scale (1, -3, 2) gives 1.5.
    out.radius = std::fabs(radius) * MaxAbs(scale);
    out.sphere = true;
    return true;
}

WorldShape SphereCollider::MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    return MakeRoundShape(position, rotation, scale);
}

bool CapsuleCollider::MakeRoundParts(Quaternion rotation, Vector3 scale, RoundParts& out) const {
    if (radius < 0.0f) WarnBadSize("radius");
    if (height < 0.0f) WarnBadSize("height");
    // A direction outside 0 to 2 counts as y.
    int dir = direction < 0 || direction > 2 ? 1 : direction;
    float axisScale = std::fabs(Axis(scale, dir));
    float radialScale = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != dir) radialScale = std::max(radialScale, std::fabs(Axis(scale, i)));
    }
    float r = std::fabs(radius) * radialScale;
    // Half the length includes the cap, so it may not fall below r or the segment would turn
    // round: at scale 1, radius 0.5 and height 2 give 1 and a half segment of 0.5, while height
    // 0.6 gives 0.5 and a segment of 0.
    float half = std::max(std::fabs(height) * axisScale * 0.5f, r);
    out.centerOffset = rotation * Vector3::Scale(scale, center);
    out.halfSegment = (rotation * UnitAxis(dir)) * (half - r);
    out.radius = r;
    out.sphere = false;
    return true;
}

WorldShape CapsuleCollider::MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    return MakeRoundShape(position, rotation, scale);
}

WorldShape BoxCollider::MakeShape(Vector3 position, Quaternion rotation, Vector3 scale) const {
    if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) WarnBadSize("size");
    Vector3 c = position + rotation * Vector3::Scale(scale, center);
    return WorldShape::Box(c, rotation, Vector3::Scale(size, scale) * 0.5f);
}

void Rigidbody::MovePosition(Vector3 p) {
    // Every moving body does this every step: the transform is looked up once.
    Transform& t = transform();
    uint64_t step = World().stepSerial();
    // The first move of a step sets the start and later ones just replace the end, so moves from x
    // 0 to 1 and then to 3 leave a sweep from 0 to 3.
    if (sweepStep_ != step) {
        sweepStep_ = step;
        sweepStart_ = t.position();
    }
    t.SetPosition(p);
    sweepEnd_ = t.position();
}

void Rigidbody::MoveRotation(Quaternion q) {
    transform().SetRotation(q);
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::OnEnable() {
    // Forgets any sweep from before, so the next move takes a new start even within the same step.
    sweepStep_ = UINT64_MAX;
    World().RefreshBodies(gameObject());
}

void Rigidbody::OnDisable() {
    World().RefreshBodies(gameObject());
}

}  // namespace rh
