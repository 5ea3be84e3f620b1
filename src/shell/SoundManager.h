#pragma once
// Sound effects and music by sound-type name, with the player's sound, music and vibration switches.
// A scene-wide singleton made from the template "SoundManager", which also gives it its two sound tables.
//
// It plays through the program's audio backend (AudioOutput), which has an effects source and a music source.
// Each source is enabled only while its switch is on, and a disabled source plays nothing. Effects play once,
// several times in a row, or one drawn at random from a list. Background music always loops and is changed
// with a short dip of the volume; a single music clip can play over it, after which the background comes
// back. Music asked for while the music switch is off is remembered and starts when the player turns it on.
//
// The switches are saved in the settings store as ints (1 on, 0 off) under "sound", "music" and "vibration",
// written at every change. Nothing here vibrates; the vibration switch is kept for the features that do.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "framework/singleton/Singleton.h"
#include "shell/SoundData.h"

namespace rh {

class IAudioBackend;

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr SingletonAttribute kSingleton{"SoundManager", true};

    static constexpr const char* SOUND_KEY = "sound";
    static constexpr const char* MUSIC_KEY = "music";
    static constexpr const char* VIBRATION_KEY = "vibration";
    // A background change dips the music to this volume, switches the clip, and rises to the asked volume,
    // each half taking FADE_SECONDS.
    static constexpr float DIP_VOLUME = 0.1f;
    static constexpr float FADE_SECONDS = 0.3f;
    // The volume the background music comes back at after a single music clip when no background music was
    // ever asked for.
    static constexpr float RETURN_VOLUME = 0.3f;
    // The fade-out of the effects: after a pause it lowers the effects volume this much per second.
    static constexpr float EFFECTS_FADE_DELAY = 0.8f;
    static constexpr float EFFECTS_FADE_PER_SECOND = 0.35f;

    // Authored.
    SoundData musicData;
    SoundData effectSoundData;
    // Effect types that PlayOneShotEffect leaves alone (their features play them through pooled players).
    std::vector<std::string> soundUsePool;
    // Where the clip files are: the clip "x" is "<clipFolder>/x.wav". Empty: the clips are not named to the
    // backend here (a test names them itself).
    std::string clipFolder;
    void SetTables(SoundTables tables);

    // The switches, read from the settings store by Initialize.
    bool isSoundOn = false;
    bool isMusicOn = false;
    bool isVibrationOn = true;
    // Background music asked for while the music source was disabled; started when music is turned on.
    std::string pendingBackgroundMusic;
    bool isInitialized = false;

    // Start-up: reads the switches (defaults: the configuration record's isSoundOn and isMusicOn, and
    // vibration on), enables the sources accordingly, builds both tables and names their clips to the backend.
    void Initialize();

    // The switch properties: the setters write the field and the saved key at once.
    bool IsSoundOn() const { return isSoundOn; }
    void SetIsSoundOn(bool value);
    bool IsMusicOn() const { return isMusicOn; }
    void SetIsMusicOn(bool value);
    bool IsVibrationOn() const { return isVibrationOn; }
    void SetIsVibrationOn(bool value);

    // What the settings screen calls. Sound: stores the switch and enables or disables the effects source.
    void SetSoundOn(bool isOn);
    // Stores the switch and enables or disables the music source. Off stops the music; on starts the pending
    // background music (volume 1) when there is one, and plays the music source again.
    void SetMusicOn(bool isOn);
    void SetVibrationOn(bool isOn);

    SoundData& EffectSoundData() { return effectSoundData; }
    void SetEffectSoundData(SoundData data);

    bool IsSoundSourceEnabled() const { return soundSourceEnabled_; }
    bool IsMusicSourceEnabled() const { return musicSourceEnabled_; }

    // Effects. Each does nothing unless the effects source is enabled; a type missing from the effects table
    // is logged ("SoundCollection does not have <type>") and plays nothing.
    // Once, at volumeScale (also the effects volume). Needs the sound switch on.
    void PlayOneShot(const std::string& soundType, float volumeScale = 1.0f);
    // One of the types, drawn uniformly, at volume scale 1. An empty list plays nothing.
    void PlayOneShot(const std::vector<std::string>& soundTypes);
    // One of the types, drawn uniformly, at volumeScale. An empty list plays nothing.
    void PlayOneShot(float volumeScale, const std::vector<std::string>& soundTypes);
    // The clip itself, once, at volumeScale; nothing for no clip.
    void PlayOneShot(const AudioClip& sound, float volumeScale);
    // playCount times in a row, each after the previous one's length (game time). Needs the sound switch on.
    void PlayManyShot(const std::string& soundType, int playCount, float volumeScale);
    // Once, with the effects volume at volumeScale; nothing for a type in soundUsePool.
    void PlayOneShotEffect(const std::string& soundType, float volumeScale = 1.0f);
    // Timed sequences, started by the caller on this component (StartCoroutine): the delayed one-shot, and
    // the fade-out of the effects (after EFFECTS_FADE_DELAY it lowers the effects volume to 0; the next
    // PlayOneShot or PlayOneShotEffect sets the volume again).
    Coroutine IPlaySound(SoundInfor soundInfor);
    Coroutine IeSoundEffect();
    // Stops every effect sounding.
    void StopSound();

    // Music. Each needs the music source enabled, except that the name form of ChangeBackgroundMusic
    // remembers the name while it is disabled. A type missing from the music table is logged and ignored.
    // Changes the background music (dip, switch, rise to `volume`); it always loops, whatever isLoop says.
    void ChangeBackgroundMusic(const std::string& soundType, float volume, bool isLoop);
    void ChangeBackgroundMusic(const AudioClip& audio, float volume, bool isLoop);
    // Plays the music once over the background. When it has stopped, finishedAction runs, or without one the
    // background music that was on the source comes back (through a background change, at the volume last
    // asked for the background).
    void PlayMusic(const std::string& soundType, std::function<void()> finishedAction = {});
    void PlayMusic(const AudioClip& clip, std::function<void()> finishedAction = {});
    // Stops the music, its volume fades (not completing them) and every timed sequence of this manager.
    void StopMusic();

    // The backend played through: the program's, or a silent one (with a warning) when there is none.
    IAudioBackend& Backend();

private:
    void ApplySoundSource(bool enabled);
    void ApplyMusicSource(bool enabled);
    void NameClips(const SoundData& table);
    void StartBackgroundChange(const AudioClip& clip, float volume);
    Coroutine BackgroundChange(AudioClip clip, float volume);
    Coroutine SingleMusic(AudioClip previous, std::function<void()> finishedAction);
    Coroutine ManyShot(AudioClip clip, int playCount, float volumeScale);
    void PutOnMusicSource(const AudioClip& clip, bool loop);
    void FadeMusic(float target, std::function<void()> onComplete);
    // The key the music volume tweens are found by.
    const void* MusicTweenTarget() const { return &musicSourceEnabled_; }

    bool soundSourceEnabled_ = true;
    bool musicSourceEnabled_ = true;
    // The volume last asked for the background music.
    float backgroundVolume_ = RETURN_VOLUME;
    // A clip a background change put on the music source while it was disabled.
    AudioClip heldMusic_;
    bool heldMusicLoops_ = true;
    // The background the last single music clip interrupted.
    AudioClip singleMusicPrevious_;
};

}  // namespace rh
