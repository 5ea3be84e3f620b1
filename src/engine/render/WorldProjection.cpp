/*
 * Reduces a camera to plain fields that carry points between world and canvas; the other methods
 * read only those fields, so a change to the formula in ToCanvas needs its mirror in ToWorld.
 */
#include "engine/render/WorldProjection.h"

#include <cmath>

#include "engine/world/Camera.h"

namespace rh {

bool WorldProjection::FromCamera(const Camera& camera, Vector2 canvas, WorldProjection& out) {
    const float halfHeight = camera.ViewHalfHeight();
    // The negated comparisons refuse NaN as well as zero, and nothing in out has been written yet.
    if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight) || !(canvas.y > 0.0f)) return false;
    out.focus = camera.FocusPoint();
    camera.ScreenAxes(out.right, out.up);
    out.canvasSize = canvas;
    // A canvas 1920 high with a half height of 10 gives 960 / 10 = 96 canvas units per world unit.
    out.scale = canvas.y * 0.5f / halfHeight;
    out.heightLift = camera.heightLift;
    return true;
}

Vector2 WorldProjection::ToCanvas(Vector3 world) const {
    const Vector3 d = world - focus;
    const float across = Vector3::Dot(d, right);
    const float along = Vector3::Dot(d, up) + d.y * heightLift;
    return {canvasSize.x * 0.5f + across * scale, canvasSize.y * 0.5f - along * scale};
}

Vector3 WorldProjection::ToWorld(Vector2 c, float height) const {
    if (!(scale > 0.0f)) return {focus.x, height, focus.z};
    const float across = (c.x - canvasSize.x * 0.5f) / scale;
    const float along = (canvasSize.y * 0.5f - c.y) / scale;
    // A point raised above the focus shows further up the screen: it stands that much lower on the ground.
    const float rise = height - focus.y;
    // With heightLift 0.5, a point 2 above the focus and drawn 1 unit up gets 1 - 2 * 0.5 = 0
    // along up.
    Vector3 world = focus + right * across + up * (along - rise * heightLift);
    world.y = height;
    return world;
}

Vector2 WorldProjection::DirectionToCanvas(Vector3 direction) const {
    return Vector2(Vector3::Dot(direction, right), -Vector3::Dot(direction, up)).Normalized();
}

bool WorldProjection::Touches(Vector2 p, float r) const {
    return p.x + r >= 0.0f && p.y + r >= 0.0f && p.x - r <= canvasSize.x && p.y - r <= canvasSize.y;
}

}  // namespace rh
