// The tutorials that lead through several screens, in the running game: from the bottom bar to a side mode's row
// and its level dialog, through the equipment tabs, the shop's summons or the station's rooms, each step
// highlighting a node the player presses, until the tutorial is remembered.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/input/ClickableObject.h"
#include "minigames/capture/ZombieCaptureBoard.h"
#include "minigames/capture/ZombieCaptureController.h"
#include "progression/NewItemUnlockedPanel.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"
#include "shell/tutorial/TutorialController.h"
#include "station/TrainCoreManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

std::string Warnings(const LogCapture& log) {
    std::string all;
    for (const LogEntry& e : log.Entries())
        if (e.level >= LogLevel::Warning) all += e.message + "\n";
    return all;
}

struct Case {
    const char* tutorial;
    int stage;
    bool TutorialProfile::*flag;
    std::vector<std::string> presses;  // the node each step highlights, in order
    bool ownsCore = false;             // a core from an expedition waits in the inventory
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.tutorial;
}

// The game with its tutorials, past the welcome, the level going on meanwhile.
class GuidedTutorialFixture {
protected:
    static GameDriver::Options WithTutorials() {
        GameDriver::Options options;
        options.tutorials = true;
        return options;
    }

    void Boot() {
        ASSERT_TRUE(driver.StartToGameplay());
        tutorial = TutorialController::Instance();
        ASSERT_NE(tutorial, nullptr);
        // The welcome first.
        ASSERT_TRUE(driver.AdvanceUntil([this] { return tutorial->IsStepReady(); }, 5.0));
        ASSERT_TRUE(driver.Press(tutorial->PressPath()));
        ASSERT_TRUE(driver.AdvanceUntil([this] { return !tutorial->IsRunning(); }, 5.0));
        GameController::Instance()->curLevel.targetEnemyKill = 1000000;
        flags = GameManager::Profile<TutorialProfile>();
        player = GameManager::Profile<PlayerProfile>();
    }

    // A player at `stage` who has done every side-mode tutorial and can pay what a step asks for.
    void ReachStage(int stage) {
        flags->isCompleteBossHunt = true;
        flags->isCompleteRescue = true;
        flags->isCompleteExpedition = true;
        flags->isCompleteSummonPet = true;
        flags->isCompleteBuy = true;
        flags->isCompleteBuyAndMerge = true;
        player->currentGameStage = stage;
        player->AddGold(BigInteger(1000000000));
        player->AddTrainTicket(BigInteger(1000000));
        player->AddZombieDNA(BigInteger(1000000));
        player->AddDiamond(BigInteger(100000));
    }

    void NextLevel() {
        NextLevelEvent next;
        EventManager::Instance().Raise(next);
        driver.AdvanceFrames(2);
    }

    // Presses what the running step highlights once it is ready, and waits for the tutorial to move on.
    void PressStep(double readyWithin = 6.0) {
        ASSERT_TRUE(driver.AdvanceUntil([this] { return tutorial->IsStepReady(); }, readyWithin))
            << tutorial->dataTutOndoing.name << ": step " << tutorial->stepTutorial << " never showed";
        const std::string name = tutorial->dataTutOndoing.name;
        const int step = tutorial->stepTutorial;
        ASSERT_TRUE(driver.Press(tutorial->PressPath()));
        ASSERT_TRUE(driver.AdvanceUntil(
            [&] { return tutorial->dataTutOndoing.name != name || tutorial->stepTutorial > step; }, 5.0))
            << name << ": pressing " << tutorial->PressPath() << " did not move the tutorial on";
    }

    GameDriver driver{WithTutorials()};
    TutorialController* tutorial = nullptr;
    TutorialProfile* flags = nullptr;
    PlayerProfile* player = nullptr;
};

class GuidedTutorialFlowTest : public GuidedTutorialFixture, public ::testing::TestWithParam<Case> {};

TEST_P(GuidedTutorialFlowTest, EachStepHighlightsTheNodeThatMovesItOn) {
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Boot());
    ReachStage(c.stage);
    flags->*c.flag = false;
    if (c.ownsCore) {
        ServiceManager* services = ServiceManager::ExistingInstance();
        TrainCoreManager* cores = services ? services->TrainCoreManager.get() : nullptr;
        ASSERT_NE(cores, nullptr);
        cores->CreatNewCorePreBattle(1);
        cores->CompleteNewCore();
    }
    NextLevel();

    LogCapture log;
    ScreenHooks::StartTutorial(c.tutorial);
    ASSERT_EQ(tutorial->dataTutOndoing.name, c.tutorial);
    for (size_t i = 0; i < c.presses.size(); ++i) {
        ASSERT_TRUE(driver.AdvanceUntil([this] { return tutorial->IsStepReady(); }, 6.0))
            << "step " << i << " never showed; running: " << tutorial->IsRunning() << "; " << Warnings(log);
        EXPECT_EQ(tutorial->stepTutorial, static_cast<int>(i));
        ASSERT_EQ(tutorial->PressPath(), c.presses[i]);
        ASSERT_TRUE(driver.Press(c.presses[i]));
        // Some screens report a moment later (the summon results once their cards are dealt).
        ASSERT_TRUE(driver.AdvanceUntil(
            [this, i] { return !tutorial->IsRunning() || tutorial->stepTutorial > static_cast<int>(i); }, 5.0))
            << "pressing " << c.presses[i] << " did not move the tutorial on";
    }
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_TRUE(flags->*c.flag) << "the end is remembered";
}

