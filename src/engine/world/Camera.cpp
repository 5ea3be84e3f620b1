#include "engine/world/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace rh {

namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
constexpr float MIN_FIELD_OF_VIEW = 1.0f;
constexpr float MAX_FIELD_OF_VIEW = 179.0f;

float HalfAngleTan(float fieldOfViewDegrees) {
    const float fov = Mathf::Clamp(fieldOfViewDegrees, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}
}  // namespace

void GroundScreenAxes(const Quaternion& rotation, Vector3& right, Vector3& up) {
    Vector3 flat = rotation * Vector3::forward();
    flat.y = 0.0f;
    if (flat.SqrMagnitude() < 1e-6f) {
        flat = rotation * Vector3::up();
        flat.y = 0.0f;
    }
    up = flat.SqrMagnitude() < 1e-6f ? Vector3::forward() : flat.Normalized();
    right = {up.z, 0.0f, -up.x};
}

Camera* Camera::Main() {
    for (Camera* c : Registry()) {
        if (c->isMainCamera) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return Registry();
}

void Camera::OnEnable() {
    Registry().push_back(this);
}

void Camera::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Vector3 Camera::FocusPoint() const {
    return transform().position() + transform().forward() * focusDistance;
}

float Camera::ViewHalfHeight() const {
    return orthographic ? orthographicSize : HalfHeightAt(focusDistance, fieldOfView);
}

void Camera::ScreenAxes(Vector3& right, Vector3& up) const {
    GroundScreenAxes(transform().rotation(), right, up);
}

float Camera::HalfHeightAt(float distance, float fieldOfViewDegrees) {
    return distance * HalfAngleTan(fieldOfViewDegrees);
}

float Camera::DistanceFor(float halfHeight, float fieldOfViewDegrees) {
    return halfHeight / HalfAngleTan(fieldOfViewDegrees);
}

}  // namespace rh
