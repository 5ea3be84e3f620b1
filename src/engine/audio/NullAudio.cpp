/*
 * Simulates playback with bookkeeping alone: a play request looks its clip up through Use, which
 * settles the clip's state, and then changes the music state or adds to the event record. Clips
 * get an entry the first time a non-const method names them. Time passes only in Update, which
 * moves the clock, the fade and the music position together, so music never ends between two
 * updates.
 */
#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace rh {

// The path is ignored. A clip already known keeps its length and missing flag, and a Failed one
// stays Failed.
void NullAudio::LoadClip(const std::string& name, const std::string& path) {
    Clip& c = clips_[name];
    if (c.state != ClipState::Failed) c.state = ClipState::Unloaded;
}

ClipState NullAudio::GetClipState(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? ClipState::Unknown : it->second.state;
}

// Works the state out afresh from the missing flag at every call, so a clip marked missing after
// it was Loaded turns Failed at its next use.
NullAudio::Clip& NullAudio::Use(const std::string& name) {
    Clip& c = clips_[name];
    c.state = c.missing ? ClipState::Failed : ClipState::Loaded;
    if (c.missing && !c.warned) {
        c.warned = true;
        Log::Warningf("Audio clip {} is missing; it stays silent", name);
    }
    return c;
}

bool NullAudio::Playable(const std::string& name) {
    return Use(name).state == ClipState::Loaded;
}

bool NullAudio::PreloadClip(const std::string& name) {
    return Playable(name);
}

float NullAudio::ClipLength(const std::string& name) {
    Clip& c = Use(name);
    return c.state == ClipState::Loaded ? c.length : 0.0f;
}

void NullAudio::SetClipLength(const std::string& name, float seconds) {
    clips_[name].length = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

void NullAudio::SetClipMissing(const std::string& name) {
    Clip& c = clips_[name];
    c.missing = true;
    c.state = ClipState::Unloaded;
}

void NullAudio::Record(AudioEventKind kind, const std::string& clip, float scale, float volume, bool loop) {
    if (events_.size() >= MAX_EVENTS) events_.pop_front();
    events_.push_back({kind, clip, scale, volume, loop, time_});
}

int NullAudio::Count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const AudioEvent& e) { return e.kind == kind && e.clip == clip; }));
}

void NullAudio::PlayOneShot(const std::string& clip, float volumeScale) {
    float scale = SanitiseVolume(volumeScale, "One-shot volume scale");
    if (!Playable(clip)) return;
    Record(AudioEventKind::OneShot, clip, scale, effectsVolume_ * scale, false);
}

void NullAudio::StopEffects() {
    Record(AudioEventKind::EffectsStop, "", 1.0f, 0.0f, false);
}

// The name and loop flag are stored even when the clip cannot play, so ResumeMusic can try it
// again from the start.
void NullAudio::PlayMusic(const std::string& clip, bool loop) {
    music_ = clip;
    musicLoops_ = loop;
    musicPosition_ = 0.0;
    musicPlaying_ = Playable(clip);
    if (musicPlaying_) Record(AudioEventKind::MusicStart, clip, 1.0f, musicVolume_, loop);
}

void NullAudio::ResumeMusic() {
    if (music_.empty()) return;
    PlayMusic(std::string(music_), musicLoops_);
}

void NullAudio::StopMusic() {
    fade_.Cancel();
    // Music that reached its end by itself is no longer playing here, so it leaves no MusicStop
    // event.
    if (musicPlaying_) Record(AudioEventKind::MusicStop, music_, 1.0f, musicVolume_, musicLoops_);
    musicPlaying_ = false;
}

void NullAudio::SetMusicVolume(float volume) {
    fade_.Cancel();
    musicVolume_ = SanitiseVolume(volume, "Music volume");
}

void NullAudio::FadeMusic(float targetVolume, float seconds) {
    float target = SanitiseVolume(targetVolume, "Music fade target");
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        SetMusicVolume(target);
        return;
    }
    fade_.Start(musicVolume_, target, seconds);
}

void NullAudio::Update(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    time_ += dt;
    // The fade advances even while paused; only the music position stands still.
    if (fade_.Active()) musicVolume_ = fade_.Advance(dt);
    if (musicPlaying_ && !paused_) {
        musicPosition_ += dt;
        float length = clips_[music_].length;
        if (musicPosition_ >= length) {
            if (musicLoops_) {
                // With length 10, position 9.5 and a dt of 1, 10.5 wraps to 0.5. The length test
                // keeps fmod from dividing by zero, which would give NaN.
                musicPosition_ = length > 0 ? std::fmod(musicPosition_, static_cast<double>(length)) : 0.0;
            } else {
                musicPosition_ = length;
                musicPlaying_ = false;
            }
        }
    }
}

}  // namespace rh
