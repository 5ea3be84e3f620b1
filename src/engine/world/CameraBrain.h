#pragma once
// Drives a camera from the active virtual camera after every other late update: the virtual camera's
// framing is moved one frame towards its group, and the camera is placed on the virtual camera's body to look
// at the framed point, shaken by the virtual camera's noise. A switch to another virtual camera cuts to its
// framing at once. Without an active virtual camera, or while its group is empty, the camera stays put.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class Camera;
class VirtualCamera;

class CameraBrain : public Component {
public:
    static constexpr int EXECUTION_ORDER = 10000;
    // The camera driven; the camera on the brain's own object when empty.
    Ref<Camera> outputCamera;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }
    // One step of `dt` seconds (LateUpdate calls it with the frame's scaled time).
    void ManualUpdate(float dt);
    VirtualCamera* LiveCamera() const { return live_.Get(); }

protected:
    void LateUpdate() override;

private:
    Ref<VirtualCamera> live_;
};

}  // namespace rh
