#pragma once
// Finger presses on a world object: a finger that goes down on the object's collider (as the InputManager's
// tests find it) is reported by OnPointerDown, and the same finger coming up, wherever it is then, by
// OnPointerUp. It hears fingers only while enabled; a finger held when it is disabled is forgotten without an
// up report. A click can also be passed on to it from elsewhere (a tap on a picture of the world shown in the
// interface): OnPointerClick hears it, while the trigger is enabled.
#include <vector>

#include "engine/core/Component.h"
#include "framework/events/MulticastDelegate.h"

namespace rh {

struct Finger;

class WorldPointerTrigger : public Component {
public:
    MulticastDelegate<const Finger&> OnPointerDown;
    MulticastDelegate<const Finger&> OnPointerUp;
    MulticastDelegate<const Finger&> OnPointerClick;

    // A click passed on to it; ignored while it is disabled.
    void Click(const Finger& finger);

    // Fingers that went down on it and are still down.
    const std::vector<int>& HeldFingers() const { return held_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FingerDown(const Finger& finger);
    void FingerUp(const Finger& finger);
    int downSubscription_ = 0;
    int upSubscription_ = 0;
    std::vector<int> held_;
};

}  // namespace rh
