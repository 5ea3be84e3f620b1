// The developer tools (developer builds only): the options page's grants and jumps in the running game, the
// hand overlay's rules and the missing-character collector.
#include "shell/DeveloperOptions.h"

#if RAVELHORN_DEV_BUILD
#include <gtest/gtest.h>

#include <thread>

#include "battle/GameController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "liveops/leaderboard/LeaderboardProfile.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/ZombieCaptureProfile.h"
#include "modes/BossHuntProfile.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// A hand type counts from one and wraps both ways to an index from zero: with 3 hands, 4 gives (4
// - 1) mod 3 = 0, and 0 gives -1, which must wrap up to 2. A plain C++ remainder would leave it at
// -1. A count of zero yields index 0 instead of a division by zero.
TEST(DeveloperToolsRulesTest, HandTypesWrapFromOneAndTheFrameGuideUsesWholePixels) {
    const struct {
        int handType, count, index;
    } types[] = {{1, 3, 0}, {3, 3, 2}, {4, 3, 0}, {0, 3, 2}, {-1, 3, 1}, {2, 0, 0}};
    for (const auto& t : types)
        EXPECT_EQ(HandController::WrapHandType(t.handType, t.count), t.index) << t.handType;

    EXPECT_EQ(HandController::FrameRect({9, 16}, 1080, 1920), (HandFrameRect{0, 0, 1080, 1920}));
    // On a screen wider than the aspect, the frame keeps the full height and leaves margins at the
    // sides: 658 pixels on the left and 1920 - 658 - 603 = 659 on the right.
    EXPECT_EQ(HandController::FrameRect({9, 16}, 1920, 1080), (HandFrameRect{658, 0, 603, 1080}));
    // An aspect with a zero side has no ratio, so the result is the default rectangle.
    EXPECT_EQ(HandController::FrameRect({9, 0}, 1920, 1080), HandFrameRect{});
}

TEST(DeveloperToolsRulesTest, TestDatesAreReadInTheDevicesCultureAndAnythingElseIsRefused) {
    const auto date = DeveloperOptions::ParseDeviceDateTime("12/6/2023 3:28:00 PM");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(*date, DateTime::FromCivil(2023, 12, 6, 15, 28, 0));
    // Twelve AM is hour 0, so the hour can't be taken as written, nor 12 added only by looking for
    // PM.
    EXPECT_EQ(*DeveloperOptions::ParseDeviceDateTime("1/1/2024 12:05:09 AM"), DateTime::FromCivil(2024, 1, 1, 0, 5, 9));
    // The refusals cover empty and free text, a day the month doesn't have, a month above 12 (the
    // month comes first), a 24-hour time without AM or PM, and text left over after a complete
    // date.
    for (const char* bad : {"", "not a date", "2/30/2023 1:00:00 PM", "13/1/2023 1:00:00 PM", "12/6/2023 15:28:00",
                            "12/6/2023 3:28:00 PM extra"})
        EXPECT_FALSE(DeveloperOptions::ParseDeviceDateTime(bad).has_value()) << bad;
}

TEST(DeveloperToolsRulesTest, TheCollectorKeepsTheCodePointsOfMissingCharacterWarningsFromAnyThread) {
    GetMissingUnicodeCharacter collector;
    collector.Enable();
    Log::Warning("The character with Unicode value \\u4E2D was not found in the font");
    Log::Warning("Unicode without a code");                               // no "\u": ignored
    Log::Info("The character with Unicode value \\u00E9 was not found");  // not a warning
    std::thread other([] { Log::Warning("The character with Unicode value \\u3042 was not found in the font"); });
    // Joining first ensures that the other thread's warning has been logged before the set is
    // read.
    other.join();
    EXPECT_EQ(collector.Missing(), (std::set<std::string>{"3042", "4E2D"}));
    // The set is ordered by text, so 3042 comes before 4E2D although it was logged later, and each
    // code is followed by a comma, the last one too.
    EXPECT_EQ(collector.PrintMissing(), "3042,4E2D,");
    collector.Disable();
    EXPECT_TRUE(collector.Missing().empty());
    Log::Warning("The character with Unicode value \\u4E2D was not found in the font");
    EXPECT_TRUE(collector.Missing().empty());
}

// Each test starts its own game and drives it to gameplay. A failed ASSERT in SetUp makes
// GoogleTest skip the test body but still run TearDown.
class DeveloperToolsFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.StartToGameplay());
        player = GameManager::Profile<PlayerProfile>();
        panel = driver.FindPanel<DeveloperPanel>();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        // The switch is static and outlives the driver, so it is cleared here to keep one test
        // from showing the hand in the next.
        HandController::isShowHand = false;
        driver.Quit();
    }
    GameDriver driver;
    PlayerProfile* player = nullptr;
    DeveloperPanel* panel = nullptr;
};

