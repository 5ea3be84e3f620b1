/*
 * Drives the booster and game speed managers through a test profile world, stepping the engine in
 * frames of 1/60 s and reading the results from the profile, the player data, events and tooltips.
 * Booster seconds follow game time, so they pass faster at double speed and stop at time scale 0,
 * while double speed itself is counted in real seconds. A test calls Start before using the
 * managers, and Restart to see what survives in the saved data. Two further tests cover the time
 * format and the loading of the booster table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/BoosterManager.h"
#include "battle/BoostersBaseData.h"
#include "battle/GameSpeedManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerStores.h"
#include "shell/AdRequests.h"
#include "shell/ProfileWorld.h"

namespace rh {
namespace {

using test::EventRecorder;
using test::ProfileWorld;

// The constructor only prepares the table and hooks. Nothing runs until the test calls Start,
// which leaves room to change the configuration first.
class BoosterTest : public ::testing::Test {
protected:
    BoosterTest() {
        table = std::make_shared<BoostersBaseData>();
        // Attack gives 20 % plus 5 % a level, gains a level every 2 advertisements, and gets 60 s
        // from an advertisement or 100 s from the automatic package. Gold's row reads the same
        // way.
        table->BoostersData[BoosterType::BonusAttack] = {20, 5, 2, 60, 100};
        table->BoostersData[BoosterType::BonusGold] = {50, 10, 2, 30, 40};
        world.extraDatas = {table};
        // Each call makes a blank profile and points the member at it, so a pointer or reference
        // taken from the old one must not be kept over a restart.
        world.makeExtraProfiles = [this] {
            profile = std::make_shared<BoosterProfile>();
            return std::vector<std::shared_ptr<IProfile>>{profile};
        };
        ScreenHooks::showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
    }
    ~BoosterTest() override {
        // The managers go while the world is still there. The hooks and the time scale are global,
        // and some tests hang lambdas on them that refer to their own local variables, so they are
        // put back here before the next test.
        boosters.reset();
        speed.reset();
        AdRequests::Reset();
        GameSpeedScreenHooks::Reset();
        Time::SetTimeScale(1.0f);
    }

    void Start() {
        world.Start();
        // Set once more after the world has started, so that this recorder is the one in place
        // when the managers begin to work.
        ScreenHooks::showTooltip = [this](const std::string& text) { tooltips.push_back(text); };
        boosters = std::make_unique<BoosterManager>();
        boosters->Init();
        speed = std::make_unique<GameSpeedManager>();
        speed->Init();
    }
    void Restart() {
        // The old managers are released before the world changes under them; the new ones can know
        // only what was saved.
        boosters.reset();
        speed.reset();
        world.Restart();
        Start();
    }
    // Frames of 1/60 s of real time, scaled by the time scale in force.
    void Run(double realSeconds) {
        // Adding 0.5 rounds to the nearest frame, so a product such as 2.2 * 60 that falls a hair
        // below 132 does not lose a frame.
        const int frames = static_cast<int>(realSeconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i)
            world.engine->Step(1.0f / 60.0f);
    }
    int Remain(BoosterType type) { return profile->GetBoosterStatusInfos(type).remainDuration; }

    ProfileWorld world;
    std::shared_ptr<BoostersBaseData> table;
    std::shared_ptr<BoosterProfile> profile;
    std::unique_ptr<BoosterManager> boosters;
    std::unique_ptr<GameSpeedManager> speed;
    std::vector<std::string> tooltips;
};

TEST_F(BoosterTest, EveryAdvertisementAddsItsSecondsAndEverySecondOneALevel) {
    Start();
    EventRecorder<BoosterStatusChange> status;
    struct Step {
        int ads, level, percent, seconds;
    };
    // Attack: 20 % + 5 % a level, 60 s an advertisement (activated while idle, then while running).
    const std::vector<Step> steps = {{1, 0, 20, 60}, {2, 1, 25, 120}, {3, 1, 25, 180}, {4, 2, 30, 240}};
    for (const Step& s : steps) {
        boosters->ActivateBooster(BoosterType::BonusAttack);
        const BoosterItemData row = boosters->ShowItemBoosterInfos(BoosterType::BonusAttack);
        EXPECT_EQ(row.upgradeProgress, s.ads);
        EXPECT_EQ(row.level, s.level);
        EXPECT_EQ(row.ProgressTowardsLevel(), s.ads % 2);
        EXPECT_EQ(row.value, s.percent);
        EXPECT_EQ(row.durationTotal, static_cast<float>(s.seconds));
        EXPECT_EQ(row.durationOffer, 60.0f);
        EXPECT_EQ(boosters->GetBoosterBonusFinalValue(BoosterType::BonusAttack, false), s.percent);
    }
    // Each activation is announced, also one that only prolongs a running booster.
    ASSERT_EQ(status.Count(), steps.size());
    EXPECT_EQ(status.events[0].BoosterType, BoosterType::BonusAttack);
    EXPECT_TRUE(status.events[0].enableStatus);

    // An idle booster shows its percentage on the pop-up but gives nothing; None never gives anything.
    EXPECT_EQ(boosters->GetBoosterBonusFinalValue(BoosterType::BonusGold, true), 50);
    EXPECT_EQ(boosters->GetBoosterBonusFinalValue(BoosterType::BonusGold, false), 0);
    EXPECT_EQ(boosters->GetBoosterBonusFinalValue(BoosterType::None, true), 0);
    EXPECT_TRUE(boosters->IsBoosterRunning());
    EXPECT_TRUE(boosters->IsBoosterRunning(BoosterType::BonusAttack));
    EXPECT_FALSE(boosters->IsBoosterRunning(BoosterType::BonusGold));

    LogCapture log;
    // The refusal is logged and must not raise a status event either.
    boosters->ActivateBooster(BoosterType::None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "None cannot be activated"));
    EXPECT_EQ(status.Count(), steps.size());
}

TEST_F(BoosterTest, BoosterTimeIsGameTimeAndExpiresWithTooltipAndEvent) {
    Start();
    boosters->ActivateBooster(BoosterType::BonusGold);  // 30 game seconds
    EventRecorder<BoosterStatusChange> status;
    EventRecorder<UpdateCountDownProcess> ticks;
    Run(10.5);
    // The tolerance of one second is there because a second is counted only at the end of the
    // frame that completes it, so the count can lag a little behind the time run.
    EXPECT_NEAR(Remain(BoosterType::BonusGold), 20, 1);
    ASSERT_GE(ticks.Count(), 9u);
    EXPECT_EQ(ticks.events.back().cdValue, Remain(BoosterType::BonusGold));

    // Double speed halves the real time; a time scale of 0 stops the countdown.
    ASSERT_TRUE(speed->x2Speed());
    // 5.1 real seconds are 10.2 game seconds at double speed, which takes about 20 down to about
    // 10.
    Run(5.1);
    EXPECT_NEAR(Remain(BoosterType::BonusGold), 10, 1);
    Time::SetTimeScale(0.0f);
    const int held = Remain(BoosterType::BonusGold);
    Run(3);
    EXPECT_EQ(Remain(BoosterType::BonusGold), held);
    // Restoring must bring back the speed in force before the stop, which is 2 here and not 1.
    speed->RestoreTimeScale();
    EXPECT_EQ(Time::timeScale(), 2.0f);

    EXPECT_TRUE(status.events.empty());
    // 12 game seconds, enough for the 10 or so left. Only now may the one event come, and it must
    // report the end.
    Run(6);
    EXPECT_EQ(Remain(BoosterType::BonusGold), 0);
    ASSERT_EQ(status.Count(), 1u);
    EXPECT_EQ(status.events[0].BoosterType, BoosterType::BonusGold);
    EXPECT_FALSE(status.events[0].enableStatus);
    EXPECT_EQ(tooltips, (std::vector<std::string>{"Tooltip_BoosterExpired"}));
    // The countdown must not run past zero, even in its last frame.
    for (const UpdateCountDownProcess& tick : ticks.events)
        EXPECT_GE(tick.cdValue, 0);
    EXPECT_FALSE(boosters->IsBoosterRunning());
}

TEST_F(BoosterTest, AnActivationInTheFrameTheBoosterRunsOutKeepsItsTime) {
    Start();
    boosters->ActivateBooster(BoosterType::BonusGold);
    EventRecorder<BoosterStatusChange> status;
    // Run until the last second is counted: the countdown has ended, its end notice comes next frame.
    for (int i = 0; i < 40 * 60 && boosters->IsBoosterRunning(BoosterType::BonusGold); ++i)
        world.engine->Step(1.0f / 60.0f);
    ASSERT_EQ(boosters->CountdownOf(BoosterType::BonusGold)->State(), ProcessState::TERMINATED);
    // This falls between the end of the old countdown and its notice. The late notice must not
    // wipe out the new 30 seconds: after 1.5 s about 29 are left, the only event is the new start,
    // and no expiry tooltip has appeared.
    boosters->ActivateBooster(BoosterType::BonusGold);
    Run(1.5);
    EXPECT_NEAR(Remain(BoosterType::BonusGold), 29, 1);
    EXPECT_TRUE(boosters->IsBoosterRunning(BoosterType::BonusGold));
    ASSERT_EQ(status.Count(), 1u);
    EXPECT_TRUE(status.events[0].enableStatus);
    EXPECT_TRUE(tooltips.empty());
}

TEST_F(BoosterTest, SecondsLevelsAndTheAutomaticBoosterFlagAreSavedAndResumed) {
    Start();
    boosters->ActivateBooster(BoosterType::BonusAttack);
    boosters->ActivateBooster(BoosterType::BonusAttack);
    Run(10.5);
    const int left = Remain(BoosterType::BonusAttack);
    EXPECT_NEAR(left, 110, 1);
    Restart();
    // Exactly the same number: a restart neither loses nor adds a second.
    EXPECT_EQ(Remain(BoosterType::BonusAttack), left);
    EXPECT_EQ(profile->GetBoosterStatusInfos(BoosterType::BonusAttack).totalWatchAdsCount, 2);
    EXPECT_EQ(boosters->GetBoosterBonusFinalValue(BoosterType::BonusAttack, false), 25);
    Run(5.5);
    EXPECT_NEAR(Remain(BoosterType::BonusAttack), left - 5, 1);

    // The managers and the world are closed before the store is opened on the same folder, so the
    // keys are read as they were saved.
    boosters.reset();
    speed.reset();
    world.Quit();
    PlayerStores::Open(world.folder.Path());
    KeyValueStore& settings = PlayerStores::Settings();
    // A key is the booster type's name followed directly by the field's name, and None has its own
    // entries too.
    EXPECT_EQ(settings.GetInt("BonusAttacktotalWatchAdsCount"), 2);
    EXPECT_EQ(settings.GetInt("BonusAttacklevelUpgraded"), 1);
    EXPECT_EQ(settings.GetInt("BonusGoldremainDuration"), 0);
    EXPECT_TRUE(settings.HasKey("NonetotalWatchAdsCount"));
    EXPECT_EQ(settings.GetInt("has_auto_booster"), 0);

    // Saved values that cannot stand read as none; the flag is on only for 1.
    settings.SetInt("BonusGoldremainDuration", -40);
    settings.SetInt("has_auto_booster", 2);
    // Saved and closed before the world starts, since the world has to read the edited values from
    // the folder. The log is captured first because the warning comes while loading.
    settings.Save();
    PlayerStores::Close();
    LogCapture log;
    world.Start();
    EXPECT_EQ(profile->GetBoosterStatusInfos(BoosterType::BonusGold).remainDuration, 0);
    EXPECT_FALSE(profile->CheckHasAutoBooster());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BonusGoldremainDuration is -40"));
}

TEST_F(BoosterTest, TheAutomaticBoosterStartsAfterFiveGameSecondsAndRenewsTwoRealSecondsAfterEachEnd) {
    Start();
    profile->SetHasAutoBooster(true);
    Restart();  // the flag is read at start-up
    ASSERT_TRUE(profile->CheckHasAutoBooster());
    EventRecorder<BoosterStatusChange> status;
    ASSERT_TRUE(speed->x2Speed());  // 5 game seconds in 2.5 real ones, the renewal 2 real seconds later
    // At double speed 2.2 real seconds are 4.4 game seconds, short of five. After 1.5 more the
    // five have passed, at 2.5 real seconds, but the renewal is due only at about 4.5. The last
    // 1.5 reach 5.2, when both boosters must have started.
    Run(2.2);
    EXPECT_TRUE(status.events.empty());
    Run(1.5);
    EXPECT_TRUE(status.events.empty());
    Run(1.5);
    ASSERT_EQ(status.Count(), 2u);
    for (const BoosterStatusChange& e : status.events)
        EXPECT_TRUE(e.enableStatus);
    EXPECT_NEAR(Remain(BoosterType::BonusAttack), 100, 1);
    EXPECT_NEAR(Remain(BoosterType::BonusGold), 40, 1);
    // An automatic start raises the level by one, so gold gives 50 + 10 = 60 %.
    EXPECT_EQ(profile->GetBoosterStatusInfos(BoosterType::BonusAttack).levelUpgraded, 1);
    EXPECT_EQ(boosters->GetBoosterBonusFinalValue(BoosterType::BonusGold, false), 60);
    EXPECT_TRUE(tooltips.empty());

    // Bought while one booster runs: both get the package's seconds, only the idle one is announced.
    status.events.clear();
    // Gold's 40 game seconds take 20 real ones, plus 2 for the renewal, while attack's 100 need
    // 50. So gold is at its second level by the end and attack has about half its time left.
    Run(24);  // gold (40 game s) ends and renews 2 real s later; attack keeps running
    EXPECT_EQ(profile->GetBoosterStatusInfos(BoosterType::BonusGold).levelUpgraded, 2);
    status.events.clear();
    boosters->ReloadInfoAfterBuyAutoBooster();
    // The package's seconds replace what is left instead of being added: attack, with about 50
    // left, reads 100 and not 150. Both boosters are running at this point, so no event is raised.
    EXPECT_EQ(Remain(BoosterType::BonusAttack), 100);
    EXPECT_EQ(Remain(BoosterType::BonusGold), 40);
    EXPECT_TRUE(status.events.empty());
}

TEST_F(BoosterTest, AdvertisementsGrantOnlyWhenWatched) {
    Start();
    bool watched = false;
    std::vector<std::string> placements;
    // Stands in for the advertising service: it answers at once, within the call, and notes the
    // placement whether the video is watched or skipped. onSkipped may be empty, so it is tested
    // before being called.
    AdRequests::showRewardedVideo = [&](AdRequests::Callback onRewarded, AdRequests::Callback onSkipped,
                                        const std::string& placement) {
        placements.push_back(placement);
        if (watched) {
            onRewarded();
        } else if (onSkipped) {
            onSkipped();
        }
        return true;
    };
    int refreshed = 0;
    boosters->ActivateBoosterByAds(BoosterType::BonusGold, [&] { ++refreshed; });
    speed->ActivateX2SpeedByAds();
    EXPECT_FALSE(boosters->IsBoosterRunning());
    EXPECT_FALSE(speed->IsX2Speed());
    watched = true;
    boosters->ActivateBoosterByAds(BoosterType::BonusGold, [&] { ++refreshed; });
    speed->ActivateX2SpeedByAds();
    EXPECT_EQ(Remain(BoosterType::BonusGold), 30);
    // Of the two calls only the watched one ran the callback.
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(speed->IsX2Speed());
    EXPECT_EQ(placements, (std::vector<std::string>{"booster_countdown_usedBonusGold", "x2_game_speed",
                                                    "booster_countdown_usedBonusGold", "x2_game_speed"}));

    // Without an advertising service nothing is shown and nothing granted.
    AdRequests::Reset();
    LogCapture log;
    boosters->ActivateBoosterByAds(BoosterType::BonusAttack);
    EXPECT_FALSE(boosters->IsBoosterRunning(BoosterType::BonusAttack));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No rewarded video"));
}

TEST_F(BoosterTest, DoubleSpeedLastsWholeConfiguredMinutesOfRealTimeAndResumesAfterARestart) {
    // Half minutes are dropped: 10.5 minutes give 10 * 60 = 600 s. Both settings are made before
    // Start so that the managers begin with them.
    world.config->x2GameSpeedTimeInMinutes = 10.5f;
    world.config->x2GameSpeedUnlockStage = 3;
    Start();
    EXPECT_EQ(speed->gameSpeed, 1.0f);
    EXPECT_FALSE(speed->IsX2SpeedUnlock());
    world.player->currentGameStage = 3;
    // Reaching the unlock stage is enough, and the answer follows the player's stage without a
    // restart.
    EXPECT_TRUE(speed->IsX2SpeedUnlock());

    EventRecorder<GameSpeedChangeEvent> changes;
    std::vector<bool> states;
    GameSpeedScreenHooks::setX2SpeedState = [&](bool running) { states.push_back(running); };
    ASSERT_TRUE(speed->x2Speed());
    EXPECT_EQ(world.player->x2SpeedTime, 600);
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_FALSE(speed->x2Speed());  // already running: nothing changes
    ASSERT_EQ(changes.Count(), 1u);
    EXPECT_EQ(changes.events[0].gameSpeed, 2.0f);
    Run(10.5);  // real seconds, whatever the game speed
    // Counted in game time, the 10.5 s would have taken about 21 from the 600 instead of 10.
    EXPECT_NEAR(world.player->x2SpeedTime, 590, 1);

    world.player->x2SpeedTime = 90;  // as if closed with 90 s left
    Restart();
    EXPECT_EQ(speed->gameSpeed, 2.0f);
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_EQ(world.player->x2SpeedTime, 90);
    // A counted second can take up to one frame more than a second, so 90 of them need at most 90
    // * 61 / 60 = 91.5 s; 93 leaves some room.
    Run(93);  // each counted second takes a whole second plus the rest of its last frame
    EXPECT_EQ(world.player->x2SpeedTime, 0);
    EXPECT_EQ(speed->gameSpeed, 1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // One report for the start and one for the end; resuming after the restart adds none.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_FALSE(speed->IsX2Speed());
}

// Fractions are cut off, not rounded, and negative times read as zero. Minutes do not turn into
// hours: 6000 s is 100 minutes, and the field grows to three digits.
TEST(BoosterTimeFormatTest, MinutesAndSecondsTwoDigitsEach) {
    const std::vector<std::pair<float, std::string>> cases = {
        {59.9f, "00:59"}, {0.0f, "00:00"}, {-5.0f, "00:00"}, {61.0f, "01:01"}, {3600.0f, "60:00"}, {6000.0f, "100:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ChangeFormatTime(seconds), text) << seconds;
}

TEST(BoostersBaseDataTest, VariantsAreReadAndBadEntriesLeftOut) {
    test::TempFolder folder;
    const std::string file = (folder.Path() / "BoostersBaseData.json").string();
    {
        // The inner block closes the stream, so the whole text is in the file before it is loaded.
        std::ofstream out(file);
        // The first variant mixes good entries with bad ones: a negative duration, an unknown type
        // and a time range with a single value. The second has no in-game boosters at all.
        out << R"({"variants": [
            {"boosters": {"BonusAttack": {"BaseBonus": 20, "LevelUpBonus": 5, "RequireAdsToLevelUp": 2,
                                          "Duration": 300, "packageAutoDuration": 1800},
                          "BonusGold": {"BaseBonus": 50, "LevelUpBonus": 10, "RequireAdsToLevelUp": 2,
                                        "Duration": -1, "packageAutoDuration": 1800},
                          "Speed": {}},
             "inGameBoosters": {"Gold": {"cooldownTimeRangeInSec": [60, 120], "startStage": 1, "startLevel": 3,
                                         "durationInSec": 15, "reward": 20},
                                "Attack": {"cooldownTimeRangeInSec": [60], "startStage": 1, "startLevel": 3,
                                           "durationInSec": 15, "reward": 0}}},
            {"boosters": {"BonusAttack": {"BaseBonus": 1, "LevelUpBonus": 1, "RequireAdsToLevelUp": 2,
                                          "Duration": 1, "packageAutoDuration": 1},
                          "BonusGold": {"BaseBonus": 2, "LevelUpBonus": 2, "RequireAdsToLevelUp": 2,
                                        "Duration": 2, "packageAutoDuration": 2}}}]})";
    }
    LogCapture log;
    const auto variants = LoadBoostersBaseData(file);
    // Bad entries cost only themselves: both variants are kept, and the good entries beside the
    // bad ones can still be read.
    ASSERT_EQ(variants.size(), 2u);
    const BoostersBaseData& first = *variants[0];
    ASSERT_NE(first.GetBoosterData(BoosterType::BonusAttack), nullptr);
    EXPECT_EQ(first.GetBoosterData(BoosterType::BonusAttack)->packageAutoDuration, 1800);
    // A rejected entry is absent, so callers get null for it and must check.
    EXPECT_EQ(first.GetBoosterData(BoosterType::BonusGold), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "durations cannot be negative"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no such type"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no entry for BonusGold"));
    ASSERT_NE(first.GetInGameBoosterData(InGameBoosterType::Gold), nullptr);
    EXPECT_EQ(first.GetInGameBoosterData(InGameBoosterType::Gold)->cooldownTimeRangeInSec.y, 120);
    EXPECT_EQ(first.GetInGameBoosterData(InGameBoosterType::Attack), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no in game booster data : Attack"));
    EXPECT_EQ(variants[1]->GetBoosterData(BoosterType::BonusGold)->Duration, 2);

    // A missing file still gives one (empty) table.
    EXPECT_EQ(LoadBoostersBaseData((folder.Path() / "missing.json").string()).size(), 1u);
}

}  // namespace
}  // namespace rh
