#pragma once
// Frame time as the engine's frame loop sets it. Read-only for the game, except the time scale.
namespace rh {

class Time {
public:
    // Scaled frame time (unscaled x timeScale).
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    // Scaled time since start.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    // Real seconds since the engine started (advances with the frames, also while the time scale is 0).
    static double realtimeSinceStartup() { return unscaledTime_; }
    static long frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.0f ? step : fixedDeltaTime_; }
    // True while the engine runs its fixed steps.
    static bool inFixedTimeStep() { return inFixedStep_; }

    // Used by the engine's frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool value) { inFixedStep_ = value; }
    static void Reset();

private:
    static float deltaTime_, unscaledDeltaTime_, fixedDeltaTime_, timeScale_;
    static double time_, unscaledTime_;
    static long frameCount_;
    static bool inFixedStep_;
};

}  // namespace rh
