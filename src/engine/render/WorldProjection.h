#pragma once
// How the world maps onto the canvas when it is drawn top-down through a camera: the camera's focus point
// at the canvas's centre, the screen's up being the camera's facing laid on the ground, ViewHalfHeight()
// world units from the centre to the top edge, and height above the ground lifting a point up the screen
// by the camera's heightLift.
#include "engine/core/Math.h"

namespace rh {

class Camera;

struct WorldProjection {
    Vector3 focus{};
    Vector3 right = Vector3::right();
    Vector3 up = Vector3::forward();
    Vector2 canvasSize{1080.0f, 1920.0f};
    float scale = 1.0f;  // canvas units per world unit
    float heightLift = 0.5f;

    // False when the camera's view has no size (nothing can be drawn through it).
    static bool FromCamera(const Camera& camera, Vector2 canvasSize, WorldProjection& out);

    Vector2 ToCanvas(Vector3 world) const;
    // The world point at `height` above the ground that shows at this canvas point (ToCanvas undone).
    Vector3 ToWorld(Vector2 canvasPoint, float height = 0.0f) const;
    // A direction on the ground as a unit direction on the canvas (zero for a vertical one).
    Vector2 DirectionToCanvas(Vector3 direction) const;
    float ToCanvasLength(float worldLength) const { return worldLength * scale; }
    // True when a circle of this canvas radius around the point touches the canvas.
    bool Touches(Vector2 canvasPoint, float canvasRadius) const;
};

}  // namespace rh
