// Zombie Capture in the running game: entering from the normal battle, tapping the board's zombies, the
// trains, the end screen's claim and the energy it spends, and the extra-energy pop-up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MinigameFlowFixture.h"
#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "battle/InBattleBoosterOfferBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdsMediation.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/input/ClickableObject.h"
#include "framework/ui/LoadingUI.h"
#include "framework/utils/NumberConverter.h"
#include "liveops/IapOfferManager.h"
#include "liveops/OfferIAPBaseData.h"
#include "minigames/ZombieCaptureProfile.h"
#include "minigames/capture/ZombieCaptureController.h"
#include "minigames/capture/ZombieCaptureData.h"
#include "minigames/capture/ZombieCaptureTutorialSupPanel.h"
#include "services/AdManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "station/TrainStationMode.h"
#include "station/hub/TrainStation.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

constexpr const char* IN_GAME = "Canvas/ZombieCaptureInGamePanel";
constexpr const char* END = "Canvas/ZombieCaptureEndGamePanel";
constexpr const char* WIN = "Canvas/ZombieCaptureEndGamePanel/Win";
constexpr const char* CLAIM_X1 = "Canvas/ZombieCaptureEndGamePanel/Win/CollectX1Button";
constexpr const char* CLAIM_X3 = "Canvas/ZombieCaptureEndGamePanel/Win/CollectX3Button";
constexpr const char* BACK = "Canvas/ZombieCaptureInGamePanel/BackButton";
constexpr const char* EXTRA = "Canvas/MinigameExtraEnergyPanel";
constexpr const char* EXTRA_WATCH = "Canvas/MinigameExtraEnergyPanel/Window/ExtraEnergyButton";
constexpr const char* GUIDE = "Canvas/ZombieCaptureTutorialSupPanel";
constexpr const char* GUIDE_HAND = "Canvas/ZombieCaptureTutorialSupPanel/Hand";
constexpr const char* OFFER = "Canvas/OfferZombieCapturePanel";

class ZombieCaptureFlowTest : public MinigameFlowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MinigameFlowFixture::SetUp());
        controller = ZombieCaptureController::Current();
        ASSERT_NE(controller, nullptr);
        profile = GameManager::Profile<ZombieCaptureProfile>();
        data = GameManager::Data<ZombieCaptureData>();
        ASSERT_TRUE(profile && data);
    }

    void Enter() {
        ASSERT_TRUE(ZombieCaptureController::LoadGameMode());
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] {
                return battle->gameMode == GameMode::ZombieCapture && controller->Game().TotalZombieCount() > 0 &&
                       driver.IsShown(IN_GAME) && !driver.IsShown("Canvas/LoadingUI");
            },
            15.0));
    }

    void Tap(int row, int col) {
        ZC_Tile* tile = controller->TileAt(row, col);
        ASSERT_NE(tile, nullptr);
        tile->GetComponent<ClickableObject>()->NotifyOnObjectClickEvent();
    }

    // Taps every zombie of the front row, the way a finger on its tile does.
    void TapFrontRow() {
        for (int col = 0; col < controller->Game().Board().Columns(); ++col) {
            if (controller->Game().Board().ZombieAt(0, col) == ZombieCaptureBoard::NO_ZOMBIE) continue;
            ZC_Tile* tile = controller->TileAt(0, col);
            ASSERT_NE(tile, nullptr);
            tile->GetComponent<ClickableObject>()->NotifyOnObjectClickEvent();
        }
    }

    ZombieCaptureController* controller = nullptr;
    ZombieCaptureProfile* profile = nullptr;
    const ZombieCaptureData* data = nullptr;
};

