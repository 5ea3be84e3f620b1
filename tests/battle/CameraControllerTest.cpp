/*
 * Drives a camera rig inside a real engine and checks how the controller passes tab changes, game
 * modes, shakes and targets on to its cameras. The fixture builds the engine first, then the rig,
 * then a train as the first tracked target. A test calls the controller or raises a tab event and
 * reads the outcome from the virtual cameras, their composer and noise, or the main camera.
 * Framing values, the active camera and a shake's first gain show right after the call, while
 * fading and camera movement need engine frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/CameraController.h"
#include "battle/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/world/Camera.h"
#include "engine/world/CameraTargetGroup.h"
#include "engine/world/VirtualCamera.h"
#include "framework/ui/TabChangedEvent.h"
#include "shell/MainTabs.h"

namespace rh {
namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is global state shared between tests, so it goes back to its start before a new
        // engine is built.
        Time::Reset();
        engine = std::make_unique<Engine>();
        controller = BuildCameraRig();
        train = GameObject::Create("Train");
        controller->AddCameraTarget(&train->transform(), 1.0f, 1.0f);
    }
    void TearDown() override { engine.reset(); }

    // 0.125 s is exact in binary, so timers count down without rounding.
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i)
            engine->Step(dt);
    }
    // The enum value is the list index and nothing checks the range, so do not ask for a mode
    // beyond the end of a shortened list.
    VirtualCamera* ModeCamera(GameMode mode) { return controller->gameModeCameras[static_cast<int>(mode)].Get(); }
    // Goes through the event instead of calling SetCameraByTabView, so the controller's
    // subscription and its filter on the bar name are tested too.
    static void RaiseTab(const std::string& bar, int previous, int current) {
        TabChangedEvent e;
        e.tabName = bar;
        e.previous = previous;
        e.current = current;
        e.Trigger();
    }

    std::unique_ptr<Engine> engine;
    // Borrowed, not owned: TearDown releases only the engine, and this pointer must not be used
    // after that.
    CameraController* controller = nullptr;
    GameObject* train = nullptr;
};

TEST_F(CameraControllerTest, TheRigHasOneCameraPerModeOneFramingPerBottomTabAndFindsTheMainCamera) {
    ASSERT_EQ(CameraController::Instance(), controller);
    // Fatal, because ModeCamera below would index past the end of a shorter list.
    ASSERT_EQ(controller->gameModeCameras.size(), 8u);
    EXPECT_EQ(controller->tabViewFocusSettings.size(), static_cast<size_t>(main_tabs::COUNT));
    ASSERT_NE(controller->mainCamera.Get(), nullptr);
    EXPECT_EQ(controller->mainCamera.Get(), Camera::Main());
    EXPECT_EQ(controller->curVirtualCam.Get(), ModeCamera(GameMode::Normal));
    EXPECT_EQ(VirtualCamera::Active(), ModeCamera(GameMode::Normal));
    for (const auto& v : controller->gameModeCameras)
        EXPECT_NE(v->noise.Get(), nullptr);

    Vector3 forward;
    Frames(1);
    ASSERT_TRUE(CameraController::GetMainCameraForward(forward));
    // For a unit vector, y = -0.5 is a tilt of 30 degrees below the horizon, so the view has to be
    // steeper than that.
    EXPECT_LT(forward.y, -0.5f) << "the battle camera looks down at the train";
}

TEST_F(CameraControllerTest, MainBottomTabChangesReframeTheNormalCameraWrappingTheIndex) {
    // Three entries make the index wrap early. The middle one fills all eight values: screen
    // position, dead zone, soft zone and bias, each as an x and y pair.
    controller->tabViewFocusSettings = {{0.5f, 0.5f}, {0.4f, 0.3f, 0.1f, 0.2f, 0.6f, 0.7f, 0.1f, -0.1f}, {0.6f, 0.2f}};
    AimComposer& composer = ModeCamera(GameMode::Normal)->composer;
    RaiseTab(main_tabs::BAR_NAME, 0, 4);  // 4 mod 3 = 1
    EXPECT_FLOAT_EQ(composer.screenX, 0.4f);
    EXPECT_FLOAT_EQ(composer.screenY, 0.3f);
    EXPECT_FLOAT_EQ(composer.deadZoneWidth, 0.1f);
    EXPECT_FLOAT_EQ(composer.deadZoneHeight, 0.2f);
    EXPECT_FLOAT_EQ(composer.softZoneWidth, 0.6f);
    EXPECT_FLOAT_EQ(composer.softZoneHeight, 0.7f);
    EXPECT_FLOAT_EQ(composer.biasX, 0.1f);
    EXPECT_FLOAT_EQ(composer.biasY, -0.1f);

    RaiseTab("ShopTabs", 0, 2);  // another tab bar: ignored
    // Had the shop's index 2 been used, this would read 0.6.
    EXPECT_FLOAT_EQ(composer.screenX, 0.4f);
    RaiseTab(main_tabs::BAR_NAME, 4, 2);
    EXPECT_FLOAT_EQ(composer.screenX, 0.6f);
    // Moves to the first entry (0.5) so that the 0.6 expected next cannot be left over from the
    // previous tab.
    controller->SetCameraByTabView(0);
    controller->SetCameraByTabView(-1);  // wraps to the last entry instead of reading before the list
    EXPECT_FLOAT_EQ(composer.screenX, 0.6f);

    // The framing moves the train on the screen.
    Frames(1);
    controller->SetCameraByTabView(1);
    // 200 frames of 0.125 s are 25 s, which gives the camera time to settle on the new framing.
    Frames(200);
    Vector2 at;
    ASSERT_TRUE(ModeCamera(GameMode::Normal)->TargetScreenPosition(controller->mainCamera->aspect, at));
    // The target may rest anywhere in the dead zone. Its height is 0.2, so the target can sit 0.1
    // either side of 0.3, plus a little for rounding.
    EXPECT_NEAR(at.y, 0.3f, 0.1f + 1e-3f);

    LogCapture log;
    // An empty list has no length to wrap the index by, so the call logs an error and the composer
    // keeps the 0.4 of the last framing.
    controller->tabViewFocusSettings.clear();
    controller->SetCameraByTabView(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no tab view focus settings"));
    EXPECT_FLOAT_EQ(composer.screenX, 0.4f);
}

TEST_F(CameraControllerTest, EachModeSwitchesOnOnlyItsOwnCamera) {
    for (int m = 7; m >= 0; --m) {
        const GameMode mode = static_cast<GameMode>(m);
        SCOPED_TRACE(m);
        controller->SetCameraByGameMode(mode);
        // Looks at all eight cameras after each switch, which also catches a previous camera that
        // was left on.
        for (int other = 0; other < 8; ++other)
            EXPECT_EQ(controller->gameModeCameras[other]->enabled(), other == m);
        EXPECT_EQ(controller->curVirtualCam.Get(), ModeCamera(mode));
        EXPECT_EQ(VirtualCamera::Active(), ModeCamera(mode));
    }

    // A list without the mode's camera: logged, and the current view is kept rather than switched off.
    controller->SetCameraByGameMode(GameMode::Raid);
    // Keeps indices 0 to 3 only, so mode 7 has no entry.
    controller->gameModeCameras.resize(4);
    LogCapture log;
    controller->SetCameraByGameMode(GameMode::TrafficEscape);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no virtual camera for game mode 7"));
    EXPECT_EQ(VirtualCamera::Active(), controller->curVirtualCam.Get());
}

TEST_F(CameraControllerTest, AShakeFadesStraightToZeroAndLeavesTheFrequencyGain) {
    CameraNoise* noise = ModeCamera(GameMode::Normal)->noise.Get();
    controller->ShakeCamera();  // the defaults: 0.5 s at 0.5
    EXPECT_FLOAT_EQ(controller->shakeTimer, 0.5f);
    EXPECT_FLOAT_EQ(controller->totalShakeTimer, 0.5f);
    EXPECT_FLOAT_EQ(controller->startShakeStrength, 0.5f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.5f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 10.0f);
    Frames(2);
    // Two frames are 0.25 s, half of the shake, so half the strength is left: 0.5 * 0.25 / 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.25f);
    Frames(2);
    EXPECT_EQ(noise->amplitudeGain, 0.0f) << "exactly 0 on the frame the timer runs out";
    EXPECT_FLOAT_EQ(noise->frequencyGain, 10.0f);
    // Further frames must not carry the fade below zero.
    Frames(2);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);

    // The fatality blast: 2 s at 2.5, replaced half-way by a short knock.
    controller->ShakeCamera(2.0f, 2.5f);
    Frames(4);
    // Four frames are 0.5 s, so 1.5 s of the 2 s remain: 2.5 * 1.5 / 2 = 1.875.
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.875f);
    controller->ShakeCamera(0.25f, 1.0f);
    // A new shake replaces the running one even when it is weaker; the strengths are neither added
    // nor compared.
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.0f);
    Frames(2);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);

    // The camera is still again once the shake is over.
    Frames(8);
    const Vector3 still = controller->mainCamera->FocusPoint();
    Frames(1);
    EXPECT_NEAR((controller->mainCamera->FocusPoint() - still).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(CameraControllerTest, AShakeWithoutNoiseOrWithoutTimeChangesNothing) {
    VirtualCamera* normal = ModeCamera(GameMode::Normal);
    CameraNoise* noise = normal->noise.Get();
    // The local pointer keeps the noise readable while it is detached and lets it be attached
    // again below.
    normal->noise = nullptr;
    controller->ShakeCamera(1.0f, 2.0f);
    EXPECT_EQ(controller->shakeTimer, 0.0f);
    EXPECT_EQ(controller->totalShakeTimer, 0.0f);
    EXPECT_EQ(controller->startShakeStrength, 0.0f);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);

    // A shake of no length would never count down and would shake for ever: it is refused.
    normal->noise = noise;
    LogCapture log;
    controller->ShakeCamera(0.0f, 2.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "camera shake of 0 seconds"));
    Frames(3);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
}

TEST_F(CameraControllerTest, AModeSwitchDuringAShakeStillFadesTheShakenCameraOut) {
    CameraNoise* normalNoise = ModeCamera(GameMode::Normal)->noise.Get();
    CameraNoise* raidNoise = ModeCamera(GameMode::Raid)->noise.Get();
    controller->ShakeCamera(0.5f, 0.5f);
    Frames(1);
    controller->SetCameraByGameMode(GameMode::Raid);
    // With the frame before the switch this makes 0.625 s, longer than the 0.5 s shake, so the
    // fade must have finished on the camera that was shaken.
    Frames(4);
    EXPECT_EQ(normalNoise->amplitudeGain, 0.0f) << "it would shake for ever when the mode ends";
    EXPECT_EQ(raidNoise->amplitudeGain, 0.0f);
}

TEST_F(CameraControllerTest, TargetsProjectionAndTheRenderSwitchReachTheirParts) {
    CameraTargetGroup* group = controller->cameraTargetGroup.Get();
    GameObject* boss = GameObject::Create("Boss");
    controller->AddCameraTarget(&boss->transform(), 1.0f, 3.0f);
    // The train from SetUp and the boss.
    EXPECT_EQ(group->members().size(), 2u);
    controller->RemoveCameraTarget(&boss->transform());
    EXPECT_EQ(group->FindMember(&boss->transform()), -1);
    controller->ClearCameraTargets();
    EXPECT_TRUE(group->members().empty());

    controller->SetCameraMode(true);
    EXPECT_TRUE(controller->mainCamera->orthographic);
    controller->SetCameraRender(false);
    // Camera::Main() is null while rendering is off, but the controller keeps its own reference
    // and can switch the camera on again.
    EXPECT_EQ(Camera::Main(), nullptr) << "a covered battle is not drawn";
    controller->SetCameraRender(true);
    EXPECT_EQ(Camera::Main(), controller->mainCamera.Get());
}

}  // namespace
}  // namespace rh
