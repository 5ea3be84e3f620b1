#pragma once
// The camera the world is seen through. The world is drawn top-down: the camera frames the ground point it
// looks at (its focus point, `focusDistance` along its forward axis) and shows `ViewHalfHeight()` world units
// above and below it. The screen's up direction is the camera's forward axis laid flat on the ground (its up
// axis when it looks straight down), so a camera that looks north shows north at the top.
//
// A disabled camera draws nothing; the main camera is the first enabled one marked `isMainCamera`.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rh {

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

    // The first enabled main camera on an active object, or null.
    static Camera* Main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    Vector3 FocusPoint() const;
    // Orthographic: orthographicSize; perspective: the half-height seen at the focus distance.
    float ViewHalfHeight() const;
    // The ground directions of the screen's right and up.
    void ScreenAxes(Vector3& right, Vector3& up) const;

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
