/*
 * Once per late update, moves the output camera to match the active virtual camera, whose state is
 * stepped first and then read for rotation, framed point and size.
 */
#include "engine/world/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "engine/world/VirtualCamera.h"

namespace rh {

void CameraBrain::LateUpdate() {
    ManualUpdate(Time::deltaTime());
}

void CameraBrain::ManualUpdate(float dt) {
    Camera* camera = outputCamera ? outputCamera.Get() : GetComponent<Camera>();
    VirtualCamera* vcam = VirtualCamera::Active();
    if (!camera || !vcam) return;
    // live_ remembers just the last one driven, so a return to an earlier virtual camera resets it
    // again.
    if (live_.Get() != vcam) {
        vcam->ResetState();
        live_ = vcam;
    }
    vcam->UpdateState(dt, camera->aspect);
    if (!vcam->HasState()) return;

    const Quaternion rotation = vcam->Rotation();
    Vector3 right, up;
    GroundScreenAxes(rotation, right, up);
    Vector3 focus = vcam->FramedPoint();
    if (CameraNoise* noise = vcam->noise.Get()) {
        const Vector2 shake = noise->Step(dt);
        focus += right * shake.x + up * shake.y;
    }
    const float size = vcam->ViewSize();
    camera->orthographicSize = size;
    // The size is applied both ways, so either projection shows the same half-height at the focus
    // distance.
    camera->focusDistance = Camera::DistanceFor(size, camera->fieldOfView);
    camera->transform().SetRotation(rotation);
    camera->transform().SetPosition(focus - (rotation * Vector3::forward()) * camera->focusDistance);
}

}  // namespace rh