TEST_F(ZombieCaptureFlowTest, AWonLevelPaysItsDnaSpendsOneEnergyAndTheNextLevelStarts) {
    tutorial->isCompleteZombieLab = true;
    ASSERT_EQ(profile->currentEnergy, 5);
    ASSERT_EQ(profile->currentLevel, 1);
    Enter();
    EXPECT_EQ(battle->gameMode, GameMode::ZombieCapture);
    EXPECT_EQ(driver.ReadText("Canvas/ZombieCaptureInGamePanel/Energy/Value"), "5/5");
    ASSERT_EQ(controller->Game().TotalZombieCount(), 3);  // level 1: one row of three, one colour

    // Tapped while the train arrives: the three walk to the line, the arrival takes them on board.
    TapFrontRow();
    EXPECT_EQ(controller->Game().Queue().ItemCount(), 3);
    EXPECT_FALSE(driver.IsShown(END));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN); }, 30.0));
    // 100 grown by 1.1 twice, and the player's DNA bonus.
    const BigInteger reward = data->CalculateRewardAtLevel(1, 100);
    EXPECT_GE(reward, BigInteger(121));
    EXPECT_EQ(driver.ReadText("Canvas/ZombieCaptureEndGamePanel/Win/DNAAmount"),
              NumberConverter::ToStringN0(reward, NumberLengthType::Short));
    EXPECT_EQ(profile->currentEnergy, 5);  // winning spends nothing yet

    const BigInteger dnaBefore = player->currentZombieDNA;
    ASSERT_TRUE(driver.Press(CLAIM_X1));
    EXPECT_EQ(player->currentZombieDNA, dnaBefore + reward);
    EXPECT_EQ(profile->currentEnergy, 4);
    EXPECT_EQ(profile->currentLevel, 2);
    // The claim runs out and the next level is laid out (two rows of three).
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !driver.IsShown(END); }, 5.0));
    EXPECT_EQ(controller->Game().TotalZombieCount(), 6);
    EXPECT_EQ(profile->currentEnergy, 4);
    EXPECT_EQ(driver.ReadText("Canvas/ZombieCaptureInGamePanel/Energy/Value"), "4/5");

    // Back: the normal run again, nothing more spent, the level kept.
    ASSERT_TRUE(driver.Press(BACK));
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] {
            return battle->gameMode == GameMode::Normal && battle->state == GameState::Battle &&
                   !driver.IsShown(IN_GAME);
        },
        15.0));
    EXPECT_EQ(profile->currentEnergy, 4);
    EXPECT_EQ(profile->currentLevel, 2);
    // The energy refills on its countdown meanwhile.
    EXPECT_GT(controller->CurrentReplenishmentTimeInSecond(), 0.0);
}

TEST_F(ZombieCaptureFlowTest, TheInBattleOfferBoxFliesToTheTrainsOnTheBoard) {
    tutorial->isCompleteZombieLab = true;
    InBattleBoosterOfferBot* bot = battle->inBattleBoosterOfferBot;
    ASSERT_NE(bot, nullptr);
    Enter();
    const GameObject* trains = controller->ContainerTrain();
    ASSERT_NE(trains, nullptr);
    // Not the world's origin, where the board has nothing.
    ASSERT_GT(trains->transform().position().Magnitude(), 0.5f);
    EXPECT_EQ(bot->GetTrainHeadPos(), trains->transform().position());
}

TEST_F(ZombieCaptureFlowTest, AClaimDuringTheFirstTimeGuideReturnsToTheNormalRunAndStartsNoLevelThere) {
    tutorial->isCompleteZombieLab = false;
    Enter();
    TapFrontRow();
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN); }, 30.0));
    const BigInteger dnaBefore = player->currentZombieDNA;
    const BigInteger tripled = data->CalculateRewardAtLevel(1, 100) * BigInteger(3);
    ASSERT_TRUE(driver.Press(CLAIM_X3));  // a rewarded advertisement, watched to its end
    ASSERT_TRUE(driver.AdvanceUntil([&] { return player->currentZombieDNA == dnaBefore + tripled; }, 5.0));
    EXPECT_EQ(profile->currentEnergy, 4);
    EXPECT_EQ(profile->currentLevel, 2);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return battle->gameMode == GameMode::Normal; }, 5.0));
    // The claim's wait would have started a level: it was stopped with the return.
    driver.AdvanceSeconds(4.0);
    EXPECT_EQ(battle->gameMode, GameMode::Normal);
    EXPECT_EQ(controller->Game().TotalZombieCount(), 3);
    EXPECT_FALSE(driver.IsShown(END));
    EXPECT_EQ(profile->currentEnergy, 4);
}

