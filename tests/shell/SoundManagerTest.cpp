// The sound manager on the recording backend: the saved switches and their defaults, what each effect call
// needs before it plays, the background change with its dip, pending music, single music clips, and the
// timed sequences.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/NullAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerStores.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MusicPlayer.h"
#include "shell/SoundFxPlayer.h"
#include "shell/SoundManager.h"

namespace rh {
namespace {

// One frame in seconds: a wait of 0.4 s takes 20 frames, and the timing tolerances below are given
// in multiples of it.
constexpr float DT = 0.02f;

// Keeps the rows in order and keeps repeated types, which the duplicate test needs. The lookup is
// not built here; that takes Init, or Initialize on the manager.
SoundData Table(std::vector<std::pair<std::string, std::string>> rows) {
    SoundData data;
    for (auto& [type, clip] : rows)
        data.soundInfos.push_back({type, AudioClip(clip)});
    return data;
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // A fixed seed makes the random picks the same on each run.
        Random::InitState(7);
        PlayerStores::Open({});
        engine = std::make_unique<Engine>();
        AudioOutput::Set(&audio);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        config = std::make_shared<GameConfig>();
        // The configuration object is shared with the GameManager, so a test can still change
        // these defaults through config, as long as it does so before Make.
        config->isSoundOn = true;
        config->isMusicOn = true;
        gm->datas = {config};
        gm->InitData();
        // The lengths decide when a music clip ends and how far apart repeated shots are. The
        // backgrounds are long enough to outlast a change, the jingle short enough to end within a
        // test.
        audio.SetClipLength("clip_bg_a", 10.0f);
        audio.SetClipLength("clip_bg_b", 10.0f);
        audio.SetClipLength("clip_jingle", 0.5f);
        audio.SetClipLength("clip_hit1", 0.4f);
    }
    void TearDown() override {
        // The engine is taken down while the audio output and the stores are still in place, so
        // that components can use them to the end.
        engine.reset();
        AudioOutput::Set(nullptr);
        PlayerStores::Close();
        Time::Reset();
    }

    // The tables are filled between AddComponent and Initialize, because Initialize prepares them
    // for lookup. The second "click" row is there to be ignored. A test that calls this more than
    // once destroys the previous manager first.
    SoundManager& Make() {
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->musicData = Table({{"bgm_a", "clip_bg_a"}, {"bgm_b", "clip_bg_b"}, {"jingle", "clip_jingle"}});
        sound->effectSoundData = Table({{"click", "clip_click"},
                                        {"hit1", "clip_hit1"},
                                        {"hit2", "clip_hit2"},
                                        {"pooled", "clip_pooled"},
                                        {"click", "clip_second_click"}});
        sound->soundUsePool = {"pooled"};
        sound->Initialize();
        return *sound;
    }

    // Two clocks have to move: the engine step runs the timed sequences, and the audio update runs
    // fades and clip ends. The backend gets the unscaled dt, so it goes on at time scale 0.
    void Frames(int n, float dt = DT) {
        for (int i = 0; i < n; ++i) {
            engine->Step(dt);
            audio.Update(dt);
        }
    }
    // Rounds to the nearest whole frame, so that a division that comes out just under a whole
    // number does not lose one: 0.7 s are 35 frames.
    void Seconds(double s, float dt = DT) { Frames(static_cast<int>(s / dt + 0.5), dt); }

    int OneShots() const { return audio.Count(AudioEventKind::OneShot, "clip_click"); }
    // The pointers lead into the backend's own list, so they are to be read before it records more
    // or is cleared.
    std::vector<const AudioEvent*> Events(AudioEventKind kind) const {
        std::vector<const AudioEvent*> out;
        for (const AudioEvent& e : audio.Events())
            if (e.kind == kind) out.push_back(&e);
        return out;
    }

