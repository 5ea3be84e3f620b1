#pragma once
// A sound player on a game object, as a timed object: it plays its clip for `clipLength` real seconds
// (until stopped when `loop`). The audio backends are not wired to it yet.
#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace rh {

class AudioSource : public Component {
public:
    float clipLength = 0.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play() {
        playing_ = true;
        startedAt_ = Time::unscaledTime();
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && (loop || Time::unscaledTime() < startedAt_ + clipLength); }

protected:
    void OnEnable() override {
        if (playOnAwake) Play();
    }

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace rh
