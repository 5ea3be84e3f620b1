/*
 * Derives world poses from local ones and maintains the parent and child links. World values are
 * worked out by walking the parent chain, with shortcuts for transforms directly below a root.
 * World setters convert into the parent's space and store the local result. Relinking goes through
 * SetParent, which refuses cycles and can hold the world pose steady across the move.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rh {

namespace transform_detail {
uint64_t lastStamp = 0;
}  // namespace transform_detail

namespace {

// A transform's world position, rotation and scale. Worked out from the root down in one walk, with the same
// steps (and so the same results) as asking each parent for its own: a parent's position, rotation and scale
// each asked for again at every level made a deep object cost the square of its depth.
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

constexpr int CHAIN_ON_STACK = 32;

// Collects the chain upwards, then calls step from the root down to t; its second argument is true
// for the root alone.
template <class F>
void WalkFromRoot(const Transform* t, F&& step) {
    const Transform* chain[CHAIN_ON_STACK];
    int n = 0;
    for (const Transform* at = t; at && n < CHAIN_ON_STACK; at = at->parent())
        chain[n++] = at;
    // A chain of exactly 32 that ends at a root fits; from 33 on it is gathered again in a vector,
    // so no ancestor is cut off.
    if (n == CHAIN_ON_STACK && chain[n - 1]->parent()) {
        std::vector<const Transform*> deep;
        for (const Transform* at = t; at; at = at->parent())
            deep.push_back(at);
        for (size_t i = deep.size(); i-- > 0;)
            step(*deep[i], i + 1 == deep.size());
        return;
    }
    for (int i = n; i-- > 0;)
        step(*chain[i], i == n - 1);
}

WorldPose PoseOf(const Transform* t) {
    if (!t->parent()) return {t->localPosition(), t->localRotation(), t->localScale()};
    WorldPose pose;
    WalkFromRoot(t, [&pose](const Transform& at, bool root) {
        if (root) {
            pose = {at.localPosition(), at.localRotation(), at.localScale()};
            return;
        }
        // Position first: it needs the parent's rotation and scale before the next lines overwrite
        // them. Under a parent at x 10 with scale 2 and no rotation, local x 1 lands at 12.
        pose.position = pose.rotation * Vector3::Scale(pose.scale, at.localPosition()) + pose.position;
        pose.rotation = pose.rotation * at.localRotation();
        pose.scale = Vector3::Scale(pose.scale, at.localScale());
    });
    return pose;
}

}  // namespace

Vector3 Transform::ChildPosition() const {
    if (!parent_->parent_) {
        // The usual case (a part of a top-level object), without the walk.
        return parent_->localRotation_ * Vector3::Scale(parent_->localScale_, localPosition_) + parent_->localPosition_;
    }
    const WorldPose p = PoseOf(parent_);
    return p.rotation * Vector3::Scale(p.scale, localPosition_) + p.position;
}

Quaternion Transform::ChildRotation() const {
    if (!parent_->parent_) return parent_->localRotation_ * localRotation_;
    Quaternion r;
    WalkFromRoot(this,
                 [&r](const Transform& at, bool root) { r = root ? at.localRotation() : r * at.localRotation(); });
    return r;
}

// Multiplies scales axis by axis and leaves rotation out, so a rotated child under an uneven scale
// gets only an approximation.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (!parent_->parent_) return Vector3::Scale(parent_->localScale_, localScale_);
    Vector3 s;
    WalkFromRoot(this, [&s](const Transform& at, bool root) {
        s = root ? at.localScale() : Vector3::Scale(s, at.localScale());
    });
    return s;
}

void Transform::SetChildPosition(Vector3 world) {
    SetLocalPosition(parent_->InverseTransformPoint(world));
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse goes on the left; normalizing
    // keeps rounding error from building up.
    SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world);
}

void Transform::SetForward(Vector3 direction, Vector3 up) {
    // Shorter than about 1e-6 gives no usable heading, so the rotation is kept.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, up));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldPose pose = PoseOf(this);
    Vector3 p = pose.rotation * Vector3::Scale(pose.scale, local) + pose.position;
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const WorldPose pose = PoseOf(this);
    // Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with zero
    // scale cannot be inverted and yields 0.
    Vector3 d = pose.rotation.Inverse() * (world - pose.position);
    Vector3 s = pose.scale;
    auto safe = [](float v, float k) { return k == 0.0f ? 0.0f : v / k; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A transform counts as its own child here, which lets SetParent refuse itself as well as its
// descendants.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Touch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Errorf("Cannot parent '{}' under itself or one of its children", gameObject_->name());
        return;
    }
    // Read before detaching, while the old parent chain still defines the world pose.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    Touch();
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 3 becomes local 2; a zero parent axis takes the
        // world value unchanged.
        auto safe = [](float v, float k) { return k == 0.0f ? v : v / k; };
        SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    gameObject_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: among three siblings the highest index is 2, the size without
    // this one.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Descends one name per slash and takes the first child that matches; "a/b" looks for b under a.
// An empty path returns this transform, a missing part null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject_->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace rh