    NullAudio audio;
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;
    std::shared_ptr<GameConfig> config;
    // Null until Make has run, and replaced by each further call.
    SoundManager* sound = nullptr;
};

// A saved key wins over the configuration, and a saved 2 means off even with the configuration on.
// Vibration has no configuration entry; without a key it is on.
TEST_F(SoundManagerTest, SwitchesComeFromTheSettingsStoreWithTheConfigurationAsDefault) {
    struct Case {
        const char* name;
        bool configSound, configMusic;
        int savedSound, savedMusic, savedVibration;  // -1: no key
        bool sound, music, vibration;
    };
    const Case cases[] = {
        {"first start, configuration on", true, true, -1, -1, -1, true, true, true},
        {"first start, configuration off", false, false, -1, -1, -1, false, false, true},
        {"saved keys win over the configuration", true, false, 0, 1, 0, false, true, false},
        {"only 1 means on", true, true, 2, 1, 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys left by the previous row would otherwise count as saved choices in this one.
        PlayerStores::Settings().DeleteAll();
        config->isSoundOn = c.configSound;
        config->isMusicOn = c.configMusic;
        if (c.savedSound >= 0) PlayerStores::Settings().SetInt("sound", c.savedSound);
        if (c.savedMusic >= 0) PlayerStores::Settings().SetInt("music", c.savedMusic);
        if (c.savedVibration >= 0) PlayerStores::Settings().SetInt("vibration", c.savedVibration);
        SoundManager& s = Make();
        EXPECT_EQ(s.IsSoundOn(), c.sound);
        EXPECT_EQ(s.IsMusicOn(), c.music);
        EXPECT_EQ(s.IsVibrationOn(), c.vibration);
        EXPECT_EQ(s.IsSoundSourceEnabled(), c.sound);
        EXPECT_EQ(s.IsMusicSourceEnabled(), c.music);
        // The manager has to be gone before the next row makes another.
        DestroyImmediate(s.gameObject());
    }
}

TEST_F(SoundManagerTest, EverySwitchIsWrittenAtOnceAndSwitchesItsSource) {
    SoundManager& s = Make();
    KeyValueStore& settings = PlayerStores::Settings();
    s.SetSoundOn(false);
    s.SetMusicOn(false);
    s.SetVibrationOn(false);
    // The fallback of -1 tells a written 0 from a key that was not written at all.
    EXPECT_EQ(settings.GetInt("sound", -1), 0);
    EXPECT_EQ(settings.GetInt("music", -1), 0);
    EXPECT_EQ(settings.GetInt("vibration", -1), 0);
    EXPECT_FALSE(s.IsSoundSourceEnabled());
    EXPECT_FALSE(s.IsMusicSourceEnabled());

    s.SetIsVibrationOn(true);  // the property alone writes too
    EXPECT_EQ(settings.GetInt("vibration", -1), 1);
    s.SetSoundOn(true);
    EXPECT_EQ(settings.GetInt("sound", -1), 1);
    EXPECT_TRUE(s.IsSoundSourceEnabled());
}

// Two conditions are kept apart here: the saved sound switch and the enabled state of the audio
// source. All the effect calls need the source, while some of them also check the switch.
TEST_F(SoundManagerTest, EffectsPlayOnlyThroughAnEnabledSourceAndWithTheSoundSwitchWhereAsked) {
    SoundManager& s = Make();
    s.PlayOneShot("click", 0.5f);
    ASSERT_EQ(OneShots(), 1);
    // The source takes the scale as its volume, and the one-shot is scaled again.
    EXPECT_FLOAT_EQ(audio.Events().back().volumeScale, 0.5f);
    EXPECT_FLOAT_EQ(audio.Events().back().volume, 0.25f);
    s.PlayOneShotEffect("click", 0.5f);
    // PlayOneShotEffect puts the scale on the source alone, so 0.5 is heard as 0.5 * 1.0 = 0.5,
    // where PlayOneShot gives 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(audio.Events().back().volumeScale, 1.0f);
    EXPECT_FLOAT_EQ(audio.Events().back().volume, 0.5f);
    s.PlayOneShotEffect("pooled");  // left to its pooled players
    EXPECT_EQ(audio.OneShotCount("clip_pooled"), 0);
    // The pool list holds back PlayOneShotEffect only; a plain PlayOneShot of the same type is
    // heard.
    s.PlayOneShot("pooled");
    EXPECT_EQ(audio.OneShotCount("clip_pooled"), 1);

    // The switch alone (source still enabled) stops only the calls that check it.
    s.SetIsSoundOn(false);
    audio.ClearEvents();
    s.PlayOneShot("click");
    s.PlayManyShot("click", 2, 1.0f);
    EXPECT_EQ(OneShots(), 0);
    // The list form and PlayOneShotEffect look at the source and not at the switch, so these two
    // calls give the two shots counted below.
    s.PlayOneShot(std::vector<std::string>{"click"});
    s.PlayOneShotEffect("click");
    EXPECT_EQ(OneShots(), 2);

    // Sound off disables the source: nothing plays at all.
    s.SetSoundOn(false);
    audio.ClearEvents();
    s.PlayOneShot("click");
    s.PlayOneShot(std::vector<std::string>{"click"});
    s.PlayOneShot(1.0f, std::vector<std::string>{"click"});
    s.PlayOneShot(AudioClip("clip_click"), 1.0f);
    s.PlayOneShotEffect("click");
    s.PlayManyShot("click", 3, 1.0f);
    // The delay of 0.1 s ends well within the half second below, so a sequence that skipped the
    // source check would be heard.
    s.StartCoroutine(s.IPlaySound({0.1f, AudioClip("clip_click")}));
    Seconds(0.5);
    EXPECT_EQ(audio.Count(AudioEventKind::OneShot, "clip_click"), 0);
}

TEST_F(SoundManagerTest, MissingTypesAreLoggedAndPlayNothing) {
    SoundManager& s = Make();
    LogCapture log;
    s.PlayOneShot("nope");
    s.PlayOneShot(std::vector<std::string>{"nope"});
    // Asking for three shots of an unknown type gives one warning, not three; that is how the six
    // calls add up to six warnings.
    s.PlayManyShot("nope", 3, 1.0f);
    s.PlayOneShotEffect("nope");
    s.ChangeBackgroundMusic("nope", 1.0f, true);
    s.PlayMusic("nope");
    s.PlayOneShot(std::vector<std::string>{});  // an empty list: nothing, not even a warning
    Seconds(1.0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "SoundCollection does not have nope"), 6);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    EXPECT_TRUE(audio.Events().empty());
}

TEST_F(SoundManagerTest, TablesKeepTheFirstEntryOfATypeAndAnEmptyListChangesNothing) {
    SoundData data = Table({{"click", "first"}, {"click", "second"}, {"other", "x"}});
    data.Init();
    EXPECT_EQ(data.GetSound("click").name, "first");
    // GetSound answers from the lookup that Init built, not from soundInfos, so clearing the list
    // takes nothing away until a later Init has entries to build from.
    data.soundInfos.clear();
    data.Init();  // nothing to build from: the lookup stays
    EXPECT_EQ(data.GetSound("other").name, "x");

    SoundManager& s = Make();
    s.PlayOneShot("click");
    EXPECT_EQ(audio.OneShotCount("clip_click"), 1);
    EXPECT_EQ(audio.OneShotCount("clip_second_click"), 0);
}

TEST_F(SoundManagerTest, ARandomPickDrawsEveryListedTypeAndNothingElse) {
    SoundManager& s = Make();
    const std::vector<std::string> hits{"hit1", "hit2"};
    // With even odds each clip gets about 100 of the 200 picks, with a spread of about 7. The
    // bound of 60 therefore fails for a lopsided or missing pick and not for ordinary chance.
    for (int i = 0; i < 200; ++i)
        s.PlayOneShot(0.8f, hits);
    const int a = audio.OneShotCount("clip_hit1");
    const int b = audio.OneShotCount("clip_hit2");
    // The sum shows that a call plays exactly one clip of its list.
    EXPECT_EQ(a + b, 200);
    EXPECT_GT(a, 60);
    EXPECT_GT(b, 60);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.8f);
}

