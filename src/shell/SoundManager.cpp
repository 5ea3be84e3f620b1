/*
 * Plays effects and music by looking a type up in its table and handing the clip's name to the
 * audio backend. Sound and music each have two flags, the saved switch and the enabled state of
 * the source, which Initialize, SetSoundOn and SetMusicOn bring into line. Waiting work runs in
 * coroutines and music volume changes run in tweens, so a switch can change before a later step
 * takes effect. Freshly loaded tables have to be set before Initialize, which builds their lookups
 * and registers the clip files.
 */
#include "shell/SoundManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerStores.h"
#include "engine/tween/Tween.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {

namespace {

bool ReadSwitch(const char* key, bool defaultOn) {
    // Only a stored 1 reads as on; 0 and 2 alike read as off.
    return PlayerStores::Settings().GetInt(key, defaultOn ? 1 : 0) == 1;
}

void WriteSwitch(const char* key, bool on) {
    PlayerStores::Settings().SetInt(key, on ? 1 : 0);
}

}  // namespace

IAudioBackend& SoundManager::Backend() {
    if (IAudioBackend* audio = AudioOutput::Current()) return *audio;
    static NullAudio silent;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("SoundManager: the program has no audio output; sounds are silent");
    }
    return silent;
}

void SoundManager::SetTables(SoundTables tables) {
    musicData = std::move(tables.musicData);
    effectSoundData = std::move(tables.effectSoundData);
    soundUsePool = std::move(tables.soundUsePool);
    clipFolder = std::move(tables.clipFolder);
}

void SoundManager::Initialize() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    static const GameConfig defaults;
    if (!config) config = &defaults;
    isSoundOn = ReadSwitch(SOUND_KEY, config->isSoundOn);
    isMusicOn = ReadSwitch(MUSIC_KEY, config->isMusicOn);
    isVibrationOn = ReadSwitch(VIBRATION_KEY, true);
    // The Apply calls change the sources without saving, so start-up does not write the defaults
    // into the settings store.
    ApplySoundSource(isSoundOn);
    ApplyMusicSource(isMusicOn);
    musicData.Init();
    effectSoundData.Init();
    // NameClips walks the lookups, so both Init calls have to come first.
    NameClips(musicData);
    NameClips(effectSoundData);
    isInitialized = true;
}

void SoundManager::NameClips(const SoundData& table) {
    if (clipFolder.empty()) return;
    IAudioBackend& audio = Backend();
    for (const auto& [type, clip] : table.Sounds()) {
        if (clip.empty()) continue;
        audio.LoadClip(clip.name, (std::filesystem::path(clipFolder) / (clip.name + ".wav")).string());
    }
}

void SoundManager::SetIsSoundOn(bool value) {
    isSoundOn = value;
    WriteSwitch(SOUND_KEY, value);
}

void SoundManager::SetIsMusicOn(bool value) {
    isMusicOn = value;
    WriteSwitch(MUSIC_KEY, value);
}

void SoundManager::SetIsVibrationOn(bool value) {
    isVibrationOn = value;
    WriteSwitch(VIBRATION_KEY, value);
}

void SoundManager::ApplySoundSource(bool enabled) {
    // A source switched off falls silent.
    if (soundSourceEnabled_ && !enabled) Backend().StopEffects();
    soundSourceEnabled_ = enabled;
}

void SoundManager::ApplyMusicSource(bool enabled) {
    if (musicSourceEnabled_ && !enabled) Backend().StopMusic();
    musicSourceEnabled_ = enabled;
}

void SoundManager::PutOnMusicSource(const AudioClip& clip, bool loop) {
    if (musicSourceEnabled_) {
        heldMusic_ = AudioClip();
        Backend().PlayMusic(clip.name, loop);
    } else {
        // A disabled source takes the clip but does not play it; it plays once the source is on again.
        heldMusic_ = clip;
        heldMusicLoops_ = loop;
    }
}

void SoundManager::SetSoundOn(bool isOn) {
    SetIsSoundOn(isOn);
    ApplySoundSource(isOn);
}

void SoundManager::SetMusicOn(bool isOn) {
    SetIsMusicOn(isOn);
    // The source has to be enabled before the pending name is handed on, or ChangeBackgroundMusic
    // would only store it as pending again.
    ApplyMusicSource(isOn);
    if (!isOn) {
        Backend().StopMusic();
        return;
    }
    // Passes a copy, because ChangeBackgroundMusic clears pendingBackgroundMusic while its
    // parameter still refers to the argument. A name missing from the table stays pending.
    if (!pendingBackgroundMusic.empty()) ChangeBackgroundMusic(std::string(pendingBackgroundMusic), 1.0f, false);
    // The clip on the source (the old one until a change switches it) plays at once.
    if (!heldMusic_.empty()) {
        AudioClip held = std::exchange(heldMusic_, AudioClip());
        Backend().PlayMusic(held.name, heldMusicLoops_);
    } else {
        Backend().ResumeMusic();
    }
}

