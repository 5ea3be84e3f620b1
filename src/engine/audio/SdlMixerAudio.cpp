/*
 * Plays sound through SDL_mixer, which mixes on its own once a sound is started; Update is needed
 * only to move a music volume fade. Create opens the device and the destructor undoes its steps in
 * reverse. Play calls find a registered clip, open or decode it on demand, start it, and then
 * bring the new sound in line with the stored volumes and pause flag. Those stored values are the
 * reference, and the mixer is set again from them when they change.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/core/Log.h"

namespace rh {
namespace {

// Maps a volume of 0 to 1 onto the mixer's integer scale, whose maximum is 128: 0.5 gives 64.
int MixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Create(const SdlMixerAudioOptions& options) {
    if (!options.driver.empty()) {
        // Override priority makes the option win over the SDL_AUDIODRIVER environment variable.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    }
    int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // Cleared before the result is checked, so the forced driver does not outlast this call
    // whether or not it succeeded.
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initResult != 0) {
        Log::Warningf("No sound: the audio system did not start ({})", SDL_GetError());
        return nullptr;
    }
    int frequency = options.frequency > 0 ? options.frequency : 44100;
    int chunk = options.chunkSize > 0 ? options.chunkSize : 1024;
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, chunk) != 0) {
        Log::Warningf("No sound: the audio device did not open ({})", Mix_GetError());
        // No object exists yet whose destructor would do this, so the subsystem is released by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // what is missing only limits the file types that load

    // The constructor is private, which rules out std::make_unique. Setting open_ at once makes
    // the destructor responsible for the device from here on.
    std::unique_ptr<SdlMixerAudio> a(new SdlMixerAudio());
    a->open_ = true;
    int channels = options.effectChannels > 0 ? options.effectChannels : 16;
    // Sized by the number of channels the mixer really allocated, which is what channel numbers
    // are checked against later.
    a->channelScale_.assign(static_cast<std::size_t>(Mix_AllocateChannels(channels)), 1.0f);
    int outChannels = 2;
    Uint16 format = MIX_DEFAULT_FORMAT;
    // The device may have opened with another format than the one asked for, and ClipLength needs
    // the real one. 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame; if the query fails, the
    // member defaults stay.
    if (Mix_QuerySpec(&frequency, &format, &outChannels) != 0) {
        a->frequency_ = frequency;
        a->bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * outChannels;
    }
    a->ApplyMusicVolume();
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Infof("Sound on ({} audio, {} Hz)", driver ? driver : "?", a->frequency_);
    return a;
}

SdlMixerAudio::~SdlMixerAudio() {
    if (!open_) return;
    // Playback stops first, and the clips are freed while the mixer is still open, since their
    // chunks and streams belong to it.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, clip] : clips_)
        Free(clip);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::Free(Clip& clip) {
    if (clip.music) {
        Mix_FreeMusic(clip.music);  // halts it first when it is the music playing
        clip.music = nullptr;
    }
    if (clip.chunk) {
        Mix_FreeChunk(clip.chunk);  // halts the channels playing it first
        clip.chunk = nullptr;
    }
}

void SdlMixerAudio::LoadClip(const std::string& name, const std::string& path) {
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        // Registering the same path again changes nothing: loaded data stays, and so does a Failed
        // state.
        if (it->second.path == path) return;
        if (name == music_) musicStarted_ = false;
        // The handles must be freed before the entry is overwritten, or they would be lost. The
        // fresh entry also clears the Failed state and the warned flag, so the new file gets its
        // own try.
        Free(it->second);
        it->second = Clip{};
    }
    clips_[name].path = path;
    unknownWarned_.erase(name);
}

ClipState SdlMixerAudio::GetClipState(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? ClipState::Unknown : it->second.state;
}

SdlMixerAudio::Clip* SdlMixerAudio::Find(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return &it->second;
    if (unknownWarned_.insert(name).second) Log::Warningf("No audio clip named {}; it stays silent", name);
    return nullptr;
}

void SdlMixerAudio::Failed(const std::string& name, Clip& clip, const char* error) {
    clip.state = ClipState::Failed;
    if (!clip.warned) {
        clip.warned = true;
        Log::Warningf("Audio clip {} not loaded from {} ({}); it stays silent", name, clip.path, error);
    }
}

// The stream and the decoded chunk are separate handles, and a clip used both as music and as an
// effect holds both.
bool SdlMixerAudio::OpenStream(const std::string& name, Clip& clip) {
    if (clip.music) return true;
    clip.music = Mix_LoadMUS(clip.path.c_str());
    if (!clip.music) {
        Failed(name, clip, Mix_GetError());
        return false;
    }
    clip.state = ClipState::Loaded;
    return true;
}

bool SdlMixerAudio::Decode(const std::string& name, Clip& clip) {
    if (clip.chunk) return true;
    clip.chunk = Mix_LoadWAV(clip.path.c_str());
    if (!clip.chunk) {
        Failed(name, clip, Mix_GetError());
        return false;
    }
    clip.state = ClipState::Loaded;
    return true;
}

bool SdlMixerAudio::PreloadClip(const std::string& name) {
    Clip* clip = Find(name);
    return clip && OpenStream(name, *clip);
}

float SdlMixerAudio::ClipLength(const std::string& name) {
    Clip* clip = Find(name);
    if (!clip || clip->state == ClipState::Failed) return 0.0f;
    if (clip->chunk) {
        // The chunk was converted to the device's format when loaded, so bytes divided by bytes
        // per second give its length: 176400 / (44100 * 4) is 1 second.
        return static_cast<float>(clip->chunk->alen) / static_cast<float>(frequency_ * bytesPerFrame_);
    }
    if (!OpenStream(name, *clip)) return 0.0f;
    double d = Mix_MusicDuration(clip->music);
    // The mixer reports an unknown duration as a negative number, which becomes 0 here.
    return d > 0 ? static_cast<float>(d) : 0.0f;
}

void SdlMixerAudio::PlayOneShot(const std::string& name, float volumeScale) {
    float scale = SanitiseVolume(volumeScale, "One-shot volume scale");
    Clip* clip = Find(name);
    if (!clip || clip->state == ClipState::Failed || !Decode(name, *clip)) return;
    // Channel -1 asks for the first free one, and 0 means no repeats.
    int channel = Mix_PlayChannel(-1, clip->chunk, 0);
    if (channel < 0) {
        Log::Debugf("One-shot {} dropped: {}", name, Mix_GetError());
        return;
    }
    // Kept so that ApplyEffectsVolume can work out this channel's volume again when the effects
    // volume changes.
    if (channel < static_cast<int>(channelScale_.size())) channelScale_[channel] = scale;
    Mix_Volume(channel, MixVolume(effectsVolume_ * scale));
    // SetPaused reached only the sounds playing at that time, so one started during a pause must
    // be paused here.
    if (paused_) Mix_Pause(channel);
}

void SdlMixerAudio::StopEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudio::ApplyEffectsVolume() {
    for (int ch = 0; ch < static_cast<int>(channelScale_.size()); ++ch) {
        // Idle channels are skipped because PlayOneShot sets the volume at each start. A sound
        // started at scale 0.5 goes to 0.25, or 32 for the mixer, when the effects volume becomes
        // 0.5.
        if (Mix_Playing(ch)) Mix_Volume(ch, MixVolume(effectsVolume_ * channelScale_[ch]));
    }
}

void SdlMixerAudio::SetEffectsVolume(float volume) {
    effectsVolume_ = SanitiseVolume(volume, "Effects volume");
    ApplyEffectsVolume();
}

void SdlMixerAudio::PlayMusic(const std::string& name, bool loop) {
    music_ = name;
    musicLoops_ = loop;
    musicStarted_ = false;
    Clip* clip = Find(name);
    if (!clip || clip->state == ClipState::Failed || !OpenStream(name, *clip)) {
        // The earlier track may still be playing; halting it keeps the sound in step with music_,
        // which already names the new clip.
        Mix_HaltMusic();
        return;
    }
    ApplyMusicVolume();
    if (Mix_PlayMusic(clip->music, loop ? -1 : 0) != 0) {
        Log::Warningf("Music {} not started: {}", name, Mix_GetError());
        return;
    }
    musicStarted_ = true;
    if (paused_) Mix_PauseMusic();
}

void SdlMixerAudio::ResumeMusic() {
    if (music_.empty()) return;
    // Starts the track from its beginning. The copy keeps the argument apart from music_, which
    // PlayMusic assigns.
    PlayMusic(std::string(music_), musicLoops_);
}

void SdlMixerAudio::StopMusic() {
    fade_.Cancel();
    Mix_HaltMusic();
    musicStarted_ = false;
}

bool SdlMixerAudio::IsMusicPlaying() const {
    // The mixer counts paused music as playing, so this stays true during a pause and turns false
    // once a track that does not loop has ended.
    return musicStarted_ && Mix_PlayingMusic() != 0;
}

void SdlMixerAudio::ApplyMusicVolume() {
    Mix_VolumeMusic(MixVolume(musicVolume_));
}

void SdlMixerAudio::SetMusicVolume(float volume) {
    // Without this, the next Update would overwrite the new volume with the fade's.
    fade_.Cancel();
    musicVolume_ = SanitiseVolume(volume, "Music volume");
    ApplyMusicVolume();
}

void SdlMixerAudio::FadeMusic(float targetVolume, float seconds) {
    float target = SanitiseVolume(targetVolume, "Music fade target");
    // The negated test also catches NaN. Such durations set the target at once, which ends a
    // running fade as well.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        SetMusicVolume(target);
        return;
    }
    fade_.Start(musicVolume_, target, seconds);
}

void SdlMixerAudio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void SdlMixerAudio::Update(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (fade_.Active()) {
        musicVolume_ = fade_.Advance(dt);
        ApplyMusicVolume();
    }
}

}  // namespace rh
