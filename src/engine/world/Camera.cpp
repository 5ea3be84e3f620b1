/*
 * Keeps the list of enabled cameras and converts points between the world and the viewport.
 * OnEnable and OnDisable maintain the list, and Main searches it in the order of enabling. Both
 * conversions build a WorldProjection for the current ViewSize and fall back to a fixed answer
 * with a warning when that fails.
 */
#include "engine/world/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"

namespace rh {

namespace {
std::vector<Camera*>& Registry() {
    // Built on first use, so it is ready however early a camera is enabled.
    static std::vector<Camera*> cameras;
    return cameras;
}
constexpr float MIN_FIELD_OF_VIEW = 1.0f;
constexpr float MAX_FIELD_OF_VIEW = 179.0f;

float HalfAngleTan(float fieldOfViewDegrees) {
    // The limits keep the tangent positive and finite, so DistanceFor can't divide by zero. 90
    // degrees gives 1.
    const float fov = Mathf::Clamp(fieldOfViewDegrees, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}
}  // namespace

void GroundScreenAxes(const Quaternion& rotation, Vector3& right, Vector3& up) {
    Vector3 flat = rotation * Vector3::forward();
    flat.y = 0.0f;
    // A camera looking straight down or up has no forward direction along the ground; its own up
    // vector then tells which way is up on screen.
    if (flat.SqrMagnitude() < 1e-6f) {
        flat = rotation * Vector3::up();
        flat.y = 0.0f;
    }
    up = flat.SqrMagnitude() < 1e-6f ? Vector3::forward() : flat.Normalized();
    // A quarter turn on the ground: up (0, 0, 1) gives right (1, 0, 0).
    right = {up.z, 0.0f, -up.x};
}

Camera* Camera::Main() {
    for (Camera* c : Registry()) {
        if (c->isMainCamera && !c->targetTexture) return c;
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
    // Keeps the order of the others, which decides the camera Main returns.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Vector3 Camera::FocusPoint() const {
    return transform().position() + transform().forward() * focusDistance;
}

float Camera::ViewHalfHeight() const {
    // With perspective, a focus distance of 10 at 90 degrees gives 10.
    return orthographic ? orthographicSize : HalfHeightAt(focusDistance, fieldOfView);
}

void Camera::ScreenAxes(Vector3& right, Vector3& up) const {
    GroundScreenAxes(transform().rotation(), right, up);
}

Vector2 Camera::ViewSize() const {
    if (const RenderTexture* t = targetTexture.get())
        return {static_cast<float>(t->width()), static_cast<float>(t->height())};
    return {CANVAS_WIDTH, CANVAS_HEIGHT};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    WorldProjection view;
    const Vector2 size = ViewSize();
    if (!WorldProjection::FromCamera(*this, size, view)) {
        Log::Warningf("Camera {} has a view of no size; its viewport centre stands for every point",
                      gameObject()->name());
        return {0.5f, 0.5f, world.y};
    }
    const Vector2 c = view.ToCanvas(world);
    // Canvas y runs down and viewport y runs up: on a 200 by 100 view, canvas (50, 25) becomes
    // (0.25, 0.75). The third value is the point's world height, not its depth.
    return {c.x / size.x, 1.0f - c.y / size.y, world.y};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    WorldProjection view;
    const Vector2 size = ViewSize();
    if (!std::isfinite(viewport.x) || !std::isfinite(viewport.y) || !std::isfinite(viewport.z)) {
        Log::Warningf("Camera {}: the viewport point ({}, {}, {}) is not a number; the focus point is used",
                      gameObject()->name(), viewport.x, viewport.y, viewport.z);
        return FocusPoint();
    }
    if (!WorldProjection::FromCamera(*this, size, view)) {
        Log::Warningf("Camera {} has a view of no size; its focus point stands for every viewport point",
                      gameObject()->name());
        return FocusPoint();
    }
    // Undoes the flip, so (0.25, 0.75) is canvas (50, 25) again, and hands on z where
    // WorldToViewportPoint put the height.
    return view.ToWorld({viewport.x * size.x, (1.0f - viewport.y) * size.y}, viewport.z);
}

float Camera::HalfHeightAt(float distance, float fieldOfViewDegrees) {
    return distance * HalfAngleTan(fieldOfViewDegrees);
}

float Camera::DistanceFor(float halfHeight, float fieldOfViewDegrees) {
    return halfHeight / HalfAngleTan(fieldOfViewDegrees);
}

}  // namespace rh
