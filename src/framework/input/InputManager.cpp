/*
 * Turns finger reports into collider hits and passes them to the ClickableObject found there. Both
 * tests begin with GroundPoint, which maps the finger's canvas position onto the plane through the
 * projection's focus; Hit2D then probes a vertical column and Hit3D casts a ray. Taps and Touches
 * share these helpers, so a query and a real tap agree on what lies under the finger.
 */
#include "framework/input/InputManager.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "framework/input/ClickableObject.h"

namespace rh {

namespace {
// Half the height of the column that stands for a point on the ground in the 2D test.
constexpr float POINT_COLUMN_HALF_HEIGHT = 1000.0f;
// Thin enough to act as a point.
constexpr float POINT_RADIUS = 0.01f;
}  // namespace

// The listeners capture this, so their ids are kept for OnDestroy to remove them.
void InputManager::Init() {
    // Both reports are heard; the mode in force when one arrives decides.
    subscription_ = Input::onFingerDown.AddListener([this](const Finger& f) {
        if (clickMode == ClickMode::Down) OnFinger_Clicked(f);
    });
    tapSubscription_ = Input::onFingerTap.AddListener([this](const Finger& f) {
        if (clickMode == ClickMode::Tap) OnFinger_Clicked(f);
    });
}

void InputManager::Start() {
    if (!mainCamera) mainCamera = Camera::Main();
}

void InputManager::OnDestroy() {
    Input::onFingerDown.RemoveListener(subscription_);
    Input::onFingerTap.RemoveListener(tapSubscription_);
}

// Looks again while the camera is null, so a main camera that appears after Start is picked up on
// first use.
Camera* InputManager::ViewCamera() {
    if (!mainCamera) mainCamera = Camera::Main();
    return mainCamera;
}

bool InputManager::GroundPoint(Vector2 p, Vector3& out) {
    Camera* camera = ViewCamera();
    WorldProjection projection;
    if (!camera || !WorldProjection::FromCamera(*camera, {CANVAS_WIDTH, CANVAS_HEIGHT}, projection)) return false;
    // The scale is canvas units per world unit, and canvas y grows downwards, hence the minus on
    // up. On a canvas of, say, 1920 by 1080 with a scale of 100, a finger at (1160, 440) is (200,
    // -100) from the centre, which gives a point 2 to the right of the focus and 1 up.
    const Vector2 fromCentre = p - projection.canvasSize * 0.5f;
    out = projection.focus + projection.right * (fromCentre.x / projection.scale) -
          projection.up * (fromCentre.y / projection.scale);
    return true;
}

void InputManager::OnFinger_Clicked(const Finger& finger) {
    if (!acceptClickThroughUI && finger.IsOverGui()) return;
    if (accept2DColliderClickableObject) Click2DObject(finger);
    if (accept3DColliderClickableObject) Click3DObject(finger);
}

void InputManager::Click2DObject(const Finger& finger) {
    Collider* hit = Hit2D(finger);
    if (!hit) return;
    // Only the one collider found is asked: if it has no ClickableObject the tap ends there, and
    // nothing behind it is tried.
    if (auto* clickable = hit->GetComponent<ClickableObject>()) clickable->OnClick(finger);
}

void InputManager::Click3DObject(const Finger& finger) {
    Collider* hit = Hit3D(finger);
    if (!hit) return;
    if (auto* clickable = hit->GetComponent<ClickableObject>()) clickable->OnClick(finger);
}

// Compares the target with the collider each test returns, so another collider found in its place
// hides it from that test.
bool InputManager::Touches(const Finger& finger, const GameObject& target) {
    if (!acceptClickThroughUI && finger.IsOverGui()) return false;
    if (accept2DColliderClickableObject) {
        if (Collider* hit = Hit2D(finger); hit && hit->gameObject() == &target) return true;
    }
    if (accept3DColliderClickableObject) {
        if (Collider* hit = Hit3D(finger); hit && hit->gameObject() == &target) return true;
    }
    return false;
}

Collider* InputManager::Hit2D(const Finger& finger) {
    Vector3 point;
    if (!GroundPoint(finger.position, point)) return nullptr;
    std::array<Collider*, 1> hit{};
    // The column reaches 1000 both ways: a point at height 3 is tested from -997 to 1003.
    const Vector3 column = Vector3::up() * POINT_COLUMN_HALF_HEIGHT;
    if (Physics::OverlapCapsule(point - column, point + column, POINT_RADIUS, hit, clickableObjectMask) == 0)
        return nullptr;
    return hit[0];
}

Collider* InputManager::Hit3D(const Finger& finger) {
    Vector3 point;
    if (!GroundPoint(finger.position, point)) return nullptr;
    Camera* camera = ViewCamera();
    const Vector3 forward = camera->transform().forward();
    // A perspective camera looks from its position; an orthographic one along its facing.
    const Vector3 origin =
        camera->orthographic ? point - forward * camera->focusDistance : camera->transform().position();
    RaycastHit hit;
    // The point only gives the direction; the ray runs on past it. With the default distance of
    // 100 and the point 60 from the origin, colliders up to 40 beyond the point can still be hit.
    if (!Physics::Raycast(origin, (point - origin).Normalized(), hit, click3DRaycastDistance, clickableObjectMask))
        return nullptr;
    return hit.collider;
}

}  // namespace rh
