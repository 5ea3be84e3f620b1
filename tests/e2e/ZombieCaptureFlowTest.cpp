// Zombie Capture in the running game: entering from the normal battle, tapping the board's zombies, the
// trains, the end screen's claim and the energy it spends, and the extra-energy pop-up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "framework/input/ClickableObject.h"
#include "framework/ui/LoadingUI.h"
#include "framework/utils/NumberConverter.h"
#include "minigames/ZombieCaptureProfile.h"
#include "minigames/capture/ZombieCaptureController.h"
#include "minigames/capture/ZombieCaptureData.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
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

bool InGameplay() {
    GameManager* gm = GameManager::Instance();
    return SceneManager::ActiveScene().name() == "Gameplay" && gm && gm->isInGameplay &&
           UIMainManager::ExistingInstance();
}

class ZombieCaptureFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads = std::make_shared<ScriptedAdsMediation>();
        AdsMediation::SetService(ads);
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(InGameplay, 10.0));
        ui = UIMainManager::ExistingInstance();
        ASSERT_TRUE(driver.AdvanceUntil([this] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 10.0));
        battle = GameController::ExistingInstance();
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(driver.AdvanceUntil([this] { return battle->state == GameState::Battle; }, 10.0));
        controller = ZombieCaptureController::Current();
        ASSERT_NE(controller, nullptr);
        profile = GameManager::Profile<ZombieCaptureProfile>();
        player = GameManager::Profile<PlayerProfile>();
        tutorial = GameManager::Profile<TutorialProfile>();
        ASSERT_TRUE(profile && player && tutorial);
        data = GameManager::Data<ZombieCaptureData>();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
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

    // Taps every zombie of the front row, the way a finger on its tile does.
    void TapFrontRow() {
        for (int col = 0; col < controller->Game().Board().Columns(); ++col) {
            if (controller->Game().Board().ZombieAt(0, col) == ZombieCaptureBoard::NO_ZOMBIE) continue;
            ZC_Tile* tile = controller->TileAt(0, col);
            ASSERT_NE(tile, nullptr);
            tile->GetComponent<ClickableObject>()->NotifyOnObjectClickEvent();
        }
    }

    GameDriver driver;
    std::shared_ptr<ScriptedAdsMediation> ads;
    UIMainManager* ui = nullptr;
    GameController* battle = nullptr;
    ZombieCaptureController* controller = nullptr;
    ZombieCaptureProfile* profile = nullptr;
    PlayerProfile* player = nullptr;
    TutorialProfile* tutorial = nullptr;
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

}  // namespace
}  // namespace rh
