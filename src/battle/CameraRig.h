#pragma once
// The battle's camera rig, built in code as the authored one would be: the main camera with its brain, the
// target group, one virtual camera per game mode (each with a noise profile for shakes; only the Normal one
// on), one framing per bottom tab of the main screen, and the CameraController that owns them.
#include "battle/CameraController.h"

namespace rh {

class Transform;

namespace camera_rig {
// The main screen's bottom bar: equipment, the side features, the battle view, the modes and the shop.
constexpr int BOTTOM_TAB_COUNT = 5;
constexpr int BATTLE_VIEW_TAB = 2;
}  // namespace camera_rig

// Builds the rig under `parent` (the scene's root when null) and returns its controller.
CameraController* BuildCameraRig(Transform* parent = nullptr);

}  // namespace rh