// The first shot comes at once and the next ones a clip length apart, at 0, 0.4 and 0.8 s of game
// time. The game is halted at 0.2 s, between the first two.
TEST_F(SoundManagerTest, ManyShotPlaysOneAfterAnotherByTheClipLengthOnGameTime) {
    SoundManager& s = Make();
    s.PlayManyShot("hit1", 3, 1.0f);  // a clip of 0.4 s
    Seconds(0.2);
    Time::SetTimeScale(0.0f);  // the waits are on game time: nothing more while the game stands still
    Seconds(1.0);
    EXPECT_EQ(audio.OneShotCount("clip_hit1"), 1);
    Time::SetTimeScale(1.0f);
    Seconds(1.5);
    auto shots = Events(AudioEventKind::OneShot);
    ASSERT_EQ(shots.size(), 3u);
    // Game time of each shot: the backend's clock less the second spent at time scale 0.
    const double expected[] = {0.0, 0.4, 0.8};
    for (size_t i = 0; i < 3; ++i) {
        // The backend's clock ran on during the halt, so later shots carry one second too much: a
        // shot recorded at 1.4 s belongs to game time 0.4 s.
        const double gameTime = shots[i]->time > 0.2 ? shots[i]->time - 1.0 : shots[i]->time;
        EXPECT_NEAR(gameTime, expected[i], 1.5 * DT) << i;
    }
}

