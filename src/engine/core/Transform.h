#pragma once
// Position, rotation and scale of a game object in a parent-child tree. Every game object has exactly one.
// Axes: forward is local +z, right is local +x, up is local +y. For a flat forward f, right is (f.z, 0, -f.x).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace rh {

class GameObject;

namespace transform_detail {
// The last change stamp handed out; every change to any transform takes the next one.
extern uint64_t lastStamp;
}  // namespace transform_detail

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        if (!(p == localPosition_)) Touch();
        localPosition_ = p;
    }
    void SetLocalRotation(Quaternion q) {
        if (!(q == localRotation_)) Touch();
        localRotation_ = q;
    }
    void SetLocalScale(Vector3 s) {
        if (!(s == localScale_)) Touch();
        localScale_ = s;
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    // A top-level object's pose is its local one (asked for all the time, so answered here).
    Vector3 position() const { return parent_ ? ChildPosition() : localPosition_; }
    Quaternion rotation() const { return parent_ ? ChildRotation() : localRotation_; }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 world) {
        if (parent_) {
            SetChildPosition(world);
        } else {
            SetLocalPosition(world);
        }
    }
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    // Turns the object so that its forward axis points along `direction` (and its up toward `up`).
    void SetForward(Vector3 direction, Vector3 up = Vector3::up());
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up()) { SetForward(worldPoint - position(), up); }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }

    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept, otherwise the
    // local values are. A parent that is this object or one of its descendants is refused with an error.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a descendant by a '/'-separated path of names ("Panel/Button"); null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    // The latest change stamp of this transform and its ancestors: it grows whenever the world position,
    // rotation or scale may have changed (a local value set to something else, a new parent), and stays the
    // same while nothing in the chain changes. Compare it with transform_detail::lastStamp as read earlier.
    uint64_t PoseStamp() const {
        uint64_t latest = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_)
            latest = t->stamp_ > latest ? t->stamp_ : latest;
        return latest;
    }

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    Vector3 ChildPosition() const;
    void SetChildPosition(Vector3 world);
    Quaternion ChildRotation() const;
    void Touch() { stamp_ = ++transform_detail::lastStamp; }

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    uint64_t stamp_ = ++transform_detail::lastStamp;
    // The object's layer (GameObject::layer) and the count of its components' removals
    // (GameObject::ComponentsSerial), kept here on the pose's cache line.
    int layer_ = 0;
    uint32_t componentsSerial_ = 0;
    std::vector<Transform*> children_;
};

}  // namespace rh