TEST_F(ZombieCaptureFlowTest, WithoutEnergyTheExtraEnergyPopUpSellsItForAnAdvertisement) {
    profile->ModifyCurrentEnergy(-5, false);
    ASSERT_EQ(profile->currentEnergy, 0);
    EXPECT_FALSE(ZombieCaptureController::LoadGameMode());
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(EXTRA); }, 3.0));
    EXPECT_EQ(driver.ReadText("Canvas/MinigameExtraEnergyPanel/Window/FreeLeft"), "Free (5/5)");
    ASSERT_TRUE(driver.Press(EXTRA_WATCH));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return profile->currentEnergy == 2; }, 3.0));
    EXPECT_EQ(profile->adsWatchedReplenishmentEnergy, 1);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !driver.IsShown(EXTRA); }, 3.0));
    Enter();
    EXPECT_EQ(battle->gameMode, GameMode::ZombieCapture);
}

TEST_F(ZombieCaptureFlowTest, EnergyRefillsOnItsCountdownAndCatchesUpForTheTimeTheGameWasClosed) {
    profile->ModifyCurrentEnergy(-2, false);
    ASSERT_EQ(profile->currentEnergy, 3);
    // The countdown started at the full interval when the energy dropped, and counts real seconds.
    const double interval = std::trunc(profile->CalculateReplenishmentTimeInSecond());
    driver.AdvanceSeconds(3.0);
    const double left = controller->CurrentReplenishmentTimeInSecond();
    EXPECT_GE(left, interval - 4);
    EXPECT_LE(left, interval - 2);

    // Closed for 1000 s: no refill, the countdown goes on from where it was less the time away.
    driver.Quit();
    driver.MoveClock(1000);
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(InGameplay, 10.0));
    driver.AdvanceFrames(3);
    controller = ZombieCaptureController::Current();
    profile = GameManager::Profile<ZombieCaptureProfile>();
    ASSERT_TRUE(controller && profile);
    EXPECT_EQ(profile->currentEnergy, 3);
    EXPECT_NEAR(controller->CurrentReplenishmentTimeInSecond(), left - 1000, 2.0);

    // Closed for long enough to pass that countdown and one more interval: two refills.
    const double before = controller->CurrentReplenishmentTimeInSecond();
    driver.Quit();
    driver.MoveClock(before + interval + 100);
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(InGameplay, 10.0));
    driver.AdvanceFrames(3);
    profile = GameManager::Profile<ZombieCaptureProfile>();
    EXPECT_EQ(profile->currentEnergy, 5);
    EXPECT_EQ(ZombieCaptureController::Current()->CurrentReplenishmentTimeInSecond(), 0.0);  // full: no countdown

    // A clock set back adds nothing and takes nothing.
    profile->ModifyCurrentEnergy(-1, false);
    driver.AdvanceSeconds(1.0);
    driver.Quit();
    driver.MoveClock(-5000);
    ASSERT_TRUE(driver.Restart());
    ASSERT_TRUE(driver.AdvanceUntil(InGameplay, 10.0));
    EXPECT_EQ(GameManager::Profile<ZombieCaptureProfile>()->currentEnergy, 4);
}

