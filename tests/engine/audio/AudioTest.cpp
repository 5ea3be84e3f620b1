/*
 * Exercises volume fades, the null backend that records what it is asked to play, and the SDL
 * mixer backend. Time moves only by the steps the tests pass to Advance or Update, so the expected
 * volumes and positions can be worked out by hand. The mixer tests write short WAV files into a
 * directory of their own and mix with the dummy driver, so they need no sound card. Log captures
 * check that a bad clip is reported once while later calls simply stay silent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/NullAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Log.h"

namespace rh {
namespace {

namespace fs = std::filesystem;

TEST(VolumeFadeTest, MovesLinearlyAndEndsOnTheTarget) {
    VolumeFade f;
    f.Start(1.0f, 0.1f, 0.3f);
    EXPECT_TRUE(f.Active());
    // The fade covers 0.9 in 0.3 s, so each 0.1 s takes off 0.3: 1.0, 0.7, 0.4.
    EXPECT_NEAR(f.Advance(0.1f), 0.7f, 1e-5f);
    EXPECT_NEAR(f.Advance(0.1f), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(f.Advance(0.5f), 0.1f);  // overshooting time lands on the target
    EXPECT_FALSE(f.Active());
}

TEST(NullAudioTest, RecordsOneShotsWithTheirVolumeAndTime) {
    NullAudio audio;
    audio.SetEffectsVolume(0.5f);
    audio.PlayOneShot("merge", 0.8f);
    audio.Update(0.25f);
    audio.PlayOneShot("merge");
    audio.PlayOneShot("buy", 3.0f);  // scales above 1 are clamped

    ASSERT_EQ(audio.Events().size(), 3u);
    const AudioEvent& first = audio.Events()[0];
    EXPECT_EQ(first.kind, AudioEventKind::OneShot);
    EXPECT_FLOAT_EQ(first.volumeScale, 0.8f);
    // The recorded volume is the effects volume times the clamped scale: 0.5 * 0.8 = 0.4 here, and
    // 0.5 * 1 = 0.5 for "buy", which asked for 3.
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    // Event times are the sum of the updates so far: none before the first shot, 0.25 s before the
    // second.
    EXPECT_DOUBLE_EQ(first.time, 0.0);
    EXPECT_DOUBLE_EQ(audio.Events()[1].time, 0.25);
    EXPECT_FLOAT_EQ(audio.Events()[2].volume, 0.5f);
    EXPECT_EQ(audio.OneShotCount("merge"), 2);
    // Nothing registered this clip; the null backend takes the name as it comes, unlike one marked
    // by SetClipMissing.
    EXPECT_EQ(audio.GetClipState("merge"), ClipState::Loaded);
}

TEST(NullAudioTest, MusicThatDoesNotLoopEndsAfterItsLengthAndLoopingMusicGoesOn) {
    NullAudio audio;
    audio.SetClipLength("jingle", 0.5f);
    audio.SetClipLength("theme", 2.0f);
    EXPECT_FLOAT_EQ(audio.ClipLength("jingle"), 0.5f);

    audio.PlayMusic("jingle", false);
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.Update(0.3f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    // Brings the total to 0.6 s, past the 0.5 s length of the clip.
    audio.Update(0.3f);
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "jingle");  // the clip stays on the source

    audio.PlayMusic("theme", true);
    for (int i = 0; i < 50; ++i)
        audio.Update(0.1f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    // Fifty updates of 0.1 s make 5 s, which is two full rounds of the 2 s clip and 1 s into the
    // third.
    EXPECT_NEAR(audio.MusicPosition(), 1.0, 1e-3);

    audio.SetPaused(true);
    audio.Update(0.5f);
    EXPECT_NEAR(audio.MusicPosition(), 1.0, 1e-3);  // held while paused
    audio.SetPaused(false);

    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.ResumeMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_TRUE(audio.MusicLoops());
    // Resuming after a stop is recorded as a second start, while the pause above adds no stop to
    // the count below.
    EXPECT_EQ(audio.Count(AudioEventKind::MusicStart, "theme"), 2);
    EXPECT_EQ(audio.Count(AudioEventKind::MusicStop, "theme"), 1);
}

TEST(NullAudioTest, FadesRunOnUpdateAndAreEndedBySettingTheVolumeOrStopping) {
    NullAudio audio;
    audio.PlayMusic("theme");
    audio.FadeMusic(0.1f, 0.3f);
    audio.Update(0.15f);
    // Half of the fade time has passed, so half of the 0.9 drop: 1.0 - 0.45 = 0.55.
    EXPECT_NEAR(audio.MusicVolume(), 0.55f, 1e-5f);
    audio.FadeMusic(1.0f, 0.3f);  // replaces the running fade from where it got to
    audio.Update(0.15f);
    // The new fade starts at 0.55 and is half done: 0.55 + 0.45 / 2 = 0.775.
    EXPECT_NEAR(audio.MusicVolume(), 0.775f, 1e-5f);
    audio.Update(0.2f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);
    EXPECT_FALSE(audio.IsMusicFading());

    audio.FadeMusic(0.0f, 1.0f);
    // Setting the volume must cancel the fade; otherwise the next half second would pull it
    // towards zero.
    audio.SetMusicVolume(0.6f);
    audio.Update(0.5f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.6f);

    audio.FadeMusic(0.0f, 1.0f);
    // Stopping drops the fade and keeps the volume it had reached, still 0.6 because no update
    // came in between.
    audio.StopMusic();
    audio.Update(0.5f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.6f);

    audio.FadeMusic(0.2f, 0.0f);  // no time: at once
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.2f);
}

TEST(NullAudioTest, BadVolumesFallBackAndAMissingClipWarnsOnceAndStaysSilent) {
    NullAudio audio;
    LogCapture log;
    // Ordering comparisons with NaN are false, so a plain range clamp could let it through. It has
    // to end as silence.
    audio.SetEffectsVolume(NAN);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Effects volume is not a number"));
    audio.SetMusicVolume(-2.0f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);

    audio.SetClipMissing("boom");
    audio.PlayOneShot("boom");
    audio.PlayOneShot("boom");
    EXPECT_FALSE(audio.PreloadClip("boom"));
    EXPECT_EQ(audio.OneShotCount("boom"), 0);
    EXPECT_EQ(audio.GetClipState("boom"), ClipState::Failed);
    // Two plays and a preload hit the missing clip, yet only one warning is allowed, so a sound
    // triggered over and over cannot flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Audio clip boom is missing"), 1);
}

// A mono 16-bit WAV file of a quiet tone.
void WriteWav(const fs::path& path, float seconds, int rate = 22050) {
    // The fraction is cut off: 0.25 s at 22050 Hz gives 5512 samples, not 5512.5. The length
    // checks therefore need a tolerance.
    auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the bytes as they lie in memory. WAV stores numbers low byte first, so
    // this expects a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first eight bytes, so the 44-byte header counts as 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, for one channel of two bytes per sample; the block size and the bits per
    // sample follow and must agree with it.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
}

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test runs at the same time from deleting each other's
        // files.
        dir_ = fs::temp_directory_path() / ("rh-audio-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        SdlMixerAudioOptions options;
        options.driver = "dummy";  // mixes into nothing, on any machine
        audio_ = SdlMixerAudio::Create(options);
        // A fatal failure here skips the test body, so the tests may use audio_ without checking
        // it.
        ASSERT_NE(audio_, nullptr);
    }
    void TearDown() override {
        // The backend goes before the files its clips came from. The error code overload then
        // keeps a failed cleanup from throwing.
        audio_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    std::unique_ptr<SdlMixerAudio> audio_;
};

TEST_F(SdlMixerAudioTest, ClipsLoadOnDemandAndPlayOnBothSources) {
    WriteWav(dir_ / "tone.wav", 0.25f);
    audio_->LoadClip("tone", (dir_ / "tone.wav").string());
    // LoadClip only ties the name to a path; asking for the length is what brings the clip to
    // Loaded.
    EXPECT_EQ(audio_->GetClipState("tone"), ClipState::Unloaded);
    EXPECT_NEAR(audio_->ClipLength("tone"), 0.25f, 0.01f);
    EXPECT_EQ(audio_->GetClipState("tone"), ClipState::Loaded);

    LogCapture log;
    audio_->PlayOneShot("tone", 0.5f);
    EXPECT_NEAR(audio_->ClipLength("tone"), 0.25f, 0.01f);  // now from the decoded clip
    audio_->SetEffectsVolume(0.3f);
    audio_->PlayMusic("tone", true);
    EXPECT_TRUE(audio_->IsMusicPlaying());
    audio_->FadeMusic(0.2f, 0.1f);
    // Twice the fade time, so the volume must sit exactly on the target.
    audio_->Update(0.2f);
    EXPECT_FLOAT_EQ(audio_->MusicVolume(), 0.2f);
    audio_->SetPaused(true);
    EXPECT_TRUE(audio_->IsMusicPlaying());  // held, not ended
    audio_->SetPaused(false);
    audio_->StopMusic();
    EXPECT_FALSE(audio_->IsMusicPlaying());
    EXPECT_EQ(audio_->CurrentMusic(), "tone");
    audio_->StopEffects();
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

TEST_F(SdlMixerAudioTest, MissingFilesAndUnknownNamesWarnOnceAndStaySilent) {
    LogCapture log;
    audio_->LoadClip("gone", (dir_ / "gone.wav").string());
    audio_->PlayOneShot("gone");
    audio_->PlayOneShot("gone");
    audio_->PlayMusic("gone");
    EXPECT_FALSE(audio_->IsMusicPlaying());
    EXPECT_FLOAT_EQ(audio_->ClipLength("gone"), 0.0f);
    EXPECT_EQ(audio_->GetClipState("gone"), ClipState::Failed);
    // Two one-shots, a music start and a length query all meet the same failed clip; the single
    // warning is shared by effects and music.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Audio clip gone not loaded"), 1);

    audio_->PlayOneShot("never-named");
    audio_->PlayMusic("never-named");
    EXPECT_EQ(log.Count(LogLevel::Warning, "No audio clip named never-named"), 1);
    // Unknown means the name was never given to LoadClip; Failed means it has a path that could
    // not be loaded.
    EXPECT_EQ(audio_->GetClipState("never-named"), ClipState::Unknown);

    // The file turns up: an explicit preload tries again.
    WriteWav(dir_ / "gone.wav", 0.1f);
    EXPECT_TRUE(audio_->PreloadClip("gone"));
    EXPECT_EQ(audio_->GetClipState("gone"), ClipState::Loaded);
}

TEST(AudioBackendTest, NoAudioDeviceMeansTheNullBackend) {
    LogCapture log;
    SdlMixerAudioOptions options;
    options.driver = "no-such-driver";
    // Failure comes back as a null pointer with a warning, so the caller can choose another
    // backend.
    EXPECT_EQ(SdlMixerAudio::Create(options), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound"));
    EXPECT_TRUE(CreateAudioBackend(true)->IsNull());
}

}  // namespace
}  // namespace rh