void SoundManager::SetVibrationOn(bool isOn) {
    SetIsVibrationOn(isOn);
}

void SoundManager::SetEffectSoundData(SoundData data) {
    // The lookup moves in with the list and Init is not run here, so the table must come with its
    // lookup built.
    effectSoundData = std::move(data);
}

// ---- effects ----

void SoundManager::PlayOneShot(const std::string& soundType, float volumeScale) {
    // Both flags count, since SetIsSoundOn changes the switch without touching the source.
    if (!soundSourceEnabled_ || !isSoundOn) return;
    AudioClip clip = effectSoundData.GetSound(soundType);
    if (clip.empty()) return;
    IAudioBackend& audio = Backend();
    audio.SetEffectsVolume(volumeScale);
    audio.PlayOneShot(clip.name, volumeScale);
}

void SoundManager::PlayOneShot(const std::vector<std::string>& soundTypes) {
    PlayOneShot(1.0f, soundTypes);
}

void SoundManager::PlayOneShot(float volumeScale, const std::vector<std::string>& soundTypes) {
    if (!soundSourceEnabled_ || soundTypes.empty()) return;
    // Relies on Range leaving out its upper bound: three types give index 0, 1 or 2. The empty
    // list has already returned.
    const std::string& soundType =
        soundTypes[static_cast<size_t>(Random::Range(0, static_cast<int>(soundTypes.size())))];
    AudioClip clip = effectSoundData.GetSound(soundType);
    if (clip.empty()) return;
    IAudioBackend& audio = Backend();
    audio.SetEffectsVolume(volumeScale);
    audio.PlayOneShot(clip.name, volumeScale);
}

void SoundManager::PlayOneShot(const AudioClip& sound, float volumeScale) {
    if (!soundSourceEnabled_ || sound.empty()) return;
    IAudioBackend& audio = Backend();
    audio.SetEffectsVolume(volumeScale);
    audio.PlayOneShot(sound.name, volumeScale);
}

void SoundManager::PlayManyShot(const std::string& soundType, int playCount, float volumeScale) {
    if (!soundSourceEnabled_ || !isSoundOn) return;
    AudioClip clip = effectSoundData.GetSound(soundType);
    if (clip.empty()) return;
    StartCoroutine(ManyShot(clip, playCount, volumeScale));
}

// Takes the clip by value, since the coroutine outlives the call that started it. A count of 0 or
// less plays nothing.
Coroutine SoundManager::ManyShot(AudioClip clip, int playCount, float volumeScale) {
    for (int i = 0; i < playCount; ++i) {
        // Checked at each turn: with a count of 4, a source that is off only at the third turn
        // loses that shot but still waits its length, and the fourth sounds.
        if (soundSourceEnabled_) Backend().PlayOneShot(clip.name, volumeScale);
        co_await WaitForSeconds{Backend().ClipLength(clip.name)};
    }
}

void SoundManager::PlayOneShotEffect(const std::string& soundType, float volumeScale) {
    if (!soundSourceEnabled_) return;
    AudioClip clip = effectSoundData.GetSound(soundType);
    if (clip.empty()) return;
    // Tested after the lookup, so a pooled type missing from the table is still logged.
    if (std::find(soundUsePool.begin(), soundUsePool.end(), soundType) != soundUsePool.end()) return;
    IAudioBackend& audio = Backend();
    audio.SetEffectsVolume(volumeScale);
    audio.PlayOneShot(clip.name, 1.0f);
}

Coroutine SoundManager::IPlaySound(SoundInfor soundInfor) {
    co_await WaitForSeconds{soundInfor.timedelay};
    // A disabled source plays nothing.
    if (soundSourceEnabled_ && !soundInfor.audioClip.empty()) Backend().PlayOneShot(soundInfor.audioClip.name, 1.0f);
}

Coroutine SoundManager::IeSoundEffect() {
    co_await WaitForSeconds{EFFECTS_FADE_DELAY};
    // The volume is read back every frame, so an effect that raises it midway makes the fade go on
    // from there. From 1.0 at 0.35 per second the fade takes about 2.9 seconds after the pause,
    // and it stands still while deltaTime is 0.
    while (Backend().EffectsVolume() > 0.0f) {
        IAudioBackend& audio = Backend();
        audio.SetEffectsVolume(audio.EffectsVolume() - EFFECTS_FADE_PER_SECOND * Time::deltaTime());
        co_await NextFrame{};
    }
}

void SoundManager::StopSound() {
    if (!soundSourceEnabled_) return;
    Backend().StopEffects();
}

// ---- music ----

