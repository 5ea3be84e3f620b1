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
#include "framework/events/EventManager.h"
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

class GuidedTutorialFlowTest : public ::testing::TestWithParam<Case> {};

TEST_P(GuidedTutorialFlowTest, EachStepHighlightsTheNodeThatMovesItOn) {
    const Case& c = GetParam();
    GameDriver::Options options;
    options.tutorials = true;
    GameDriver driver(options);
    ASSERT_TRUE(driver.StartToGameplay());
    TutorialController* tutorial = TutorialController::Instance();
    ASSERT_NE(tutorial, nullptr);
    // The welcome first.
    ASSERT_TRUE(driver.AdvanceUntil([tutorial] { return tutorial->IsStepReady(); }, 5.0));
    ASSERT_TRUE(driver.Press(tutorial->PressPath()));
    ASSERT_TRUE(driver.AdvanceUntil([tutorial] { return !tutorial->IsRunning(); }, 5.0));
    GameController::Instance()->curLevel.targetEnemyKill = 1000000;  // the level goes on meanwhile

    // A player at the mode's stage who has done every other side-mode tutorial.
    TutorialProfile* flags = GameManager::Profile<TutorialProfile>();
    flags->isCompleteBossHunt = true;
    flags->isCompleteRescue = true;
    flags->isCompleteExpedition = true;
    flags->isCompleteSummonPet = true;
    flags->isCompleteBuy = true;
    flags->isCompleteBuyAndMerge = true;
    flags->*c.flag = false;
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    player->currentGameStage = c.stage;
    // An upgrade a step asks for is paid.
    player->AddGold(BigInteger(1000000000));
    player->AddTrainTicket(BigInteger(1000000));
    player->AddZombieDNA(BigInteger(1000000));
    if (c.ownsCore) {
        ServiceManager* services = ServiceManager::ExistingInstance();
        TrainCoreManager* cores = services ? services->TrainCoreManager.get() : nullptr;
        ASSERT_NE(cores, nullptr);
        cores->CreatNewCorePreBattle(1);
        cores->CompleteNewCore();
    }
    NextLevelEvent next;
    EventManager::Instance().Raise(next);
    driver.AdvanceFrames(2);

    LogCapture log;
    ScreenHooks::StartTutorial(c.tutorial);
    ASSERT_EQ(tutorial->dataTutOndoing.name, c.tutorial);
    for (size_t i = 0; i < c.presses.size(); ++i) {
        ASSERT_TRUE(driver.AdvanceUntil([tutorial] { return tutorial->IsStepReady(); }, 6.0))
            << "step " << i << " never showed; running: " << tutorial->IsRunning() << "; " << Warnings(log);
        EXPECT_EQ(tutorial->stepTutorial, static_cast<int>(i));
        ASSERT_EQ(tutorial->PressPath(), c.presses[i]);
        ASSERT_TRUE(driver.Press(c.presses[i]));
        // Some screens report a moment later (the summon results once their cards are dealt).
        ASSERT_TRUE(driver.AdvanceUntil(
            [tutorial, i] { return !tutorial->IsRunning() || tutorial->stepTutorial > static_cast<int>(i); }, 5.0))
            << "pressing " << c.presses[i] << " did not move the tutorial on";
    }
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_TRUE(flags->*c.flag) << "the end is remembered";
}

const std::string RAID_TAB = "Canvas/BottomPanel/Tabs/TabRaid";
const std::string ROWS = "Canvas/RaidPage/List/Content/";
const std::string START = "Canvas/ExtraModeInfoPanel/Window/EnterButton";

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
             {"Canvas/BottomPanel/Tabs/TabModes", "Canvas/StationPage/TrainCoreButton",
              "Canvas/TrainCoreInStationPanel/Window/Grid/Content/Slot0",
              "Canvas/TrainCoreInStationPanel/Window/Detail/Actions/EquipButton"},
             true},
        Case{"FirstTimeZombieLabUpgrade",
             15,
             &TutorialProfile::isCompleteZombieLab,
             {"Canvas/BottomPanel/Tabs/TabModes", "Canvas/StationPage/ZombieLabButton",
              "Canvas/ZombieLabPanel/Window/Detail/UpgradeAble/ResearchButton"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.tutorial); });

}  // namespace
}  // namespace rh
