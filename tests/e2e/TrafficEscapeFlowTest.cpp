// Traffic Escape in the running game: entering from the normal battle, tapping wagons until the board is
// clear, the end screen's claims and the energy they spend, and leaving with Back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "MinigameFlowFixture.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "framework/input/ClickableObject.h"
#include "framework/ui/LoadingUI.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/TrafficEscapeProfile.h"
#include "minigames/traffic/TrafficEscapeController.h"
#include "minigames/traffic/TrafficEscapeData.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "station/hub/StationHooks.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

// The tests play the real game through a driver: they change the saved profile, enter the mode,
// send clicks to wagons and buttons, then advance the game until a condition holds or a time limit
// runs out. What they check comes from panel texts found by the paths below, from the controller's
// board and from the profile. The fixture's SetUp fetches the controller, profile and data that
// the tests share, and Enter must finish before a board can be tapped or cleared. Claiming a win
// changes chips, energy and level together, so expected values are taken before the claim.
constexpr const char* IN_GAME = "Canvas/TrafficEscapeInGamePanel";
constexpr const char* END = "Canvas/TrafficEscapeEndGamePanel";
constexpr const char* WIN = "Canvas/TrafficEscapeEndGamePanel/Win";
constexpr const char* CLAIM_X1 = "Canvas/TrafficEscapeEndGamePanel/Win/CollectX1Button";
constexpr const char* CLAIM_X3 = "Canvas/TrafficEscapeEndGamePanel/Win/CollectX3Button";
constexpr const char* BACK = "Canvas/TrafficEscapeInGamePanel/BackButton";
constexpr const char* EXTRA = "Canvas/MinigameExtraEnergyPanel";

class TrafficEscapeFlowTest : public MinigameFlowFixture {
protected:
    void SetUp() override {
        // A failed ASSERT in the base SetUp returns only from that function, so this wrapper is
        // what stops the setup here too.
        ASSERT_NO_FATAL_FAILURE(MinigameFlowFixture::SetUp());
        controller = TrafficEscapeController::Current();
        ASSERT_NE(controller, nullptr);
        profile = GameManager::Profile<TrafficEscapeProfile>();
        data = GameManager::Data<TrafficEscapeData>();
        ASSERT_TRUE(profile && data);
    }

    // Through the chip-socket hub's entry.
    void Enter() {
        ASSERT_TRUE(StationHooks::trafficEscapeHasKey());
        StationHooks::enterTrafficEscape();
        // The mode alone is not enough: the wagons must be spawned, the panel shown and the
        // loading cover gone before a test may tap or read texts.
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] {
                return battle->gameMode == GameMode::TrafficEscape && !controller->Board().SpawnedWagons().empty() &&
                       driver.IsShown(IN_GAME) && !driver.IsShown("Canvas/LoadingUI");
            },
            15.0));
    }

    // Sends the click straight to the wagon's own component, so screen position and covering
    // panels play no part. The index is the wagon's place in SpawnedWagons.
    void Tap(int wagon) {
        TE_Wagon* view = controller->WagonView(wagon);
        ASSERT_NE(view, nullptr);
        view->GetComponent<ClickableObject>()->NotifyOnObjectClickEvent();
    }

    // Taps the wagons from the last placed to the first, the order in which every board clears.
    void ClearBoard() {
        // With five wagons the taps go 4, 3, 2, 1, 0. No frame is advanced between a tap and its
        // check, so escaped has to be set by the tap itself, while the wagon is still to drive
        // off.
        const int n = static_cast<int>(controller->Board().SpawnedWagons().size());
        for (int i = n - 1; i >= 0; --i) {
            Tap(i);
            ASSERT_TRUE(controller->Board().SpawnedWagons()[static_cast<size_t>(i)].escaped) << "wagon " << i;
        }
    }

    TrafficEscapeController* controller = nullptr;
    TrafficEscapeProfile* profile = nullptr;
    const TrafficEscapeData* data = nullptr;
};

