#pragma once
// The battle view's owner: one main camera driven by a virtual camera per game mode, all framing a shared
// target group (the train and the bosses). The main screen's bottom tab bar re-frames the normal view for
// each tab, full-screen panels switch the world's drawing off while they cover it, and a decaying shake marks
// impacts.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/singleton/Singleton.h"
#include "shell/GameMode.h"

namespace rh {

class Camera;
class CameraNoise;
class CameraTargetGroup;
class TabChangedEvent;
class Transform;
class VirtualCamera;
struct AimComposer;

// The framing values of a virtual camera's aim composer.
struct CameraFocusSetting {
    float screenX = 0.5f;
    float screenY = 0.5f;
    float deadZoneWidth = 0.0f;
    float deadZoneHeight = 0.0f;
    float softZoneWidth = 0.8f;
    float softZoneHeight = 0.8f;
    float biasX = 0.0f;
    float biasY = 0.0f;

    void ApplyTo(AimComposer& composer) const;
};

class CameraController : public Singleton<CameraController> {
public:
    static constexpr int GAME_MODE_COUNT = 8;

    Ref<Camera> mainCamera;
    // One per game mode; index = the mode's value.
    std::vector<Ref<VirtualCamera>> gameModeCameras;
    // One framing per bottom tab.
    std::vector<CameraFocusSetting> tabViewFocusSettings;
    Ref<CameraTargetGroup> cameraTargetGroup;
    Ref<VirtualCamera> curVirtualCam;
    float shakeDuration = 0.5f;
    float shakeStrength = 0.5f;
    float shakeFrequency = 10.0f;
    float shakeTimer = 0.0f;
    float totalShakeTimer = 0.0f;
    float startShakeStrength = 0.0f;

    // The Normal camera takes the framing of entry tabIndex mod count.
    void SetCameraByTabView(int tabIndex);
    // Only the mode's camera stays on, and it becomes the current one.
    void SetCameraByGameMode(GameMode gameMode);
    void AddCameraTarget(Transform* target, float weight, float radius);
    void RemoveCameraTarget(Transform* target);
    void ClearCameraTargets();
    void SetCameraMode(bool isOrthographic);
    // Switches the main camera (and so the drawing of the world) on or off.
    void SetCameraRender(bool isRender);
    // A shake of the default length and strength, or of the given ones, on the current virtual camera;
    // nothing when that camera has no noise.
    void ShakeCamera();
    void ShakeCamera(float duration, float strength);

    // The forward axis of the controller's main camera; false when there is none. What turns to face the
    // player reads it.
    static bool GetMainCameraForward(Vector3& forward);

protected:
    void Init() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnTabChanged(TabChangedEvent& e);
    // The noise the running shake set, decayed even after the current camera changes.
    Ref<CameraNoise> shakenNoise_;
};

}  // namespace rh