TEST_F(DeveloperToolsFlowTest, GrantsGoThroughTheOwnersOperationsWithTheirValues) {
    const BigInteger gold = player->currentGold;
    ASSERT_TRUE(panel->options.RunCommand("AddGold 3"));
    // The argument counts in billions: 3 adds 3,000,000,000, already beyond a 32-bit int, so the
    // difference is compared as text.
    EXPECT_EQ((player->currentGold - gold).ToString(), "3000000000");

    // The page's buttons run the actions with the values last set.
    ASSERT_TRUE(driver.Press("Canvas/DeveloperTools/DevButton"));
    // The button takes no argument and reuses the 3 from the command above, bringing the total
    // gain to 6,000,000,000.
    ASSERT_TRUE(driver.Press("Canvas/DeveloperTools/Window/AddGold"));
    EXPECT_EQ((player->currentGold - gold).ToString(), "6000000000");

    BossHuntProfile* keys = GameManager::Profile<BossHuntProfile>();
    ASSERT_NE(keys, nullptr);
    const int raid = keys->raidKeyCount;
    const int boss = keys->bossHuntKeyCount;
    ASSERT_TRUE(panel->options.RunCommand("AddKeys 1"));
    EXPECT_EQ(keys->bossHuntKeyCount, boss + 1);
    EXPECT_EQ(keys->raidKeyCount, raid);

    TrafficEscapeProfile* escape = GameManager::Profile<TrafficEscapeProfile>();
    ASSERT_NE(escape, nullptr);
    const int energy = escape->currentEnergy;
    ASSERT_TRUE(panel->options.RunCommand("AddTrafficEscapeEnergy 500"));
    EXPECT_EQ(escape->currentEnergy, energy + 500);  // straight in, above any maximum

    LogCapture log;
    EXPECT_FALSE(panel->options.RunCommand("AddGold lots"));
    EXPECT_FALSE(panel->options.RunCommand("GrantEverything"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown command 'GrantEverything'"));
    LeaderboardProfile* ranking = GameManager::Profile<LeaderboardProfile>();
    ASSERT_NE(ranking, nullptr);
    const DateTime claimed = ranking->lastTimeClaimedDailyRankingReward;
    // RunCommand succeeds even though the date is refused, unlike "AddGold lots", so only the
    // warning and the unchanged claim time show the refusal.
    ASSERT_TRUE(panel->options.RunCommand("SetLastTimeClaimLeaderboardReward yesterday-ish"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Invalid date time: yesterday-ish"));
    EXPECT_EQ(ranking->lastTimeClaimedDailyRankingReward, claimed);
    // A date in the device's format is the leaderboard's last daily claim from now on.
    ASSERT_TRUE(panel->options.RunCommand("SetLastTimeClaimLeaderboardReward 3/4/2026 10:20:30 PM"));
    // Month first: 3/4 is the 4th of March, and 10 PM becomes hour 22.
    EXPECT_EQ(ranking->lastTimeClaimedDailyRankingReward, DateTime::FromCivil(2026, 3, 4, 22, 20, 30));
}

TEST_F(DeveloperToolsFlowTest, GoToStageStartsLevelOneOfThatStageAndRefusesStagesBelowOne) {
    ASSERT_TRUE(panel->options.RunCommand("GoToStage 5"));
    EXPECT_EQ(player->currentGameStage, 5);
    EXPECT_EQ(player->currentGameLevel, 1);
    GameController* battle = GameController::Instance();
    // The profile changes at once, but the battle needs game time to begin, so its level is read
    // only after the Battle state is reached.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->state == GameState::Battle; }, 10.0));
    EXPECT_EQ(battle->curLevel.level, 1);

    LogCapture log;
    // The command counts as run although stage 0 is refused; the profile must still hold stage 5
    // from the jump above.
    EXPECT_TRUE(panel->options.RunCommand("GoToStage 0"));
    EXPECT_EQ(player->currentGameStage, 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "there is no stage 0"));
}

TEST_F(DeveloperToolsFlowTest, TheHandTypeChosenStaysTheSameAcrossStarts) {
    HandController* hand = HandController::ExistingInstance();
    ASSERT_NE(hand, nullptr);
    hand->SetHandType(3);
    EXPECT_EQ(HandController::HandTypeIndex(), 2);
    // Two restarts catch a choice that drifts: if index 2 were saved and read back as a hand type,
    // the next start would give index 1.
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(driver.Restart());
        ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
        driver.AdvanceFrames(2);
        EXPECT_EQ(HandController::HandTypeIndex(), 2) << start;
    }
    // The choice survives restarts, so it is put back to 1 for whatever runs next, on an instance
    // fetched again after the restarts.
    HandController::ExistingInstance()->SetHandType(1);
}

TEST_F(DeveloperToolsFlowTest, TheHandFollowsTheFingerOnlyWhileSwitchedOn) {
    HandController* hand = HandController::ExistingInstance();
    ASSERT_NE(hand, nullptr);
    hand->SetHandType(1);
    HandController::isShowHand = false;
    driver.TouchDown({300, 900});
    driver.AdvanceFrames(2);
    EXPECT_FALSE(hand->IsHandShown());
    // The finger is lifted before the switch goes on, so the next TouchDown is a fresh press.
    driver.TouchUp({300, 900});
    driver.AdvanceFrames(2);

    HandController::isShowHand = true;
    driver.TouchDown({300, 900});
    driver.AdvanceFrames(1);
    EXPECT_TRUE(hand->IsHandShown());
    EXPECT_TRUE(hand->isHolding);
    // Holding and visibility are checked after one frame, the sprite only after 0.3 seconds; its
    // name carries the hand type 1 set at the top.
    driver.AdvanceSeconds(0.3);
    EXPECT_EQ(hand->ShownSprite(), "hand_1_down");
    driver.TouchUp({300, 900});
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(hand->isHolding);
    EXPECT_FALSE(hand->IsHandShown());
}

}  // namespace
}  // namespace rh
#endif
