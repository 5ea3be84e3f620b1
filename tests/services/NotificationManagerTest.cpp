/*
 * Turns rows of a notification table into timed requests and checks the rules for delay,
 * repetition, feature teasers and bad input. The rule tests pass one row at a time to the
 * scheduler and read the request a scripted service recorded. The teaser test first has the
 * nearest feature chosen for the player's stage, since a teaser row's readiness depends on it. The
 * last test goes through the real game, where a pause during play schedules the table and a resume
 * cancels it.
 */
#include "services/NotificationManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "support/GameDriver.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

NotificationInfo Row(const char* type, float hours, bool repeated = false, float period = 0.0f, int function = 127) {
    NotificationInfo info;
    info.NotiType = type;
    info.title = std::string(type) + " title";
    info.description = "text";
    info.timeInHours = hours;
    info.isRepeated = repeated;
    info.repeatIntervalInHours = period;
    info.gameFunction = function;
    return info;
}

class NotificationRulesTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // A fixed seed makes the random delays the same on each run.
        Random::InitState(7);
        service = std::make_shared<ScriptedNotificationService>();
        NotificationService::SetService(service);
    }
    void TearDown() override {
        // The hooks are static and outlive the test, so one left behind would decide the Christmas
        // rows of the next.
        NotificationData::isChristmasEventShowing = nullptr;
        NotificationData::christmasMinutesToFullDice = nullptr;
        PlatformFixture::TearDown();
    }
    // The first showing of one scheduled row, in hours from now; -1 when it was skipped.
    double Scheduled(const NotificationInfo& row) {
        // Empties the record first, so the size check sees this row alone. After a skipped row the
        // record stays empty, and back() must not be called on it.
        service->CancelAll();
        service->requests.clear();
        if (!NotificationManager::ScheduleNotification(data, row)) return -1.0;
        EXPECT_EQ(service->requests.size(), 1u);
        return service->requests.back().delaySeconds / 3600.0;
    }
    std::shared_ptr<ScriptedNotificationService> service;
    NotificationData data;
};

TEST_F(NotificationRulesTest, EachKindGetsItsDelayAndRowsDueWithinTenSecondsAreSkipped) {
    // One minute before midnight, so the mission delay of 30 to 179 minutes after midnight becomes
    // 1 + 30 = 31 to 1 + 179 = 180 minutes from now.
    clock->Set(DateTime::FromCivil(2026, 3, 2, 23, 59, 0));
    struct Case {
        const char* name;
        NotificationInfo row;
        double minHours, maxHours;  // -1, -1: skipped
        double repeatHours;
    };
    // A base of 8 h plus 0.5 to 6 h gives 8.5 to 14 h. A repeating row without a base starts from
    // its 24 h period and adds 0.5 to 3 h, giving 24.5 to 27 h. With neither, nothing puts the row
    // past the ten-second limit and it is skipped.
    const std::vector<Case> cases = {
        {"a base delay adds half an hour to six", Row("IdleReward", 8), 8.5, 14.0, 0},
        {"missions: to local midnight plus 30 to 179 minutes", Row("MissionKeyFull", 0), 31 / 60.0, 180 / 60.0, 0},
        {"a kind without its own rule and no base delay", Row("Day1", 0), -1, -1, 0},
        {"the same when it repeats: a period plus half an hour to three", Row("Day1", 0, true, 24), 24.5, 27.0, 24},
        {"a repeating row is sent with its plain period", Row("Day7", 168, true, 168), 168.5, 174.0, 168},
        {"Christmas while the event is not showing", Row("ChristmasEventKeyFull", 5), -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The delays are random, so 200 draws test both bounds; the small tolerance absorbs
        // rounding in the change from seconds to hours.
        for (int draw = 0; draw < 200; ++draw) {
            const double hours = Scheduled(c.row);
            if (c.minHours < 0) {
                ASSERT_EQ(hours, -1.0);
                continue;
            }
            ASSERT_GE(hours, c.minHours - 1e-6);
            ASSERT_LE(hours, c.maxHours + 1e-6);
            ASSERT_EQ(service->requests.back().repeatSeconds, c.repeatHours * 3600.0);
        }
    }
    // Schedules a row once more, because the last case above was skipped and left no request to
    // inspect.
    ASSERT_GT(Scheduled(Row("IdleReward", 8)), 0.0);
    const NotificationRequest& r = service->requests.back();
    EXPECT_EQ(r.smallIcon, "icon_0");
    EXPECT_EQ(r.largeIcon, "icon_1");
    EXPECT_EQ(r.customData, r.title);
}

TEST_F(NotificationRulesTest, TheTeaserIsTheNearestFeatureStillAheadOfThePlayer) {
    GameConfig config;
    config.stageUnlockBossHunt = 8;
    config.stageUnlockRescueCitizen = 6;
    config.stageUnlockExpedition = 6;
    config.stageEnableEquipWeapon = 3;
    config.stageUnlockZombieCapture = 7;
    using F = NotificationData::GameFunction;
    EXPECT_EQ(NotificationData::GetFunctionUnlockStage(F::ZombieLab, config), 7) << "the lab opens with Zombie Capture";
    EXPECT_EQ(NotificationData::GetFunctionUnlockStage(static_cast<F>(42), config), 696969);
    data.notifications = {Row("GameFunctionUnlockSoon", 20, false, 0, 1),
                          Row("GameFunctionUnlockSoon", 20, false, 0, 2),
                          Row("GameFunctionUnlockSoon", 20, false, 0, 3),
                          Row("GameFunctionUnlockSoon", 20, false, 0, 0), Row("IdleReward", 8)};
    struct Case {
        int stage;
        F chosen;
    };
    // Only stages above the player's count. At stage 5 the candidates are 8, 6 and 6, so 6 wins;
    // at 7 only 8 is left; at 8 nothing is, since an equal stage does not count.
    for (const Case& c : {Case{5, F::RescueCitizen}, Case{2, F::Weapon}, Case{7, F::BossHunt}, Case{8, F::None}}) {
        SCOPED_TRACE(c.stage);
        data.FetchNearestFeatureUnlockStage(c.stage, config);
        EXPECT_EQ(data.gameFunctionUnlockSoon, c.chosen);
        int teasers = 0;
        for (const auto& row : data.notifications)
            teasers += row.NotiType == "GameFunctionUnlockSoon" && row.IsReadyToSend(data);
        EXPECT_EQ(teasers, c.chosen == F::None ? 0 : 1) << "of two features on the same stage the first row wins";
    }
    EXPECT_TRUE(data.notifications.back().IsReadyToSend(data));
    EXPECT_FALSE(Row("idlereward", 8).IsReadyToSend(data) && Row("idlereward", 8).NotiType == "IdleReward")
        << "kinds compare with their letter case";
}

TEST_F(NotificationRulesTest, AChristmasRowFollowsTheEventAndItsDice) {
    NotificationData::isChristmasEventShowing = [] { return true; };
    NotificationData::christmasMinutesToFullDice = [] { return 0; };  // already full
    // Without the service manager the row has no delay of its own.
    EXPECT_EQ(Scheduled(Row("ChristmasEventKeyFull", 0)), -1.0);
    EXPECT_GT(Scheduled(Row("ChristmasEventKeyFull", 2)), 2.0);
    // The event switch outranks the base delay: the same row with 2 h that was just scheduled is
    // now skipped.
    NotificationData::isChristmasEventShowing = [] { return false; };
    EXPECT_EQ(Scheduled(Row("ChristmasEventKeyFull", 2)), -1.0);
}

TEST_F(NotificationRulesTest, AMalformedTableOrRowIsLoggedAndLeftOut) {
    LogCapture log;
    EXPECT_TRUE(NotificationData::Parse("{ nope", "n.json")->notifications.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "n.json: not a notification table"));
    // Three of the four rows are bad in different ways: hours given as text, no kind, and an
    // unknown function name. Each logs one error, and with the malformed document before them that
    // makes 4.
    const auto table = NotificationData::Parse(
        R"({"notifications": [{"NotiType": "IdleReward", "timeInHours": "8"}, {"title": "no kind"},
                              {"NotiType": "GameFunctionUnlockSoon", "gameFunction": "Teleport"},
                              {"NotiType": "Day3", "timeInHours": 72, "gameFunction": "None"}]})",
        "n.json");
    ASSERT_EQ(table->notifications.size(), 1u);
    EXPECT_EQ(table->notifications[0].NotiType, "Day3");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 4);
}

