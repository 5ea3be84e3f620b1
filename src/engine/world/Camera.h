#pragma once
// The camera the world is seen through. The world is drawn top-down: the camera frames the ground point it
// looks at (its focus point, `focusDistance` along its forward axis) and shows `ViewHalfHeight()` world units
// above and below it. The screen's up direction is the camera's forward axis laid flat on the ground (its up
// axis when it looks straight down), so a camera that looks north shows north at the top.
//
// A disabled camera draws nothing; the main camera is the first enabled one marked `isMainCamera` that draws to
// the screen. A camera with a target texture draws into that texture instead of the screen.
//
// Viewport points name a place in the camera's view: (0, 0) its lower-left corner, (1, 1) its upper-right one;
// their z is the height above the ground of the world point (0: on the ground).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rh {

class RenderTexture;

class Camera : public Component {
public:
    bool isMainCamera = false;
    bool orthographic = false;
    // Half the view's height in world units when orthographic.
    float orthographicSize = 10.0f;
    // Vertical field of view in degrees when in perspective.
    float fieldOfView = 40.0f;
    float focusDistance = 20.0f;
    // Width over height of the view (the portrait canvas by default).
    float aspect = 1080.0f / 1920.0f;
    // How far up the screen a unit of height above the ground shows, in ground units (a rising text rises).
    float heightLift = 0.5f;
    // Null: the camera draws to the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // What a target texture is filled with before the camera draws into it.
    Color backgroundColor{0.09f, 0.10f, 0.13f, 1.0f};

    // The first enabled main camera on an active object that draws to the screen, or null.
    static Camera* Main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    Vector3 FocusPoint() const;
    // Orthographic: orthographicSize; perspective: the half-height seen at the focus distance.
    float ViewHalfHeight() const;
    // The ground directions of the screen's right and up.
    void ScreenAxes(Vector3& right, Vector3& up) const;

    // The size of what it draws, in canvas units: its target texture's pixels, else the reference canvas.
    Vector2 ViewSize() const;
    // Where a world point shows in the view (z: its height above the ground).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world point at height `viewport.z` above the ground that shows at a viewport point. A camera whose
    // view has no size, or a point that is not a number, gives the camera's focus point (logged).
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The half-height at the focus distance for a field of view, and the distance that shows a half-height.
    static float HalfHeightAt(float distance, float fieldOfViewDegrees);
    static float DistanceFor(float halfHeight, float fieldOfViewDegrees);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The screen's right and up on the ground for a rotation (see Camera).
void GroundScreenAxes(const Quaternion& rotation, Vector3& right, Vector3& up);

}  // namespace rh