TEST_F(SoundManagerTest, BackgroundChangeDipsSwitchesAndRisesAndAlwaysLoops) {
    SoundManager& s = Make();
    // Music is started directly on the backend, so that the change has a playing clip and a volume
    // of 0.8 to dip from.
    audio.PlayMusic("clip_bg_b", true);
    audio.SetMusicVolume(0.8f);
    s.ChangeBackgroundMusic("bgm_a", 0.6f, false);  // the loop argument does not matter
    Seconds(0.2);
    EXPECT_EQ(audio.CurrentMusic(), "clip_bg_b");  // still dipping
    EXPECT_LT(audio.MusicVolume(), 0.8f);
    EXPECT_GT(audio.MusicVolume(), 0.1f);
    // The 0.2 s already run are 10 frames. The loop looks for the frame of the switch, expected
    // near frame 15, and the bound of 30 ends it if the switch does not come.
    int frames = 10;
    while (audio.CurrentMusic() != "clip_bg_a" && frames < 30) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * DT, 0.3f, 2.5f * DT);  // the dip lasts 0.3 s, and the clip switches at its bottom
    EXPECT_NEAR(audio.MusicVolume(), 0.1f, 1e-4f);
    EXPECT_TRUE(audio.MusicLoops());
    // The rise from 0.1 to the requested 0.6 has to be complete by now; with the dip a whole
    // change takes about 0.6 s, hence the waits of 0.7 s elsewhere.
    Seconds(0.32);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.6f);
    EXPECT_TRUE(audio.IsMusicPlaying());

    // Two changes in a row: the one that finishes last decides.
    s.ChangeBackgroundMusic("bgm_b", 1.0f, true);
    // Two frames are 0.04 s, so the second change begins while the first is still dipping.
    Frames(2);
    s.ChangeBackgroundMusic("bgm_a", 1.0f, true);
    Seconds(1.0);
    EXPECT_EQ(audio.CurrentMusic(), "clip_bg_a");
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);

    // The fades run on real time: a change finishes while the game stands still.
    Time::SetTimeScale(0.0f);
    s.ChangeBackgroundMusic("bgm_b", 0.5f, true);
    Seconds(0.7);
    EXPECT_EQ(audio.CurrentMusic(), "clip_bg_b");
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f);
    Time::SetTimeScale(1.0f);
}

