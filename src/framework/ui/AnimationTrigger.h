#pragma once
// Relays an animation event authored on a clip to whatever listens to OnAnimationTrigger.
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace rh {

class AnimationTrigger : public Component {
public:
    UiEvent<> OnAnimationTrigger;
    void Trigger() { OnAnimationTrigger.Invoke(); }
};

}  // namespace rh