TEST_F(TrafficEscapeFlowTest, ClearingTheBoardPaysItsChipsSpendsOneEnergyAndStartsTheNextLevel) {
    tutorial->isCompleteChipSocket = true;
    // The numbers further down, such as 4/5 and level 2, count from these starting values, so the
    // test stops if they differ.
    ASSERT_EQ(profile->currentEnergy, 5);
    ASSERT_EQ(profile->currentLevel, 1);
    Enter();
    EXPECT_EQ(driver.ReadText("Canvas/TrafficEscapeInGamePanel/Energy/Value"), "5/5");
    const int wagons = static_cast<int>(controller->Board().SpawnedWagons().size());

    ClearBoard();
    // Won only when the last drive-off has finished, not when it starts.
    EXPECT_FALSE(driver.IsShown(END));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN); }, 30.0));
    EXPECT_EQ(controller->EscapedWagonCount(), wagons);
    // Worked out while the level is still 1. The claim raises the level, and the same call made
    // with the new level would no longer describe this win.
    const BigInteger reward = data->CalculateRewardAtLevel(1, profile->TotalRewardChipPercentage());
    EXPECT_EQ(driver.ReadText("Canvas/TrafficEscapeEndGamePanel/Win/ChipAmount"),
              NumberConverter::ToStringN0(reward, NumberLengthType::Short));
    EXPECT_EQ(driver.ReadText("Canvas/TrafficEscapeEndGamePanel/Win/EscapedCount"),
              std::to_string(wagons) + "/" + std::to_string(wagons));
    EXPECT_EQ(profile->currentEnergy, 5);  // winning spends nothing yet

    const BigInteger chipsBefore = player->currentChip;
    ASSERT_TRUE(driver.Press(CLAIM_X1));
    EXPECT_EQ(player->currentChip, chipsBefore + reward);
    EXPECT_EQ(profile->currentEnergy, 4);
    EXPECT_EQ(profile->currentLevel, 2);
    // The claim is booked at once, but the end panel takes time to close. Only then is the next
    // board checked: nothing escaped, and wagons present.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !driver.IsShown(END); }, 5.0));
    EXPECT_EQ(battle->gameMode, GameMode::TrafficEscape);
    EXPECT_EQ(controller->EscapedWagonCount(), 0);
    EXPECT_FALSE(controller->Board().SpawnedWagons().empty());
    EXPECT_EQ(driver.ReadText("Canvas/TrafficEscapeInGamePanel/Energy/Value"), "4/5");

    // Back: the normal run again, nothing more spent, the level kept.
    ASSERT_TRUE(driver.Press(BACK));
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return battle->gameMode == GameMode::Normal && !driver.IsShown(IN_GAME); }, 15.0));
    EXPECT_EQ(profile->currentEnergy, 4);
    EXPECT_EQ(profile->currentLevel, 2);
    EXPECT_TRUE(controller->Board().SpawnedWagons().empty());

    // Entering again plays the same level on a new board; not while the normal run still loads.
    ASSERT_TRUE(ui->GetPanel<LoadingUI>()->IsLoading());
    EXPECT_FALSE(TrafficEscapeController::LoadGameMode());
    EXPECT_EQ(battle->gameMode, GameMode::Normal);
    // Both the battle state and the end of loading are awaited, because Enter would otherwise meet
    // the refusal just tested.
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] { return battle->state == GameState::Battle && !ui->GetPanel<LoadingUI>()->IsLoading(); }, 15.0));
    Enter();
    EXPECT_EQ(profile->currentLevel, 2);
    EXPECT_EQ(controller->EscapedWagonCount(), 0);
    EXPECT_EQ(driver.ReadText("Canvas/TrafficEscapeInGamePanel/Level"), "Level 2");
}

TEST_F(TrafficEscapeFlowTest, TheFirstGuideCoversTheBarSoTheBoardIsNotLeftInTheMiddleOfIt) {
    tutorial->isCompleteChipSocket = true;
    Enter();
    const std::string cover = std::string(IN_GAME) + "/BlockForTut";
    std::string running = "FirstTimeNanoTrain";
    const std::function<std::string()> before = ScreenHooks::runningTutorial;
    // The hook is global and this lambda refers to a local string, so the old hook must be back
    // before the test returns. The checks from here on are EXPECT, which lets a failed one still
    // reach the restoring line.
    ScreenHooks::runningTutorial = [&running] { return running; };
    struct Case {
        const char* tutorial;
        bool covered;
    };
    // Only that guide covers the bar, and the cover follows it as it starts and ends.
    for (const Case& c : {Case{"FirstTimeNanoTrain", true}, Case{"FirstTimeChipSocket", false}, Case{"", false},
                          Case{"FirstTimeNanoTrain", true}}) {
        SCOPED_TRACE(c.tutorial);
        running = c.tutorial;
        driver.AdvanceFrames(1);
        EXPECT_EQ(driver.IsShown(cover), c.covered);
        if (c.covered) {
            // The press must be refused, and the half second after it would reveal a departure
            // that starts late.
            EXPECT_FALSE(driver.Press(BACK));
            driver.AdvanceSeconds(0.5);
            EXPECT_EQ(battle->gameMode, GameMode::TrafficEscape);
        }
    }
    // The guide over, Back takes the player out again.
    running.clear();
    // The last case left the cover up, so one frame is needed for the panel to notice the change
    // before Back is pressed.
    driver.AdvanceFrames(1);
    EXPECT_TRUE(driver.Press(BACK));
    EXPECT_TRUE(driver.AdvanceUntil([this] { return battle->gameMode == GameMode::Normal; }, 15.0));
    ScreenHooks::runningTutorial = before;
}

