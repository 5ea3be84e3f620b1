#pragma once
// The SDL_mixer backend. Effects play on a pool of mixer channels (a one-shot is dropped, quietly, when every
// channel is busy); music streams from its file. A clip is opened as a stream the first time it is used as music
// or asked for by PreloadClip or ClipLength, and decoded into memory the first time it plays as an effect. A clip
// whose file cannot be read, or a name never given to LoadClip, stays silent with one warning.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace rh {

struct SdlMixerAudioOptions {
    // An SDL audio driver to use ("dummy" mixes into nothing); empty: SDL's choice (SDL_AUDIODRIVER).
    std::string driver;
    int frequency = 44100;
    int effectChannels = 16;
    int chunkSize = 1024;
};

class SdlMixerAudio final : public IAudioBackend {
public:
    // Opens the audio device. Null, with a logged warning, when it cannot be opened (common on machines with no
    // sound card); the caller then uses the null backend.
    static std::unique_ptr<SdlMixerAudio> Create(const SdlMixerAudioOptions& options = {});
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void LoadClip(const std::string& name, const std::string& path) override;
    ClipState GetClipState(const std::string& name) const override;
    bool PreloadClip(const std::string& name) override;
    float ClipLength(const std::string& name) override;

    void PlayOneShot(const std::string& clip, float volumeScale = 1.0f) override;
    void StopEffects() override;
    void SetEffectsVolume(float volume) override;
    float EffectsVolume() const override { return effectsVolume_; }

    void PlayMusic(const std::string& clip, bool loop = true) override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    const std::string& CurrentMusic() const override { return music_; }
    bool MusicLoops() const override { return musicLoops_; }
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }
    void FadeMusic(float targetVolume, float seconds) override;
    bool IsMusicFading() const override { return fade_.Active(); }

    void SetPaused(bool paused) override;
    bool IsPaused() const override { return paused_; }
    void Update(float unscaledDeltaSeconds) override;
    bool IsNull() const override { return false; }

private:
    struct Clip {
        std::string path;
        ClipState state = ClipState::Unloaded;
        Mix_Chunk* chunk = nullptr;
        _Mix_Music* music = nullptr;
        bool warned = false;
    };
    SdlMixerAudio() = default;
    Clip* Find(const std::string& name);  // warns once for an unknown name
    void Failed(const std::string& name, Clip& clip, const char* error);
    bool OpenStream(const std::string& name, Clip& clip);
    bool Decode(const std::string& name, Clip& clip);
    void Free(Clip& clip);
    void ApplyMusicVolume();
    void ApplyEffectsVolume();

    std::unordered_map<std::string, Clip> clips_;
    std::unordered_set<std::string> unknownWarned_;
    std::vector<float> channelScale_;  // the volume scale each effects channel was started with
    int frequency_ = 44100;
    int bytesPerFrame_ = 4;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    VolumeFade fade_;
    std::string music_;
    bool musicLoops_ = true;
    bool musicStarted_ = false;
    bool paused_ = false;
    bool open_ = false;
};

}  // namespace rh
