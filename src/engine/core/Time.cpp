/*
 * Keeps the frame clock in static members: BeginFrame advances it by one frame, and Reset restores
 * the starting values given here.
 */
#include "engine/core/Time.h"

namespace rh {

float Time::deltaTime_ = 0.0f;
float Time::unscaledDeltaTime_ = 0.0f;
float Time::fixedDeltaTime_ = 0.02f;
float Time::timeScale_ = 1.0f;
double Time::time_ = 0.0;
double Time::unscaledTime_ = 0.0;
long Time::frameCount_ = 0;
bool Time::inFixedStep_ = false;

void Time::BeginFrame(float unscaledDelta) {
    unscaledDeltaTime_ = unscaledDelta;
    // A delta of 0.02 at time scale 0.5 gives 0.01; the unscaled clock still gains 0.02.
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1.0f;
    time_ = unscaledTime_ = 0.0;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace rh