TEST_F(SoundManagerTest, MusicAskedForWhileMusicIsOffStartsWhenThePlayerTurnsItOn) {
    // This has to come before Make, which is where the manager reads its defaults.
    config->isMusicOn = false;  // a first start with music off by default
    SoundManager& s = Make();
    EXPECT_FALSE(s.IsMusicSourceEnabled());
    s.ChangeBackgroundMusic("bgm_a", 0.4f, false);
    s.PlayMusic("jingle");  // needs the music source
    Seconds(1.0);
    // Only the background request is remembered; the jingle asked for after it neither replaces it
    // nor plays later.
    EXPECT_EQ(s.pendingBackgroundMusic, "bgm_a");
    EXPECT_TRUE(Events(AudioEventKind::MusicStart).empty());

    s.SetMusicOn(true);
    EXPECT_TRUE(s.pendingBackgroundMusic.empty());
    Seconds(0.7);
    EXPECT_EQ(audio.CurrentMusic(), "clip_bg_a");
    EXPECT_TRUE(audio.MusicLoops());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);  // turning music on asks for full volume

    // Music off in the middle of a change: the switch happens silently, and the new clip plays when music
    // comes back on.
    s.ChangeBackgroundMusic("bgm_b", 1.0f, false);
    // The change is still in its dip here, so the switch to the new clip falls in the time when
    // music is off.
    Frames(2);
    s.SetMusicOn(false);
    Seconds(0.7);
    EXPECT_FALSE(audio.IsMusicPlaying());
    s.SetMusicOn(true);
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "clip_bg_b");
}

TEST_F(SoundManagerTest, ASingleMusicClipPlaysOnceThenTheBackgroundComesBackAsLoudAsItWas) {
    SoundManager& s = Make();
    s.ChangeBackgroundMusic("bgm_a", 1.0f, false);
    Seconds(0.7);
    s.PlayMusic("jingle");  // 0.5 s
    // A single clip starts at once, without the dip of a background change.
    EXPECT_EQ(audio.CurrentMusic(), "clip_jingle");
    EXPECT_FALSE(audio.MusicLoops());
    Seconds(0.3);
    // At this moment the current music is the jingle itself. The return must still lead to
    // clip_bg_a at its old volume, so the second call may not take the jingle for the background.
    s.PlayMusic("jingle");  // again, before the first one ended
    Seconds(1.5);
    EXPECT_EQ(audio.CurrentMusic(), "clip_bg_a");
    EXPECT_TRUE(audio.MusicLoops());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);

    int finished = 0;
    // With an action given, the manager does not bring the background back, so the caller decides
    // what plays next.
    s.PlayMusic("jingle", [&] { ++finished; });
    Seconds(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(audio.CurrentMusic(), "clip_jingle");  // the action replaces the return of the background
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(SoundManagerTest, StopMusicEndsTheChangeInFlightAndEveryTimedSequence) {
    SoundManager& s = Make();
    audio.PlayMusic("clip_bg_b", true);
    s.ChangeBackgroundMusic("bgm_a", 1.0f, false);
    s.PlayManyShot("hit1", 5, 1.0f);
    // By now the dip is under way and the first of five shots has been heard. The others would
    // follow at 0.4, 0.8, 1.2 and 1.6 s, all within the 2 s waited after the stop.
    Seconds(0.1);
    s.StopMusic();
    Seconds(2.0);
    EXPECT_FALSE(audio.IsMusicPlaying());
    // CurrentMusic keeps naming the last clip after a stop, so it still shows whether the switch
    // took place.
    EXPECT_EQ(audio.CurrentMusic(), "clip_bg_b");  // never switched
    EXPECT_FALSE(audio.IsMusicFading());
    EXPECT_EQ(audio.OneShotCount("clip_hit1"), 1);

    s.StopSound();
    EXPECT_EQ(audio.Count(AudioEventKind::EffectsStop, ""), 1);
}

TEST_F(SoundManagerTest, DelayedOneShotAndEffectsFadeOutRunOnGameTime) {
    SoundManager& s = Make();
    s.StartCoroutine(s.IPlaySound({0.5f, AudioClip("clip_click")}));
    Seconds(0.4);
    EXPECT_EQ(OneShots(), 0);
    Seconds(0.2);
    EXPECT_EQ(OneShots(), 1);

    audio.SetEffectsVolume(1.0f);
    s.StartCoroutine(s.IeSoundEffect());
    Seconds(0.7);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 1.0f);
    Seconds(1.0);  // 0.35 per second after the 0.8 s pause
    // 1.7 s have passed since the start; less the pause of 0.8 s that leaves 0.9 s of fading, and
    // 1 - 0.35 * 0.9 = 0.685.
    EXPECT_NEAR(audio.EffectsVolume(), 1.0f - 0.35f * 0.9f, 0.02f);
    // A full fade takes 1 / 0.35, about 2.9 s, so it is over by now, and the volume has to rest at
    // 0 and not go below.
    Seconds(3.0);
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.0f);
    s.PlayOneShot("click", 0.7f);  // the next one-shot sets the volume again
    EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.7f);
}

