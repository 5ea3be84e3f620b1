#pragma once
// Sound output with two sources, as the game's sound service uses it: an effects source that plays clips once
// over each other, and a music source that holds one clip, looping or not. Clips are named; `LoadClip` says
// where a clip's file is and the file is read the first time the clip is needed.
//
// Volumes are 0..1 (values outside are clamped; a value that is not a number counts as 0, with a warning). A
// one-shot plays at the effects volume times its volume scale; changing the effects volume also changes the
// one-shots still sounding. Fades run on real (unscaled) time, advanced by `Update`.
#include <memory>
#include <string>

namespace rh {

enum class ClipState {
    Unknown,   // no clip of that name
    Unloaded,  // known, its file not read yet
    Loaded,
    Failed,  // its file could not be read; the clip is silent
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // Names a clip's file. Naming a clip again with another path forgets what was loaded.
    virtual void LoadClip(const std::string& name, const std::string& path) = 0;
    virtual ClipState GetClipState(const std::string& name) const = 0;
    // Reads the clip now, when not read yet (or read before without success). True when it is ready to play.
    virtual bool PreloadClip(const std::string& name) = 0;
    // The clip's length in seconds (reads it when needed); 0 when the clip is unknown or cannot be read.
    virtual float ClipLength(const std::string& name) = 0;

    // Effects source.
    virtual void PlayOneShot(const std::string& clip, float volumeScale = 1.0f) = 0;
    virtual void StopEffects() = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    virtual float EffectsVolume() const = 0;

    // Music source. PlayMusic puts the clip on the source and plays it from its start.
    virtual void PlayMusic(const std::string& clip, bool loop = true) = 0;
    // Plays the clip already on the music source again, from its start; nothing when there is none.
    virtual void ResumeMusic() = 0;
    // Stops the music and any fade of its volume. The clip stays on the source.
    virtual void StopMusic() = 0;
    // True from PlayMusic until StopMusic or until a clip that does not loop has played to its end.
    virtual bool IsMusicPlaying() const = 0;
    // The clip on the music source; empty when none.
    virtual const std::string& CurrentMusic() const = 0;
    virtual bool MusicLoops() const = 0;
    // Sets the music volume at once and ends any fade.
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    // Moves the music volume linearly to the target over the given seconds; a fade started while another runs
    // replaces it, starting from the volume reached. Zero or fewer seconds set the volume at once.
    virtual void FadeMusic(float targetVolume, float seconds) = 0;
    virtual bool IsMusicFading() const = 0;

    // Holds every sound (the application went to the background) or lets it go on.
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;

    // Once a frame, with the frame's real (unscaled) time: advances fades.
    virtual void Update(float unscaledDeltaSeconds) = 0;

    // True when nothing can be heard from this backend by construction (the null backend).
    virtual bool IsNull() const = 0;
};

// The backend the running program plays through. The program sets it when it has made its backend and clears
// it before destroying it; the game's sound service reads it. Null when nothing was set.
class AudioOutput {
public:
    static IAudioBackend* Current() { return current_; }
    static void Set(IAudioBackend* backend) { current_ = backend; }

private:
    static inline IAudioBackend* current_ = nullptr;
};

// A volume moving linearly from one value to another over a time.
class VolumeFade {
public:
    void Start(float from, float to, float seconds);
    void Cancel() { active_ = false; }
    bool Active() const { return active_; }
    // Advances by dt seconds and returns the volume now (the target once it is reached; then inactive).
    float Advance(float dt);
    float Target() const { return to_; }

private:
    float from_ = 0, to_ = 0, duration_ = 0, elapsed_ = 0;
    bool active_ = false;
};

// A volume in 0..1; `what` names the setting in the warning about a value that is not a number.
float SanitiseVolume(float volume, const char* what);

// The SDL_mixer backend when an audio device opens, else the null backend (with a logged warning). `headless`
// asks for the null backend outright.
std::unique_ptr<IAudioBackend> CreateAudioBackend(bool headless);

}  // namespace rh
