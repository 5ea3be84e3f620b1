#pragma once
// The battle's camera rig, built in code as the authored one would be: the main camera with its brain, the
// target group, one virtual camera per game mode (each with a noise profile for shakes; only the Normal one
// on), one framing per bottom tab of the main screen, and the CameraController that owns them.
#include "battle/CameraController.h"

namespace rh {

class Transform;

// Builds the rig under `parent` (the scene's root when null) and returns its controller.
CameraController* BuildCameraRig(Transform* parent = nullptr);

}  // namespace rh