class GuidedTutorialChainTest : public GuidedTutorialFixture, public ::testing::Test {};

// The first summon unlocks new pets, whose pop-up would cover the buttons both tutorials point at: the pets
// wait for the summon tutorial and the equipping one its result's closing starts, and come after them.
TEST_F(GuidedTutorialChainTest, TheNewPetsOfTheFirstSummonArePresentedOnceTheTutorialsItLeadsIntoEnd) {
    const std::string newItemPath = "Canvas/NewItemUnlockedPanel";
    ASSERT_NO_FATAL_FAILURE(Boot());
    ReachStage(5);
    flags->isCompleteSummonPet = false;
    flags->isCompleteEquipPet = false;
    NextLevel();
    auto* newItem = driver.FindPanel<NewItemUnlockedPanel>();
    ASSERT_NE(newItem, nullptr);

    ScreenHooks::StartTutorial("SummonPet");
    while (tutorial->dataTutOndoing.name == "SummonPet") {
        ASSERT_NO_FATAL_FAILURE(PressStep());
        EXPECT_FALSE(driver.IsShown(newItemPath));
    }
    EXPECT_TRUE(flags->isCompleteSummonPet);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return tutorial->dataTutOndoing.name == "EquipPet"; }, 3.0));
    EXPECT_TRUE(newItem->IsWaiting());
    EXPECT_FALSE(newItem->queueNewlyUnlockedItemData.empty());
    while (tutorial->IsRunning()) {
        ASSERT_NO_FATAL_FAILURE(PressStep());
        EXPECT_TRUE(!tutorial->IsRunning() || !driver.IsShown(newItemPath));
    }
    EXPECT_TRUE(flags->isCompleteEquipPet);

    // Then each new pet in turn, paying its unlock reward.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(newItemPath); }, 2.0));
    const BigInteger before = player->currentDiamond;
    int presented = 0;
    while (driver.IsShown(newItemPath) && presented < 20) {
        ASSERT_TRUE(driver.Press(newItemPath + "/Window/ClaimX1Button"));
        driver.AdvanceSeconds(0.5);
        ++presented;
    }
    EXPECT_GT(presented, 0);
    EXPECT_TRUE(newItem->queueNewlyUnlockedItemData.empty());
    EXPECT_GT(player->currentDiamond, before);
}

// The first visit of Zombie Capture: the tutorial leads to the station's room and steps aside while the player
// clears the first board; the won level's claim ends it, and the claim leads on to the lab's tutorial.
class ZombieCaptureTutorialTest : public GuidedTutorialChainTest {
protected:
    // Through the station tab and the room into the first board, which the tutorial leaves to the player.
    void EnterTheFirstBoard() {
        ASSERT_NO_FATAL_FAILURE(Boot());
        ReachStage(6);
        flags->isCompleteZombieCapture = false;
        flags->isCompleteZombieLab = false;
        NextLevel();
        capture = ZombieCaptureController::Current();
        ASSERT_NE(capture, nullptr);
        battle = GameController::Instance();
        LogCapture log;
        ScreenHooks::StartTutorial("FirstTimeZombieCapture");
        ASSERT_EQ(tutorial->dataTutOndoing.name, "FirstTimeZombieCapture");
        ASSERT_NO_FATAL_FAILURE(PressStep());  // the station tab
        ASSERT_NO_FATAL_FAILURE(PressStep());  // the Zombie Capture room
        ASSERT_TRUE(driver.AdvanceUntil(
            [&] {
                return battle->gameMode == GameMode::ZombieCapture && capture->Game().TotalZombieCount() > 0 &&
                       !driver.IsShown("Canvas/LoadingUI");
            },
            15.0));
        // Nothing covers the board and nothing holds the game, however long the player takes.
        driver.AdvanceSeconds(6.0);
        EXPECT_EQ(tutorial->dataTutOndoing.name, "FirstTimeZombieCapture") << Warnings(log);
        EXPECT_FALSE(tutorial->IsVisible());
        EXPECT_GT(Time::timeScale(), 0.0f);
    }