// The players hold just a type and a scale and are not handed the manager, so one has to exist
// before they are used; Make is called for that alone.
TEST_F(SoundManagerTest, ScenePlayersPlayTheirAuthoredTypes) {
    Make();
    GameObject* button = GameObject::Create("Button");
    auto* fx = button->AddComponent<SoundFxPlayer>();
    fx->soundType = "click";
    fx->volumeScale = 0.5f;
    fx->PlayOneShot();
    fx->soundType = "hit1";
    fx->PlayManyShot(2);
    auto* music = button->AddComponent<MusicPlayer>();
    music->musicType = "jingle";
    music->PlayMusic();
    // Long enough for the second hit1 shot, due 0.4 s after the first, and for the jingle's 0.5 s.
    Seconds(1.0);
    EXPECT_EQ(OneShots(), 1);
    EXPECT_EQ(audio.OneShotCount("clip_hit1"), 2);
    EXPECT_EQ(audio.Count(AudioEventKind::MusicStart, "clip_jingle"), 1);
}

TEST_F(SoundManagerTest, AMusicClipThatCannotBeReadLeavesTheMusicAsItIs) {
    SoundManager& s = Make();
    audio.PlayMusic("clip_bg_b", true);
    // The type is in the table, so the lookup succeeds and the failure comes from the backend; an
    // unknown type would already stop at the lookup. The old clip has to go on playing either way.
    audio.SetClipMissing("clip_bg_a");
    LogCapture log;
    s.ChangeBackgroundMusic("bgm_a", 1.0f, false);
    Seconds(1.0);
    EXPECT_EQ(audio.CurrentMusic(), "clip_bg_b");
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "music clip_bg_a cannot be played"));
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

TEST(SoundTablesTest, BadFilesAndEntriesAreLoggedAndSkipped) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("rh-sound-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "SoundData.json").string();
    struct Case {
        const char* text;
        size_t music, effects, pool;
        const char* error;  // empty: none
    };
    // A bad entry costs just itself: in the second row entry 0 lacks its clip and the 3 is no
    // object, but "b" is still loaded, giving one music entry. A section of the wrong kind counts
    // as empty, and a file that is broken or not an object gives empty tables.
    const Case cases[] = {
        {R"({"music": [{"soundType": "a", "audioClip": "x"}], "effects": [], "soundUsePool": ["a"]})", 1, 0, 1, ""},
        {R"({"music": [{"soundType": "a"}, 3, {"soundType": "b", "audioClip": "y"}]})", 1, 0, 0,
         "entry 0 of \"music\" needs a soundType and an audioClip"},
        {R"({"effects": {"soundType": "a"}, "soundUsePool": "a"})", 0, 0, 0, "\"effects\" is not a list"},
        {R"({"music": [)", 0, 0, 0, "cannot be read"},
        {R"([1, 2])", 0, 0, 0, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before LoadSoundTables opens the file. Opening it also discards the previous
        // row's text.
        std::ofstream(path) << c.text;
        LogCapture log;
        SoundTables tables = LoadSoundTables(path);
        EXPECT_EQ(tables.musicData.soundInfos.size(), c.music);
        EXPECT_EQ(tables.effectSoundData.soundInfos.size(), c.effects);
        EXPECT_EQ(tables.soundUsePool.size(), c.pool);
        // The clip folder is the folder of the table file, and it is filled in even when the file
        // cannot be read.
        EXPECT_EQ(tables.clipFolder, folder.string());
        if (*c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
        }
    }
    std::filesystem::remove_all(folder);
    LogCapture log;
    // With the folder removed the path leads nowhere; the result is empty tables and an error in
    // the log, not an exception.
    EXPECT_TRUE(LoadSoundTables(path).musicData.soundInfos.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No sound tables at"));
}

}  // namespace
}  // namespace rh
