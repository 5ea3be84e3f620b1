// Sound in the running game: start-up readies the sound manager with the shipped tables, effects and music
// reach the program's backend, and the player's switches survive a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/NullAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"
#include "shell/SoundTypeCollection.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

TEST(SoundFlowTest, TheGameStartsWithSoundAndMusicAndKeepsThePlayersSwitchesAcrossARestart) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    auto* audio = dynamic_cast<NullAudio*>(&driver.program().audio());
    ASSERT_NE(audio, nullptr);
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->isInitialized);
    // The remote-configuration defaults turn both on for a new player.
    EXPECT_TRUE(sound->IsSoundOn());
    EXPECT_TRUE(sound->IsMusicOn());
    EXPECT_TRUE(sound->IsVibrationOn());

    LogCapture log;
    sound->PlayOneShot(std::string(SoundTypeCollection::WAGON_BUY));
    EXPECT_EQ(audio->OneShotCount("sfx_wagon_buy"), 1);
    sound->ChangeBackgroundMusic(std::string(SoundTypeCollection::BGM_BOSS), 1.0f, false);
    driver.AdvanceSeconds(1.0);
    EXPECT_EQ(audio->CurrentMusic(), "bgm_boss");
    EXPECT_TRUE(audio->IsMusicPlaying());
    // Nothing went wrong with the sounds (other services may warn about their own settings meanwhile).
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Sound"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "music"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);

    sound->SetMusicOn(false);
    sound->SetVibrationOn(false);
    EXPECT_FALSE(audio->IsMusicPlaying());
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
    sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsSoundOn());
    EXPECT_FALSE(sound->IsMusicOn());
    EXPECT_FALSE(sound->IsVibrationOn());
    EXPECT_FALSE(sound->IsMusicSourceEnabled());
}

// The shipped tables name every sound type the game uses, every clip is a listed asset, and every clip file
// is a small sound that the mixer can read.
TEST(SoundFlowTest, EveryShippedSoundTypeHasASmallReadableClip) {
    const std::string content = RAVELHORN_DEFAULT_CONTENT_DIR;
    LogCapture log;
    SoundTables tables = LoadSoundTables(content + "/sounds/SoundData.json");
    tables.musicData.Init();
    tables.effectSoundData.Init();
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    for (std::string_view type : SoundTypeCollection::musicTypes)
        EXPECT_TRUE(tables.musicData.HasSound(std::string(type))) << type;
    for (std::string_view type : SoundTypeCollection::soundTypes)
        EXPECT_TRUE(tables.effectSoundData.HasSound(std::string(type))) << type;
    for (const std::string& pooled : tables.soundUsePool)
        EXPECT_TRUE(tables.effectSoundData.HasSound(pooled)) << pooled;

    std::set<std::string> listed;
    std::ifstream in(content + "/assets.json");
    auto assets = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(assets.is_discarded());
    for (const auto& name : assets["soundClips"])
        listed.insert(name.get<std::string>());

    SdlMixerAudioOptions options;
    options.driver = "dummy";
    auto mixer = SdlMixerAudio::Create(options);
    ASSERT_NE(mixer, nullptr);
    for (const SoundData* table : {&tables.musicData, &tables.effectSoundData}) {
        for (const auto& [type, clip] : table->Sounds()) {
            SCOPED_TRACE(type);
            EXPECT_TRUE(listed.count(clip.name)) << clip.name;
            const std::filesystem::path file = std::filesystem::path(tables.clipFolder) / (clip.name + ".wav");
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            EXPECT_LT(std::filesystem::file_size(file), 20000u) << file;
            mixer->LoadClip(clip.name, file.string());
            EXPECT_GT(mixer->ClipLength(clip.name), 0.05f);
        }
    }
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace rh
