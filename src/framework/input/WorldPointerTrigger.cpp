/*
 * Pairs each accepted press with its release by keeping the finger's index in held_. Only the
 * press is tested against the world; the release is matched by index alone.
 */
#include "framework/input/WorldPointerTrigger.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "framework/input/InputManager.h"

namespace rh {

void WorldPointerTrigger::OnEnable() {
    downSubscription_ = Input::onFingerDown.AddListener([this](const Finger& f) { FingerDown(f); });
    upSubscription_ = Input::onFingerUp.AddListener([this](const Finger& f) { FingerUp(f); });
}

void WorldPointerTrigger::OnDisable() {
    Input::onFingerDown.RemoveListener(downSubscription_);
    Input::onFingerUp.RemoveListener(upSubscription_);
    held_.clear();
}

void WorldPointerTrigger::Click(const Finger& finger) {
    if (!isActiveAndEnabled()) return;
    OnPointerClick.Invoke(finger);
}

void WorldPointerTrigger::FingerDown(const Finger& finger) {
    InputManager* input = InputManager::ExistingInstance();
    // Without an existing InputManager no press is accepted.
    if (!input || !input->Touches(finger, *gameObject())) return;
    // An index is stored once, so a single release clears it.
    if (std::find(held_.begin(), held_.end(), finger.index) == held_.end()) held_.push_back(finger.index);
    OnPointerDown.Invoke(finger);
}

void WorldPointerTrigger::FingerUp(const Finger& finger) {
    auto it = std::find(held_.begin(), held_.end(), finger.index);
    if (it == held_.end()) return;
    // Erased before the report, because a handler may disable the trigger, which clears held_ and
    // would leave the iterator dangling.
    held_.erase(it);
    OnPointerUp.Invoke(finger);
}

}  // namespace rh
