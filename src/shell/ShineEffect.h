#pragma once
// A shine on a button: its image pulses in and out while it plays.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace rh {

class ShineEffect : public Component {
public:
    static constexpr float PULSE_SECONDS = 0.6f;
    void Play();
    void Stop();
    bool IsPlaying() const { return pulse_.IsActive(); }

protected:
    void OnDestroy() override { pulse_.Kill(); }

private:
    TweenHandle pulse_;
};

}  // namespace rh
