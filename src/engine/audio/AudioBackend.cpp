/*
 * Does the fade and clamping arithmetic for volumes and picks the backend, falling back to the
 * silent one when no mixer can be made.
 */
#include "engine/audio/AudioBackend.h"

#include <cmath>

#include "engine/audio/NullAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Log.h"

namespace rh {

void VolumeFade::Start(float from, float to, float seconds) {
    from_ = from;
    to_ = to;
    duration_ = seconds;
    elapsed_ = 0;
    active_ = seconds > 0;
}

float VolumeFade::Advance(float dt) {
    if (!active_) return to_;
    if (dt > 0) elapsed_ += dt;
    if (elapsed_ >= duration_) {
        active_ = false;
        return to_;
    }
    // Fading 0 to 1 over 2 seconds, 0.5 seconds in gives 0.25.
    return from_ + (to_ - from_) * (elapsed_ / duration_);
}

float SanitiseVolume(float volume, const char* what) {
    // Comparisons with NaN are false, so the clamp below would let it through.
    if (std::isnan(volume)) {
        Log::Warningf("{} is not a number; using 0", what);
        return 0.0f;
    }
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

std::unique_ptr<IAudioBackend> CreateAudioBackend(bool headless) {
    if (!headless) {
        if (auto mixer = SdlMixerAudio::Create()) return mixer;
    }
    return std::make_unique<NullAudio>();
}

}  // namespace rh
