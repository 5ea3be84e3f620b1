#pragma once
// Virtual cameras: each describes a framing of a target group, and the camera brain moves the real camera
// to the framing of the active one (the enabled virtual camera of highest priority; of equal ones, the one
// enabled last).
//
// Framing. The view is centred on a framed point and is `viewSize` world units high above and below it
// (half its height); the view's size follows the group so that the whole group fits across the view's
// width, with some margin, and never shrinks below `minViewSize`. The aim composer says where on the screen
// the group's centre should sit (screenX, screenY as fractions of the screen, 0 the left or top edge, 1 the
// right or bottom edge). Inside the dead zone around that point the camera does not move; between the dead
// zone and the edge of the soft zone it catches up gradually (`damping` seconds to close most of the gap);
// the target never leaves the soft zone. The bias shifts the soft zone off-centre, up to its slack on each
// side (-0.5 to 0.5).
//
// Noise shakes the framed point from the seeded random source, by its amplitude gain (world units at an
// authored amplitude of 1) and frequency gain; at an amplitude gain of 0 it holds still and draws nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rh {

class CameraTargetGroup;

struct AimComposer {
    float screenX = 0.5f;
    float screenY = 0.5f;
    float deadZoneWidth = 0.0f;
    float deadZoneHeight = 0.0f;
    float softZoneWidth = 0.8f;
    float softZoneHeight = 0.8f;
    float biasX = 0.0f;
    float biasY = 0.0f;
};

// One axis of the composer: `offset` is where the target is, less where it should be (screen fractions);
// `follow` in [0, 1] is how much of the way out of the dead zone the camera catches up this frame. Returns
// how far the camera moves (screen fractions, in the direction of the offset).
float ComposeAxis(float offset, float deadZone, float softZone, float bias, float follow);

class CameraNoise : public Component {
public:
    float amplitudeGain = 0.0f;
    float frequencyGain = 1.0f;
    // The profile: offset in world units and changes per second at gains of 1.
    float amplitude = 1.0f;
    float frequency = 1.0f;

    // Advances by `dt` seconds; the offset on the screen (x right, y up) in world units.
    Vector2 Step(float dt);
    Vector2 Offset() const;

private:
    Vector2 from_{}, to_{};
    float phase_ = 0.0f;
};

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<CameraTargetGroup> follow;
    AimComposer composer;
    // The body: how steeply it looks down (degrees below the horizon) and which way (degrees about up).
    float pitch = 55.0f;
    float yaw = 0.0f;
    float damping = 0.5f;
    float minViewSize = 8.0f;
    float framePadding = 1.15f;
    // The shake; null for a camera without noise.
    Ref<CameraNoise> noise;

    static VirtualCamera* Active();

    Quaternion Rotation() const;
    // Moves the framing one frame of `dt` seconds towards the group, for a view of this width over height.
    // The first update after ResetState places it at once; nothing happens while the group is empty.
    void UpdateState(float dt, float aspect);
    void ResetState() { hasState_ = false; }
    bool HasState() const { return hasState_; }
    Vector3 FramedPoint() const { return framedPoint_; }
    float ViewSize() const { return viewSize_; }
    // Where the group's centre is on the screen now (fractions), for a view of this width over height.
    bool TargetScreenPosition(float aspect, Vector2& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float DesiredViewSize(float groupRadius, float aspect) const;

    Vector3 framedPoint_{};
    float viewSize_ = 0.0f;
    bool hasState_ = false;
    unsigned long long enableSequence_ = 0;
};

}  // namespace rh