TEST_F(ZombieCaptureFlowTest, ALockedEndSlotOfTheLineOpensForAnAdvertisementAndStaysOpen) {
    tutorial->isCompleteZombieLab = true;
    Enter();
    EXPECT_EQ(controller->Game().Queue().MaxItemCount(), 5);
    ZC_QueueTile* first = controller->QueueTile(0);
    ZC_QueueTile* middle = controller->QueueTile(3);
    ASSERT_TRUE(first && middle);
    ASSERT_TRUE(first->iconUnlockByAds->activeSelf());
    EXPECT_FALSE(middle->iconUnlockByAds->activeSelf());
    middle->GetComponent<ClickableObject>()->NotifyOnObjectClickEvent();  // an open slot: nothing happens
    first->GetComponent<ClickableObject>()->NotifyOnObjectClickEvent();
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !first->iconUnlockByAds->activeSelf(); }, 3.0));
    EXPECT_EQ(controller->Game().Queue().MaxItemCount(), 6);
    EXPECT_TRUE(profile->IsQueueSlotUnlocked(0));
    EXPECT_FALSE(profile->IsQueueSlotUnlocked(6));
    EXPECT_EQ(controller->Game().Queue().ItemCount(), 0);
}

TEST_F(ZombieCaptureFlowTest, RetryAfterALossWithoutEnergyOffersMoreOnlyAtAMilestone) {
    tutorial->isCompleteZombieLab = true;
    struct Case {
        int outOfEnergyTimes;
        bool offered;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        profile->ModifyCurrentEnergy(1 - profile->currentEnergy, true);
        Enter();
        profile->ModifyCurrentEnergy(-1, false);  // spent elsewhere meanwhile
        profile->numberOfTimeOutOfEnergy = c.outOfEnergyTimes;
        controller->LoseLevel();
        ASSERT_TRUE(
            driver.AdvanceUntil([this] { return driver.IsShown("Canvas/ZombieCaptureEndGamePanel/Lose"); }, 3.0));
        EXPECT_EQ(driver.ReadText("Canvas/ZombieCaptureEndGamePanel/Lose/Captured"), "0/3");
        ASSERT_TRUE(driver.Press("Canvas/ZombieCaptureEndGamePanel/Lose/RetryButton"));
        driver.AdvanceFrames(30);
        EXPECT_EQ(driver.IsShown(EXTRA), c.offered) << c.outOfEnergyTimes;
        if (c.offered) {
            // Closed without an advertisement: back to the normal run; the milestone moved on.
            EXPECT_EQ(profile->outOfEnergyMilestoneIndex, 1);
            ASSERT_TRUE(driver.Press("Canvas/MinigameExtraEnergyPanel/Window/CloseButton"));
        }
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] {
                return battle->gameMode == GameMode::Normal && battle->state == GameState::Battle &&
                       !driver.IsShown("Canvas/LoadingUI");
            },
            15.0));
        EXPECT_EQ(profile->currentLevel, 1);  // a loss keeps the level
        EXPECT_EQ(profile->currentEnergy, 0);
    }
}

TEST_F(ZombieCaptureFlowTest, TheFirstTimeGuidePointsAtTheZombiesLeftToRightAndGoesWithTheLevel) {
    tutorial->isCompleteZombieLab = false;
    Enter();
    auto* guide = ui->GetPanel<ZombieCaptureTutorialSupPanel>();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(driver.AdvanceUntil([guide] { return guide->alreadyShow; }, 3.0));
    EXPECT_TRUE(driver.IsShown(GUIDE));
    // Level 1: one row of three zombies, a marker on each, left to right; the hand on the first.
    ASSERT_EQ(guide->PlacedMarkerCount(), 3);
    EXPECT_LT(guide->listtype_1[0]->anchoredPosition.x, guide->listtype_1[1]->anchoredPosition.x);
    EXPECT_LT(guide->listtype_1[1]->anchoredPosition.x, guide->listtype_1[2]->anchoredPosition.x);
    EXPECT_EQ(guide->PointedMarker(), 0);
    EXPECT_TRUE(driver.IsShown(GUIDE_HAND));

    Tap(0, 2);  // ahead of the hand: it stays, and passes that zombie over later
    EXPECT_EQ(guide->PointedMarker(), 0);
    Tap(0, 1);  // the pointed one: on to the first not yet done
    EXPECT_EQ(guide->PointedMarker(), 2);
    Tap(0, 3);  // the last: the hand goes
    EXPECT_EQ(guide->PointedMarker(), -1);
    driver.AdvanceFrames(2);
    EXPECT_FALSE(driver.IsShown(GUIDE_HAND));

    // The level ends: the guide goes with it, and it is not shown again in this run.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN); }, 30.0));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !driver.IsShown(GUIDE); }, 2.0));
    ASSERT_TRUE(driver.Press(CLAIM_X1));  // during the tutorial: back to the normal run
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] {
            return battle->gameMode == GameMode::Normal && battle->state == GameState::Battle &&
                   !driver.IsShown("Canvas/LoadingUI");
        },
        15.0));
    Enter();
    driver.AdvanceSeconds(1.0);
    EXPECT_FALSE(driver.IsShown(GUIDE));
}

