/*
 * Chooses which virtual camera frames the battle and shakes the one in use. SetCameraByGameMode
 * enables one camera and stores it in curVirtualCam, which is the camera ShakeCamera acts on. A
 * shake sets its full strength at once, and Update then lowers it each frame until the timer runs
 * out. Tab changes arrive as events and rewrite the composer of the first camera, whichever camera
 * is current.
 */
#include "battle/CameraController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraTargetGroup.h"
#include "engine/world/VirtualCamera.h"
#include "framework/events/EventManager.h"
#include "framework/ui/TabChangedEvent.h"
#include "shell/MainTabs.h"

namespace rh {

void CameraFocusSetting::ApplyTo(AimComposer& composer) const {
    composer.screenX = screenX;
    composer.screenY = screenY;
    composer.deadZoneWidth = deadZoneWidth;
    composer.deadZoneHeight = deadZoneHeight;
    composer.softZoneWidth = softZoneWidth;
    composer.softZoneHeight = softZoneHeight;
    composer.biasX = biasX;
    composer.biasY = biasY;
}

void CameraController::Init() {
    Camera* found = Camera::Main();
    if (!found) {
        // While a scene is still waking, the camera may not have been enabled yet.
        for (Camera* c : SceneManager::FindObjectsOfType<Camera>()) {
            if (c->isMainCamera && c->enabled()) {
                found = c;
                break;
            }
        }
    }
    // When the search finds nothing, a camera assigned earlier is kept; the warning is for having
    // neither.
    if (found) {
        mainCamera = found;
    } else if (!mainCamera) {
        Log::Warning("CameraController: the scene has no main camera");
    }
    EventManager::Instance().AddListener(this, &CameraController::OnTabChanged);
}

void CameraController::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
}

void CameraController::OnTabChanged(TabChangedEvent& e) {
    if (e.tabName == main_tabs::BAR_NAME) SetCameraByTabView(e.current);
}

void CameraController::SetCameraByTabView(int tabIndex) {
    const int count = static_cast<int>(tabViewFocusSettings.size());
    if (count == 0) {
        Log::Error("CameraController: no tab view focus settings");
        return;
    }
    VirtualCamera* normal = gameModeCameras.empty() ? nullptr : gameModeCameras.front().Get();
    if (!normal) {
        Log::Error("CameraController: no virtual camera for the Normal mode");
        return;
    }
    // C++ keeps the sign of the dividend, so the count is added before the second remainder: with
    // 5 settings, -1 gives -1, then 4, then 4, and 6 gives 1.
    const int index = ((tabIndex % count) + count) % count;
    tabViewFocusSettings[index].ApplyTo(normal->composer);
}

void CameraController::SetCameraByGameMode(GameMode gameMode) {
    const int index = static_cast<int>(gameMode);
    VirtualCamera* chosen =
        index >= 0 && index < static_cast<int>(gameModeCameras.size()) ? gameModeCameras[index].Get() : nullptr;
    if (!chosen) {
        // Switching everything off would leave the battle without a view.
        Log::Errorf("CameraController: no virtual camera for game mode {}", index);
        return;
    }
    // The chosen camera is skipped here, so selecting the mode already in use does not switch its
    // camera off and on again.
    for (const Ref<VirtualCamera>& v : gameModeCameras) {
        if (VirtualCamera* cam = v.Get(); cam && cam != chosen) cam->SetEnabled(false);
    }
    chosen->SetEnabled(true);
    curVirtualCam = chosen;
}

void CameraController::AddCameraTarget(Transform* target, float weight, float radius) {
    if (CameraTargetGroup* group = cameraTargetGroup.Get()) group->AddMember(target, weight, radius);
}

void CameraController::RemoveCameraTarget(Transform* target) {
    if (CameraTargetGroup* group = cameraTargetGroup.Get()) group->RemoveMember(target);
}

void CameraController::ClearCameraTargets() {
    if (CameraTargetGroup* group = cameraTargetGroup.Get()) group->Clear();
}

void CameraController::SetCameraMode(bool isOrthographic) {
    if (Camera* c = mainCamera.Get()) c->orthographic = isOrthographic;
}

void CameraController::SetCameraRender(bool isRender) {
    if (Camera* c = mainCamera.Get()) c->SetEnabled(isRender);
}

void CameraController::ShakeCamera() {
    ShakeCamera(shakeDuration, shakeStrength);
}

void CameraController::ShakeCamera(float duration, float strength) {
    VirtualCamera* cam = curVirtualCam.Get();
    CameraNoise* noise = cam ? cam->noise.Get() : nullptr;
    if (!noise) return;
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        // A shake that never counts down would never end.
        Log::Warningf("CameraController: a camera shake of {} seconds is ignored", duration);
        return;
    }
    // Both timers start equal, so the fraction left in Update begins at 1. A new shake replaces
    // the running one and does not add to it.
    totalShakeTimer = shakeTimer = duration;
    startShakeStrength = strength;
    // Update decays one noise only. The noise of an earlier camera is silenced here, or it would
    // keep its last amplitude for good.
    if (CameraNoise* old = shakenNoise_.Get(); old && old != noise) old->amplitudeGain = 0.0f;
    noise->amplitudeGain = strength;
    noise->frequencyGain = shakeFrequency;
    shakenNoise_ = noise;
}

void CameraController::Update() {
    if (!(shakeTimer > 0.0f)) return;
    shakeTimer -= Time::deltaTime();
    // Linear decay: a 0.5 second shake of strength 0.5 with 0.2 seconds left gives 0.5 x 0.4 =
    // 0.2. The clamp makes the frame that carries the timer below zero write exactly 0, after
    // which Update returns early.
    const float amplitude = startShakeStrength * (1.0f - Mathf::Clamp01(1.0f - shakeTimer / totalShakeTimer));
    if (CameraNoise* noise = shakenNoise_.Get()) noise->amplitudeGain = amplitude;
}

bool CameraController::GetMainCameraForward(Vector3& forward) {
    CameraController* controller = ExistingInstance();
    Camera* camera = controller ? controller->mainCamera.Get() : nullptr;
    if (!camera) return false;
    forward = camera->transform().forward();
    return true;
}

}  // namespace rh
