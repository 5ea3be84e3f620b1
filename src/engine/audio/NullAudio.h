#pragma once
// The silent backend of headless runs and tests. It reads no files: any clip name plays (a name never given to
// LoadClip is taken as a clip of length 0), unless a test marks it missing. It keeps the state a real backend
// would (volumes, fades, the clip on the music source, whether it is playing) on its own clock, advanced by
// Update, so that a clip that does not loop ends after its length, and it records what was played.
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace rh {

enum class AudioEventKind { OneShot, MusicStart, MusicStop, EffectsStop };

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::OneShot;
    std::string clip;          // empty for EffectsStop
    float volumeScale = 1.0f;  // as asked, for one-shots
    float volume = 1.0f;       // what it sounds at: effects volume times scale, or the music volume
    bool loop = false;         // music
    double time = 0.0;         // the backend's clock when it happened
};

class NullAudio final : public IAudioBackend {
public:
    // The record keeps the most recent events up to this many.
    static constexpr std::size_t MAX_EVENTS = 4096;

    void LoadClip(const std::string& name, const std::string& path) override;
    ClipState GetClipState(const std::string& name) const override;
    bool PreloadClip(const std::string& name) override;
    float ClipLength(const std::string& name) override;

    void PlayOneShot(const std::string& clip, float volumeScale = 1.0f) override;
    void StopEffects() override;
    void SetEffectsVolume(float volume) override { effectsVolume_ = SanitiseVolume(volume, "Effects volume"); }
    float EffectsVolume() const override { return effectsVolume_; }

    void PlayMusic(const std::string& clip, bool loop = true) override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return musicPlaying_; }
    const std::string& CurrentMusic() const override { return music_; }
    bool MusicLoops() const override { return musicLoops_; }
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }
    void FadeMusic(float targetVolume, float seconds) override;
    bool IsMusicFading() const override { return fade_.Active(); }

    void SetPaused(bool paused) override { paused_ = paused; }
    bool IsPaused() const override { return paused_; }
    void Update(float unscaledDeltaSeconds) override;
    bool IsNull() const override { return true; }

    // Test set-up: a clip's length, and a clip whose file is missing (its plays are silent and not recorded).
    void SetClipLength(const std::string& name, float seconds);
    void SetClipMissing(const std::string& name);

    const std::deque<AudioEvent>& Events() const { return events_; }
    int Count(AudioEventKind kind, std::string_view clip) const;
    int OneShotCount(std::string_view clip) const { return Count(AudioEventKind::OneShot, clip); }
    void ClearEvents() { events_.clear(); }
    double Time() const { return time_; }
    // Seconds into the clip on the music source.
    double MusicPosition() const { return musicPosition_; }

private:
    struct Clip {
        ClipState state = ClipState::Unloaded;
        float length = 0.0f;
        bool missing = false;
        bool warned = false;
    };
    Clip& Use(const std::string& name);  // the clip, loaded (or failed) now
    bool Playable(const std::string& name);
    void Record(AudioEventKind kind, const std::string& clip, float scale, float volume, bool loop);

    std::unordered_map<std::string, Clip> clips_;
    std::deque<AudioEvent> events_;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    VolumeFade fade_;
    std::string music_;
    bool musicLoops_ = true;
    bool musicPlaying_ = false;
    double musicPosition_ = 0.0;
    bool paused_ = false;
    double time_ = 0.0;
};

}  // namespace rh