TEST_F(ZombieCaptureFlowTest, TheClaimThatReachesTheSpentEnergyThresholdOpensThePackageOffer) {
    tutorial->isCompleteZombieLab = true;
    IapOfferManager::selfOpeningOffers = true;
    GameConfig* config = const_cast<GameConfig*>(GameManager::Data<GameConfig>());
    const OfferIAPBaseData* offers = GameManager::Data<OfferIAPBaseData>();
    ASSERT_TRUE(config && offers);
    const int threshold = offers->GetOfferZombieCapturePackageEnergySpendCount(0);
    ASSERT_GT(threshold, 1);
    struct Case {
        int spentBefore;
        bool enabled;
        bool offered;
    } cases[] = {{threshold - 2, true, false}, {threshold - 1, false, false}, {threshold - 1, true, true}};
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spentBefore);
        config->enableOfferPackageZombieCapture = c.enabled;
        profile->timeShowOfferZCPackage = 0;
        profile->energySpendForShowOfferZCPackage = c.spentBefore;
        profile->requireShowOfferZCPackage = false;
        profile->ModifyCurrentEnergy(5 - profile->currentEnergy, true);
        controller->WinLevel();
        ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN); }, 3.0));
        ASSERT_TRUE(driver.Press(CLAIM_X1));
        driver.AdvanceFrames(20);
        EXPECT_EQ(driver.IsShown(OFFER), c.offered);
        if (c.offered) {
            EXPECT_EQ(profile->energySpendForShowOfferZCPackage, 0);
            // Closing the offer clears it; the mode goes on with the next level meanwhile.
            ASSERT_TRUE(driver.Press(std::string(OFFER) + "/Window/CloseButton"));
            EXPECT_FALSE(profile->requireShowOfferZCPackage);
        }
        ASSERT_TRUE(driver.AdvanceUntil([this] { return !driver.IsShown(END) && !driver.IsShown(OFFER); }, 5.0));
        EXPECT_EQ(battle->gameMode, GameMode::ZombieCapture);
    }
}

TEST_F(ZombieCaptureFlowTest, TheStationRoomShowsTheRefillCountdown) {
    player->currentGameStage = StationUnlockStage(TrainStationMode::ZombieCapture);
    NextLevelEvent next;  // the tabs and rooms look at the stage again
    EventManager::Instance().Raise(next);
    ASSERT_TRUE(driver.Press("Canvas/BottomPanel/Tabs/TabModes"));
    const std::string refill = "Canvas/StationPage/ZombieCaptureButton/Refill";
    driver.AdvanceSeconds(1.5);
    EXPECT_FALSE(driver.IsShown(refill));  // full: nothing refills

    profile->ModifyCurrentEnergy(-1, false);
    driver.AdvanceSeconds(2.5);
    ASSERT_TRUE(driver.IsShown(refill));
    const int left = static_cast<int>(controller->CurrentReplenishmentTimeInSecond());
    EXPECT_EQ(driver.ReadText(refill), StationRefillText(left));
    EXPECT_NE(driver.ReadText(refill),
              StationRefillText(static_cast<int>(profile->CalculateReplenishmentTimeInSecond())))
        << "it counts down";
}

}  // namespace
}  // namespace rh
