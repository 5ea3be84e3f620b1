#pragma once
// A group of transforms that virtual cameras frame together. Each member has a weight (its pull on the
// group's centre; 0 leaves it out) and a radius (how much room it needs around it). A member whose object is
// destroyed drops out by itself.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rh {

struct CameraTarget {
    Transform* target = nullptr;
    Ref<GameObject> owner;  // the target's object, so that a destroyed one is seen as gone
    float weight = 1.0f;
    float radius = 1.0f;

    bool Alive() const { return target && owner; }
};

class CameraTargetGroup : public Component {
public:
    // Adds `target`; a target already in the group takes the new weight and radius instead.
    void AddMember(Transform* target, float weight, float radius);
    void RemoveMember(Transform* target);
    void Clear() { members_.clear(); }
    // Index of the member, or -1.
    int FindMember(const Transform* target) const;
    const std::vector<CameraTarget>& members() const { return members_; }

    // The weighted centre of the live members of positive weight, and the radius on the ground that holds
    // each of them with its own radius around it. False when there is no such member.
    bool GetBounds(Vector3& centre, float& radius) const;

private:
    void Prune();
    std::vector<CameraTarget> members_;
};

}  // namespace rh