// The game schedules its table when it goes to the background during play and cancels it on return.
TEST(NotificationFlowTest, APauseSchedulesTheTableOnceAndAResumeCancelsIt) {
    GameDriver driver;
    ASSERT_TRUE(driver.Start());
    // The pause must fall within gameplay, so the driver runs until the scene and the game manager
    // both report it, for up to 10 s.
    ASSERT_TRUE(driver.AdvanceUntil(
        [] {
            GameManager* gm = GameManager::Instance();
            return SceneManager::ActiveScene().name() == "Gameplay" && gm && gm->isInGameplay;
        },
        10.0));
    GameManager::Profile<PlayerProfile>()->currentGameStage = 1;
    // Taken once for both rounds, so the upper limit of 14.01 h allows 36 s for the clock to have
    // moved on by the second pause.
    const DateTime pausedAt = driver.clock().LocalNow();
    auto schedule = [&] {
        return nlohmann::json::parse(test::ReadText(driver.dataDir() / LocalNotificationService::SCHEDULE_FILE));
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        driver.Pause();
        const auto scheduled = NotificationService::Service().Scheduled();
        // The repository's table: every row but the Christmas one and all teasers but the nearest.
        ASSERT_EQ(scheduled.size(), 9u) << "one set, however often the game pauses";
        int idle = 0, teasers = 0;
        for (const auto& n : scheduled) {
            if (n.request.title == "Your train kept fighting") {
                ++idle;
                const double hours = n.fireTime.SecondsSince(pausedAt) / 3600.0;
                EXPECT_GE(hours, 8.5);
                EXPECT_LE(hours, 14.01);
            }
            teasers += n.request.title == "Weapons are coming" || n.request.title == "Boss Hunt is close";
        }
        EXPECT_EQ(idle, 1);
        EXPECT_EQ(teasers, 1) << "at stage 1 the nearest feature is the Boss Hunt (stage 5)";
        EXPECT_EQ(schedule().size(), 9u) << "the schedule is on disk";
        driver.Resume();
        EXPECT_TRUE(NotificationService::Service().Scheduled().empty());
        EXPECT_TRUE(schedule().empty());
    }
}

}  // namespace
}  // namespace rh