    ZombieCaptureController* capture = nullptr;
    GameController* battle = nullptr;
};

TEST_F(ZombieCaptureTutorialTest, ItWaitsThroughTheBoardAndEndsWithTheClaimOfTheWin) {
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstBoard());
    for (int col = 0; col < capture->Game().Board().Columns(); ++col) {
        if (capture->Game().Board().ZombieAt(0, col) == ZombieCaptureBoard::NO_ZOMBIE) continue;
        ZC_Tile* tile = capture->TileAt(0, col);
        ASSERT_NE(tile, nullptr);
        tile->GetComponent<ClickableObject>()->NotifyOnObjectClickEvent();
    }
    // The won level's claim is the last step.
    const std::string claim = "Canvas/ZombieCaptureEndGamePanel/Win/CollectX1Button";
    ASSERT_TRUE(driver.AdvanceUntil([this] { return tutorial->IsStepReady(); }, 30.0));
    EXPECT_EQ(tutorial->PressPath(), claim);
    ASSERT_TRUE(driver.Press(claim));
    driver.AdvanceFrames(2);
    EXPECT_TRUE(flags->isCompleteZombieCapture);
    EXPECT_EQ(tutorial->dataTutOndoing.name, "FirstTimeZombieLabUpgrade");
    ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->gameMode == GameMode::Normal; }, 5.0));
}

// Leaving is not undone at once (the return to the normal run would start the tutorial again and lead the
// player straight back in): it comes again from the next level.
TEST_F(ZombieCaptureTutorialTest, LeavingBeforeTheWinAbandonsItUnrememberedAndItComesAgainFromTheNextLevel) {
    ASSERT_NO_FATAL_FAILURE(EnterTheFirstBoard());
    ASSERT_TRUE(driver.Press("Canvas/ZombieCaptureInGamePanel/BackButton"));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->gameMode == GameMode::Normal; }, 15.0));
    driver.AdvanceSeconds(2.0);
    EXPECT_FALSE(tutorial->IsRunning()) << "the return to the normal run does not start it again";
    EXPECT_FALSE(flags->isCompleteZombieCapture);
    EXPECT_GT(Time::timeScale(), 0.0f);
    ScreenHooks::StartTutorial("FirstTimeZombieCapture");
    EXPECT_FALSE(tutorial->IsRunning());
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
    ScreenHooks::StartTutorial("FirstTimeZombieCapture");
    EXPECT_EQ(tutorial->dataTutOndoing.name, "FirstTimeZombieCapture");
}

const std::string RAID_TAB = "Canvas/BottomPanel/Tabs/TabRaid";
const std::string ROWS = "Canvas/RaidPage/List/Content/";
const std::string START = "Canvas/ExtraModeInfoPanel/Window/EnterButton";

class SideModeTutorialTest : public GuidedTutorialFixture, public ::testing::Test {};

// A first Boss Hunt guide given up midway (a pop-up covered its second step) starts again at the next level
// with the side-mode list still open: its first step still leads on from the side-mode tab.
TEST_F(SideModeTutorialTest, StartedWithTheSideModeListOpenTheGuideStillMovesOnFromTheSideModeTab) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ReachStage(5);
    flags->isCompleteBossHunt = false;
    NextLevel();
    ASSERT_TRUE(driver.Press(RAID_TAB));
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown("Canvas/RaidPage"));

    ScreenHooks::StartTutorial("BossHunt");
    ASSERT_TRUE(driver.AdvanceUntil([this] { return tutorial->IsStepReady(); }, 6.0));
    ASSERT_EQ(tutorial->PressPath(), RAID_TAB);
    ASSERT_TRUE(driver.Press(RAID_TAB));
    EXPECT_TRUE(driver.AdvanceUntil([this] { return tutorial->stepTutorial == 1; }, 5.0))
        << "the game stays held on a step that cannot end";
}

