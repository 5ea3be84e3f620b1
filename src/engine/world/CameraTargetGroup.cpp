/*
 * Keeps weighted targets and reduces them to one centre and radius. Adding and removing first
 * prune members whose object is gone. FindMember and GetBounds are const and skip them instead, so
 * dead entries may stay in the list between edits.
 */
#include "engine/world/CameraTargetGroup.h"

#include <algorithm>
#include <cmath>

namespace rh {

void CameraTargetGroup::Prune() {
    members_.erase(std::remove_if(members_.begin(), members_.end(), [](const CameraTarget& m) { return !m.Alive(); }),
                   members_.end());
}

int CameraTargetGroup::FindMember(const Transform* target) const {
    for (size_t i = 0; i < members_.size(); ++i) {
        // Alive comes first: a dead member keeps its old address, which a new transform could have
        // been given.
        if (members_[i].Alive() && members_[i].target == target) return static_cast<int>(i);
    }
    return -1;
}

void CameraTargetGroup::AddMember(Transform* target, float weight, float radius) {
    if (!target) return;
    Prune();
    if (int i = FindMember(target); i >= 0) {
        members_[i].weight = weight;
        members_[i].radius = radius;
        return;
    }
    members_.push_back({target, Ref<GameObject>(target->gameObject()), weight, radius});
}

void CameraTargetGroup::RemoveMember(Transform* target) {
    Prune();
    if (int i = FindMember(target); i >= 0) members_.erase(members_.begin() + i);
}

bool CameraTargetGroup::GetBounds(Vector3& centre, float& radius) const {
    float totalWeight = 0.0f;
    Vector3 sum{};
    for (const CameraTarget& m : members_) {
        // The negated test also leaves out a NaN weight.
        if (!m.Alive() || !(m.weight > 0.0f)) continue;
        sum += m.target->position() * m.weight;
        totalWeight += m.weight;
    }
    if (!(totalWeight > 0.0f)) return false;
    centre = sum / totalWeight;
    radius = 0.0f;
    // The radius needs the final centre, hence a second pass: weights 1 and 3 at x 0 and 8 give x
    // 6, and with radii of 1 the result is 7.
    for (const CameraTarget& m : members_) {
        if (!m.Alive() || !(m.weight > 0.0f)) continue;
        Vector3 d = m.target->position() - centre;
        d.y = 0.0f;
        radius = std::max(radius, d.Magnitude() + std::max(m.radius, 0.0f));
    }
    return true;
}

}  // namespace rh