TEST_F(TrafficEscapeFlowTest, ABlockedWagonStaysAndTheAdvertisementClaimPaysTwice) {
    tutorial->isCompleteChipSocket = true;
    Enter();
    // Held by reference and read again after StartBattle, so the search counts on the board
    // refilling this same list.
    const auto& wagons = controller->Board().SpawnedWagons();
    // A wagon whose route is blocked by another (a new board of the same level until one has it).
    int blocked = -1, struck = -1;
    // The first pass uses the board already in play, and StartBattle deals a new one from the
    // second pass on. If 20 boards have no blocked wagon, blocked stays -1 and the assertion after
    // the loop ends the test.
    for (int board = 0; board < 20 && blocked < 0; ++board) {
        if (board > 0) controller->StartBattle();
        for (int i = 0; i < static_cast<int>(wagons.size()) && blocked < 0; ++i) {
            // The route is searched on a copy, which keeps the live board out of the search.
            TrafficEscapeBoard copy = controller->Board();
            const TE_Route route = copy.FindRoute(i);
            if (!route.free) {
                blocked = i;
                struck = route.hitWagon;
            }
        }
    }
    ASSERT_GE(blocked, 0);
    Tap(blocked);
    EXPECT_FALSE(wagons[static_cast<size_t>(blocked)].escaped);
    // Positions mean something only at rest, so the bump and the way back must both be over first.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !controller->HasMovingWagon(); }, 20.0));
    EXPECT_FALSE(wagons[static_cast<size_t>(blocked)].escaped);
    // Both are back in their places after the bump.
    for (int w : {blocked, struck}) {
        TE_Wagon* view = controller->WagonView(w);
        EXPECT_TRUE(view->tappable);
        // Compared exactly, not within a tolerance: the wagon has to be put back on its original
        // position, not just near it.
        EXPECT_EQ(view->transform().position(), view->originalPosition) << "wagon " << w;
    }
    EXPECT_FALSE(driver.IsShown(END));
    ClearBoard();
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN); }, 30.0));
    const BigInteger reward = data->CalculateRewardAtLevel(1, profile->TotalRewardChipPercentage());
    const BigInteger chipsBefore = player->currentChip;
    ASSERT_TRUE(driver.Press(CLAIM_X3));
    // The button's path says X3, but the gain expected is twice the reward: with 500 chips and a
    // reward of 100, the wait ends at 700. The payment may arrive some time after the press, hence
    // the wait.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return player->currentChip == chipsBefore + reward * BigInteger(2); }, 5.0));
    EXPECT_EQ(profile->currentEnergy, 4);
    EXPECT_EQ(profile->currentLevel, 2);
}

TEST_F(TrafficEscapeFlowTest, SpendingTheLastEnergyOffersMoreWhileAdvertisementsRemainElseReturns) {
    tutorial->isCompleteChipSocket = true;
    struct Case {
        int adsWatched;
        bool offered;
    } cases[] = {{0, true}, {5, false}};
    for (const Case& c : cases) {
        // The call takes a change, not a new value. From 5 energy it adds -4, and in the second
        // round, from 0, it adds 1; both give exactly 1.
        profile->ModifyCurrentEnergy(1 - profile->currentEnergy, false);
        profile->adsWatchedTimes = c.adsWatched;
        Enter();
        ClearBoard();
        ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN); }, 30.0));
        // Read anew each round, since the first round's claim has already raised it.
        const int level = profile->currentLevel;
        ASSERT_TRUE(driver.Press(CLAIM_X1));
        EXPECT_EQ(profile->currentEnergy, 0);
        EXPECT_EQ(profile->currentLevel, level + 1);
        if (c.offered) {
            ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(EXTRA); }, 5.0));
            EXPECT_EQ(battle->gameMode, GameMode::TrafficEscape);
            // Closed without an advertisement: back to the normal run.
            ASSERT_TRUE(driver.Press("Canvas/MinigameExtraEnergyPanel/Window/CloseButton"));
        }
        // Both cases meet here: the first after the offer was closed, the second with no press at
        // all. The watched count is printed to tell which one failed.
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] { return battle->gameMode == GameMode::Normal && battle->state == GameState::Battle; }, 15.0))
            << c.adsWatched;
        EXPECT_EQ(profile->currentEnergy, 0);
        ASSERT_TRUE(driver.AdvanceUntil([this] { return !driver.IsShown(EXTRA); }, 3.0));
        // The next round's Enter needs loading to be over. So does the check after the loop, where
        // a refusal must come from the empty energy and not from loading.
        ASSERT_TRUE(driver.AdvanceUntil([this] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 15.0));
    }
    // Without energy the hub's entry offers energy instead of starting.
    EXPECT_FALSE(TrafficEscapeController::LoadGameMode());
    driver.AdvanceFrames(5);
    EXPECT_TRUE(driver.IsShown(EXTRA));
    EXPECT_EQ(battle->gameMode, GameMode::Normal);
}

