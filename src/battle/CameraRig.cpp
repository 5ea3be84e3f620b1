/*
 * Assembles the camera objects and wires them into one CameraController. The main camera and the
 * target group come first, then the virtual cameras that follow the group, and the controller is
 * activated last. A table gives each mode its angle, view size and damping, while TabFocus
 * supplies the framing of each tab. The camera list is filled in table order, which the controller
 * relies on when it looks a camera up by mode.
 */
#include "battle/CameraRig.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraBrain.h"
#include "engine/world/CameraTargetGroup.h"
#include "engine/world/VirtualCamera.h"
#include "shell/MainTabs.h"

namespace rh {

namespace {

// How each mode looks at its targets.
struct ModeBody {
    const char* name;
    float pitch;
    float minViewSize;
    float damping;
};

// Row order is the mode's numeric value: SetCameraByGameMode uses that value as an index into the
// list built from these rows. A new mode needs its row at the matching place and a larger
// GAME_MODE_COUNT.
constexpr std::array<ModeBody, CameraController::GAME_MODE_COUNT> MODE_BODIES = {{
    {"Normal", 55.0f, 40.0f, 0.6f},  // wide enough to see the zombies coming from the spawn band
    {"BossHunt", 50.0f, 20.0f, 0.5f},
    {"RescueCitizen", 60.0f, 18.0f, 0.5f},
    {"ZombieCapture", 60.0f, 16.0f, 0.4f},
    {"Raid", 50.0f, 22.0f, 0.5f},
    {"SurvivalCamp", 65.0f, 24.0f, 0.6f},
    {"Expedition", 55.0f, 20.0f, 0.5f},
    {"TrafficEscape", 70.0f, 16.0f, 0.3f},
}};

// Behind a full panel (every tab but the battle view) the train is framed in the upper part of the screen.
CameraFocusSetting TabFocus(int tab) {
    // Values not set below keep the struct's defaults, so the battle tab has a soft zone height of
    // 0.8 and the others 0.5.
    CameraFocusSetting s;
    if (tab == main_tabs::BATTLE) {
        s.screenY = 0.5f;
        s.deadZoneWidth = 0.1f;
        s.deadZoneHeight = 0.1f;
    } else {
        s.screenY = 0.3f;
        s.deadZoneWidth = 0.05f;
        s.deadZoneHeight = 0.05f;
        s.softZoneHeight = 0.5f;
    }
    return s;
}

}  // namespace

CameraController* BuildCameraRig(Transform* parent) {
    GameObject* root = GameObject::Create("CameraRig", parent);

    // Created inactive, so that isMainCamera is set and the brain is attached before the object
    // goes live.
    GameObject* cameraObject = GameObject::Create("Main Camera", &root->transform(), false);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->isMainCamera = true;
    cameraObject->AddComponent<CameraBrain>();
    cameraObject->SetActive(true);

    auto* group = GameObject::Create("CameraTargetGroup", &root->transform())->AddComponent<CameraTargetGroup>();

    GameObject* controllerObject = GameObject::Create("CameraController", &root->transform(), false);
    auto* controller = controllerObject->AddComponent<CameraController>();
    controller->cameraTargetGroup = group;

    for (size_t mode = 0; mode < MODE_BODIES.size(); ++mode) {
        const ModeBody& body = MODE_BODIES[mode];
        GameObject* go = GameObject::Create(std::string("VirtualCamera_") + body.name, &root->transform(), false);
        auto* vcam = go->AddComponent<VirtualCamera>();
        vcam->follow = group;
        vcam->pitch = body.pitch;
        vcam->minViewSize = body.minViewSize;
        vcam->damping = body.damping;
        auto* noise = go->AddComponent<CameraNoise>();
        noise->amplitude = 1.0f;
        noise->frequency = 1.0f;
        vcam->noise = noise;
        vcam->SetEnabled(mode == static_cast<size_t>(GameMode::Normal));
        controller->gameModeCameras.emplace_back(vcam);
        go->SetActive(true);
    }
    // The first row is Normal, so front() is the camera that SetCameraByTabView re-frames too.
    VirtualCamera* normal = controller->gameModeCameras.front().Get();
    TabFocus(main_tabs::BATTLE).ApplyTo(normal->composer);
    controller->curVirtualCam = normal;

    for (int tab = 0; tab < main_tabs::COUNT; ++tab)
        controller->tabViewFocusSettings.push_back(TabFocus(tab));
    // Activated once its cameras, framings and target group are in place.
    controllerObject->SetActive(true);
    return controller;
}

}  // namespace rh