// Two guides hold the game on a button that spends what the side modes give: the head upgrade (tickets) and
// the first chip summon (chips from Traffic Escape, which a player may leave before winning any). A player
// without it would be held there for good, so each guide waits for a level at which the player can pay.
TEST_F(SideModeTutorialTest, AGuideThatSpendsWaitsForALevelAtWhichThePlayerCanPay) {
    struct Case {
        const char* guide;
        int stage;
        bool TutorialProfile::*flag;
        void (*spendAll)(PlayerProfile&);
        void (*earn)(PlayerProfile&);
    };
    const Case cases[] = {
        {"FirstTimeUpgradeTrainHead", 8, &TutorialProfile::isCompleteUpgradeTrainHead,
         [](PlayerProfile& p) { p.trainTicket = BigInteger(0); },
         [](PlayerProfile& p) { p.AddTrainTicket(BigInteger(1000000)); }},
        {"FirstTimeChipSocket", 15, &TutorialProfile::isCompleteChipSocket,
         [](PlayerProfile& p) { p.currentChip = BigInteger(0); },
         [](PlayerProfile& p) { p.AddChip(BigInteger(1000)); }},
    };
    ASSERT_NO_FATAL_FAILURE(Boot());
    GameController* battle = GameController::Instance();
    int loads = 0;
    EventManager::Instance().AddListener<CompleteLoadLevelEvent>(this, [&](CompleteLoadLevelEvent&) { ++loads; });
    const auto loadLevel = [&] {
        const int before = loads;
        battle->currentMapPrefab = nullptr;  // a level on a new map: the guides are looked at after its load
        battle->StartInitBattle();
        return driver.AdvanceUntil([&] { return loads > before; }, 15.0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guide);
        ReachStage(c.stage);
        for (const TutorialProfile::SavedFlag& saved : TutorialProfile::SAVED_FLAGS)
            flags->*saved.flag = saved.flag != c.flag;
        c.spendAll(*player);
        LogCapture log;
        ASSERT_TRUE(loadLevel());
        driver.AdvanceSeconds(1.0);
        EXPECT_FALSE(tutorial->IsRunning());
        EXPECT_GT(Time::timeScale(), 0.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "guide waits"));

        c.earn(*player);
        ASSERT_TRUE(loadLevel());
        EXPECT_EQ(tutorial->dataTutOndoing.name, c.guide);
        tutorial->EndTutorial();
        driver.AdvanceSeconds(0.5);
    }
    EventManager::Instance().RemoveAllListeners(this);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GuidedTutorialFlowTest,
    ::testing::Values(
        Case{"BossHunt", 5, &TutorialProfile::isCompleteBossHunt, {RAID_TAB, ROWS + "BossHunt/EnterButton", START}},
        Case{"FirstTimeRescue",
             8,
             &TutorialProfile::isCompleteRescue,
             {RAID_TAB, ROWS + "RescueCitizen/EnterButton", START}},
        Case{"Expedition",
             12,
             &TutorialProfile::isCompleteExpedition,
             {RAID_TAB, ROWS + "Expedition/EnterButton", START, "Canvas/ExpeditionTrainPanel/Trains/Train0",
              "Canvas/ExpeditionTrainPanel/StartButton"}},
        Case{"EquipPet",
             5,
             &TutorialProfile::isCompleteEquipPet,
             {"Canvas/BottomPanel/Tabs/TabWeapon", "Canvas/WeaponPage/TabBar/TabPet",
              "Canvas/WeaponPage/Contents/PetPanel/Buttons/AutoEquipButton"}},
        Case{"FirstTimeUpgradeTrainHead",
             8,
             &TutorialProfile::isCompleteUpgradeTrainHead,
             {"Canvas/BottomPanel/Tabs/TabWeapon",
              "Canvas/WeaponPage/Contents/TrainHeadPanel/List/Content/TrainHeadItemPrefab0/UseUpgradeGroup/"
              "UpgradeButton"}},
        Case{"TrainCore",
             15,
             &TutorialProfile::isCompleteTrainCore,
             {"Canvas/BottomPanel/Tabs/TabModes", "Canvas/StationPage/TutImgParent/TrainCoreMask",
              "Canvas/TrainCoreInStationPanel/Window/Grid/Content/Slot0",
              "Canvas/TrainCoreInStationPanel/Window/Detail/Actions/EquipButton"},
             true},
        Case{"SummonPet",
             5,
             &TutorialProfile::isCompleteSummonPet,
             {"Canvas/BottomPanel/Tabs/TabShop", "Canvas/ShopPage/Tabs/TabSummon",
              "Canvas/ShopPage/SummonShop/PetGroup/Option1Button", "Canvas/SummonResultPanel/Window/CloseButton"}},
        Case{"SummonWeapon",
             8,
             &TutorialProfile::isCompleteSummonWeapon,
             {"Canvas/BottomPanel/Tabs/TabShop", "Canvas/ShopPage/Tabs/TabSummon",
              "Canvas/ShopPage/SummonShop/WeaponGroup/Option1Button", "Canvas/SummonResultPanel/Window/CloseButton",
              "Canvas/BottomPanel/Tabs/TabWeapon", "Canvas/WeaponPage/Contents/WeaponPanel/Buttons/AutoEquipButton"}},
        Case{"FirstTimeZombieLabUpgrade",
             15,
             &TutorialProfile::isCompleteZombieLab,
             {"Canvas/BottomPanel/Tabs/TabModes", "Canvas/StationPage/TutImgParent/ZombieLabMask",
              "Canvas/ZombieLabPanel/Window/Detail/UpgradeAble/ResearchButton"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.tutorial); });

}  // namespace
}  // namespace rh