TEST_F(TrafficEscapeFlowTest, AWagonStruckFromTheSideTiltsAwayFromTheBlowAndRightsItself) {
    tutorial->isCompleteChipSocket = true;
    Enter();
    const auto& wagons = controller->Board().SpawnedWagons();
    // A wagon whose route runs into the side of another (new boards of the same level until one has it).
    int tapped = -1, struck = -1;
    TE_Cell blow{};
    for (int board = 0; board < 40 && tapped < 0; ++board) {
        if (board > 0) controller->StartBattle();
        for (int i = 0; i < static_cast<int>(wagons.size()) && tapped < 0; ++i) {
            TrafficEscapeBoard copy = controller->Board();
            const TE_Route route = copy.FindRoute(i);
            // A negative hitWagon names no wagon and would be a bad index on the next line, so
            // such routes are skipped along with the free ones.
            if (route.free || route.hitWagon < 0) continue;
            const TE_Cell facing = wagons[static_cast<size_t>(route.hitWagon)].InitialMovingDirection;
            // Compares the direction of travel at the moment of impact, which can differ from the
            // tapped wagon's starting direction, with the way the struck wagon faces.
            if (!TrafficEscapeBoard::IsSideBlow(route.lastDirection, facing)) continue;
            tapped = i;
            struck = route.hitWagon;
            blow = route.lastDirection;
        }
    }
    ASSERT_GE(tapped, 0);
    TE_Wagon* view = controller->WagonView(struck);
    EXPECT_TRUE(view->IsBobbing());  // waiting wagons bob
    // Decided before the tap from the same blow and facing, so the expected side does not depend
    // on the animation being tested.
    const bool left =
        TrafficEscapeBoard::IsHitOnLeftSide(blow, wagons[static_cast<size_t>(struck)].InitialMovingDirection);
    Tap(tapped);
    float furthest = 0;
    ASSERT_TRUE(driver.AdvanceUntil(
        [&] {
            // Keeps the sample with the largest size and its sign: 0, -12, -30, -8 leaves -30. The
            // sign is needed to tell the side of the tilt.
            if (std::abs(view->TiltDegrees()) > std::abs(furthest)) furthest = view->TiltDegrees();
            return !controller->HasMovingWagon() && !view->IsTilting();
        },
        20.0));
    // To 30 degrees, to the side away from the blow, and back upright; the struck wagon did not move.
    EXPECT_NEAR(furthest, left ? -TE_Wagon::TILT_DEGREES : TE_Wagon::TILT_DEGREES, 1.0f);
    EXPECT_EQ(view->TiltDegrees(), 0.0f);
    EXPECT_EQ(view->transform().position(), view->originalPosition);
    EXPECT_FALSE(wagons[static_cast<size_t>(tapped)].escaped);
}

TEST_F(TrafficEscapeFlowTest, TheRefillCountdownIsSavedAndGoesOnAfterTheGameWasClosed) {
    // Takes energy from 5 to 3, so a refill is due. The mode is not entered: the countdown is read
    // from the controller during the normal battle.
    profile->ModifyCurrentEnergy(-2, false);
    ASSERT_EQ(profile->currentEnergy, 3);
    driver.AdvanceSeconds(3.0);
    const double left = controller->CurrentReplenishmentTimeInSecond();
    ASSERT_GT(left, 0.0);
    // Closed for less than the countdown left: no refill yet, and the countdown goes on from where it was.
    driver.Quit();
    // The clock moves between Quit and Restart, so the 1000 seconds pass while the game is closed.
    driver.MoveClock(1000);
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(InGameplay, 10.0));
    driver.AdvanceFrames(3);
    // Profile and controller are fetched again after the restart instead of using the fixture's
    // pointers, which were taken from the game that was quit.
    EXPECT_EQ(GameManager::Profile<TrafficEscapeProfile>()->currentEnergy, 3);
    ASSERT_NE(TrafficEscapeController::Current(), nullptr);
    // If 1500 seconds were left at closing, about 500 are expected now. The tolerance of 2 covers
    // the time spent on starting up.
    EXPECT_NEAR(TrafficEscapeController::Current()->CurrentReplenishmentTimeInSecond(), left - 1000, 2.0);
}

}  // namespace
}  // namespace rh