void SoundManager::ChangeBackgroundMusic(const std::string& soundType, float volume, bool isLoop) {
    (void)isLoop;  // background music always loops
    if (!musicSourceEnabled_) {
        // Keeps just the latest name, which is not checked against the table until music is turned
        // on.
        pendingBackgroundMusic = soundType;
        return;
    }
    AudioClip clip = musicData.GetSound(soundType);
    if (clip.empty()) return;
    pendingBackgroundMusic.clear();
    StartBackgroundChange(clip, volume);
}

void SoundManager::ChangeBackgroundMusic(const AudioClip& audio, float volume, bool isLoop) {
    (void)isLoop;  // background music always loops
    if (!musicSourceEnabled_ || audio.empty()) return;
    StartBackgroundChange(audio, volume);
}

void SoundManager::StartBackgroundChange(const AudioClip& clip, float volume) {
    IAudioBackend& audio = Backend();
    const ClipState state = audio.GetClipState(clip.name);
    if (state != ClipState::Loaded) audio.PreloadClip(clip.name);  // also tries a failed load again
    backgroundVolume_ = volume;
    StartCoroutine(BackgroundChange(clip, volume));
}

Coroutine SoundManager::BackgroundChange(AudioClip clip, float volume) {
    // The backends read a clip at once; a backend that reads in the background is waited for.
    while (Backend().GetClipState(clip.name) == ClipState::Unloaded)
        co_await NextFrame{};
    if (Backend().GetClipState(clip.name) != ClipState::Loaded) {
        Log::Warningf("SoundManager: music {} cannot be played; the music stays as it is", clip.name);
        co_return;
    }
    // The clip switches when the first fade completes: for volume 1.0 the music goes to 0.1 in 0.3
    // seconds, changes clip, and rises for another 0.3. Clip and volume are captured by copy
    // because this coroutine has ended by then.
    FadeMusic(DIP_VOLUME, [this, clip, volume] {
        // Music may have been switched off during the dip; the clip is then held instead of
        // played.
        PutOnMusicSource(clip, true);
        FadeMusic(volume, {});
    });
}

void SoundManager::FadeMusic(float target, std::function<void()> onComplete) {
    // Real time: a music change finishes also while the game stands still at time scale 0.
    TweenHandle fade = Tween::To([this] { return Backend().MusicVolume(); },
                                 [this](float v) { Backend().SetMusicVolume(v); }, target, FADE_SECONDS)
                           .SetEase(Ease::Linear)
                           .SetUpdate(true)
                           .SetTarget(MusicTweenTarget())
                           .SetLink(LifeToken());
    if (onComplete) fade.OnComplete(std::move(onComplete));
}

void SoundManager::PlayMusic(const std::string& soundType, std::function<void()> finishedAction) {
    if (!musicSourceEnabled_) return;
    AudioClip clip = musicData.GetSound(soundType);
    if (clip.empty()) return;
    PlayMusic(clip, std::move(finishedAction));
}

void SoundManager::PlayMusic(const AudioClip& clip, std::function<void()> finishedAction) {
    if (!musicSourceEnabled_ || clip.empty()) return;
    IAudioBackend& audio = Backend();
    // The background to come back to. A single clip played over another one (which never loops) comes back
    // to the background that the first one interrupted, not to the first one.
    AudioClip previous =
        audio.MusicLoops() || singleMusicPrevious_.empty() ? AudioClip(audio.CurrentMusic()) : singleMusicPrevious_;
    // With A as the looping background, B stores A; C started during B finds a clip that does not
    // loop and keeps A, so A is what returns after C.
    singleMusicPrevious_ = previous;
    audio.PlayMusic(clip.name, false);
    // Started after the backend's PlayMusic, because SingleMusic waits only while music is
    // playing; in the other order it could finish at once.
    StartCoroutine(SingleMusic(std::move(previous), std::move(finishedAction)));
}

Coroutine SoundManager::SingleMusic(AudioClip previous, std::function<void()> finishedAction) {
    co_await WaitWhile{[this] { return Backend().IsMusicPlaying(); }};
    // A finishedAction replaces the return of the background, so it has to start the next music
    // itself if any is wanted.
    if (finishedAction) {
        finishedAction();
    } else {
        // The background that was on before comes back as loud as it was asked to be.
        ChangeBackgroundMusic(previous, backgroundVolume_, false);
    }
}

void SoundManager::StopMusic() {
    if (!musicSourceEnabled_) return;
    // Killed without completing, so a dip in progress does not put its new clip on the source.
    Tween::Kill(MusicTweenTarget(), false);
    Backend().StopMusic();
    // Ends SingleMusic before it can notice the silence and bring the background back; running
    // ManyShot repeats end too.
    StopAllCoroutines();
}

}  // namespace rh
