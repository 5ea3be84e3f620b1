// The first-time tutorials in the running game: a fresh player is shown them over their nodes, pressing the
// highlighted node moves them on, the end is remembered across a restart, and a tutorial whose node is
// missing or goes away never holds the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScriptedPlayer.h"
#include "battle/BoosterPanel.h"
#include "battle/GameController.h"
#include "battle/InBattlePanel.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerStores.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "shell/tutorial/TutorialController.h"
#include "support/GameDriver.h"
#include "support/ScriptedPlay.h"

namespace rh {
namespace {

constexpr const char* PANEL = "Canvas/TutorialPanel";
constexpr const char* TEXT = "Canvas/TutorialPanel/TextBox/Text";
constexpr const char* CONTINUE = "Canvas/TutorialPanel/ContinueButton";
constexpr const char* MERGE = "Canvas/HomePanel/UpgradeButtons/UpgradeTrainPanel/MergeWagon/Button";
constexpr const char* BUY = "Canvas/HomePanel/UpgradeButtons/UpgradeTrainPanel/BuyWagon/Button";
constexpr const char* BOOSTER_BUTTON = "Canvas/RightPanel/BoosterButton";
constexpr const char* BOSS_BUTTON = "Canvas/InBattlePanel/BossFightButton";
constexpr const char* FREE_BOOSTER = "Canvas/BoosterPanel/Window/Rows/BonusAttack/FreeButton";

GameDriver::Options WithTutorials() {
    GameDriver::Options o;
    o.tutorials = true;
    return o;
}

class TutorialFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Boot(false)); }

    void Boot(bool restart) {
        ASSERT_TRUE(restart ? driver.Restart() : driver.Start());
        ASSERT_TRUE(driver.WaitForGameplay());
        UIMainManager* ui = UIMainManager::ExistingInstance();
        tutorial = TutorialController::Instance();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(ui->tutorialPanel.Get(), tutorial);
    }

    bool UntilReady(double seconds = 5.0) {
        return driver.AdvanceUntil([this] { return tutorial->IsStepReady(); }, seconds);
    }

    // The highlight frame stands over the node with its margin, and only the node takes a press.
    void ExpectHighlighted(const char* path) {
        const Rect node = driver.FindNode(path)->GetComponent<RectTransform>()->CanvasRect();
        const Rect frame = tutorial->target->CanvasRect();
        EXPECT_NEAR(frame.center().x, node.center().x, 0.5f) << path;
        EXPECT_NEAR(frame.center().y, node.center().y, 0.5f) << path;
        EXPECT_NEAR(frame.width, node.width + TutorialController::TARGET_EXTRA_WIDTH, 0.5f) << path;
        EXPECT_EQ(tutorial->PressPath(), path);
    }

    GameDriver driver{WithTutorials()};
    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialFlowTest, AFreshPlayerIsWelcomedThenGuidedToMergeAndARestartShowsNeitherAgain) {
    // The welcome: a text over the dimmed screen and a tap anywhere to go on.
    EXPECT_EQ(tutorial->dataTutOndoing.name, "StartGame");
    ASSERT_TRUE(UntilReady());
    EXPECT_TRUE(driver.IsShown(PANEL));
    EXPECT_EQ(driver.ReadText(TEXT), "Zombies are coming! Your train shoots them down on its own.");
    EXPECT_FALSE(driver.Press(MERGE)) << "the welcome covers the screen";
    ASSERT_TRUE(driver.Press(CONTINUE));
    EXPECT_FALSE(tutorial->IsRunning());
    driver.AdvanceFrames(2);
    EXPECT_FALSE(driver.IsShown(PANEL));

    // The first gold that pays for a merge (and not yet for a wagon) starts the merge tutorial over the merge
    // button.
    const Train* train = GameController::Instance()->train;
    ASSERT_TRUE(train && train->CanMerge()) << "the first train has two equal wagons";
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    player->AddGold(BigInteger(70) - player->currentGold);
    EXPECT_EQ(tutorial->dataTutOndoing.name, "StartMerge");
    ASSERT_TRUE(UntilReady());
    ExpectHighlighted(MERGE);
    EXPECT_EQ(driver.ReadText(TEXT), "Merge two equal wagons into a stronger one.");
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the hand holds the game";
    const ::testing::AssertionResult elsewhere = driver.Press(BUY);
    EXPECT_FALSE(elsewhere);
    EXPECT_NE(std::string(elsewhere.message()).find("GuideMask"), std::string::npos) << elsewhere.message();

    const size_t wagons = train->wagons.size();
    ASSERT_TRUE(driver.Press(MERGE)) << "the hole lets the press through";
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(GameManager::Profile<TutorialProfile>()->isCompleteBuyAndMerge);
    EXPECT_TRUE(driver.AdvanceUntil([&] { return train->wagons.size() == wagons - 1; }, 3.0)) << "the press merged";
    EXPECT_FALSE(driver.IsShown(PANEL));

    // Saved with the profiles; the next start shows no welcome and gold starts no merge tutorial.
    ASSERT_NO_FATAL_FAILURE(Boot(true));
    EXPECT_EQ(PlayerStores::Settings().GetInt("isCompleteBuyAndMerge", 0), 1);
    EXPECT_FALSE(tutorial->IsRunning());
    GameManager::Profile<PlayerProfile>()->AddGold(BigInteger(500));
    driver.AdvanceSeconds(1.0);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_FALSE(driver.IsShown(PANEL));
}

TEST_F(TutorialFlowTest, TheBoosterTutorialLeadsFromTheButtonToTheFreeBoosterAndEndsOnATap) {
    ASSERT_TRUE(UntilReady());
    ASSERT_TRUE(driver.Press(CONTINUE));
    ScreenHooks::StartTutorial("UseBoosterCountDown");
    ASSERT_TRUE(UntilReady());
    ExpectHighlighted(BOOSTER_BUTTON);
    ASSERT_TRUE(driver.Press(BOOSTER_BUTTON));
    // The pop-up reports its opening when its rows are filled; the next step points at the free booster.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return tutorial->stepTutorial == 1 && tutorial->IsStepReady(); }, 5.0));
    ExpectHighlighted(FREE_BOOSTER);
    ASSERT_TRUE(driver.Press(FREE_BOOSTER));
    EXPECT_EQ(tutorial->stepTutorial, 2);
    // The last step only talks; it shows while the pop-up holds the game for its free activation.
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(driver.ReadText(TEXT), "Boosters make your train stronger for a while.");
    ASSERT_TRUE(driver.Press(CONTINUE));
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_TRUE(GameManager::Profile<TutorialProfile>()->isCompleteUseBooster);
    driver.AdvanceFrames(2);
    ASSERT_TRUE(driver.Press("Canvas/BoosterPanel/Window/CloseButton"));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TutorialFlowTest, AnUntimedLevelShowsTheBossButtonAndCallingTheBossEndsItsTutorial) {
    ASSERT_TRUE(UntilReady());
    ASSERT_TRUE(driver.Press(CONTINUE));
    GameController* battle = GameController::Instance();
    InBattlePanel* hud = driver.FindPanel<InBattlePanel>();
    ASSERT_NE(hud, nullptr);
    // A replayed level without its time limit offers the boss fight.
    hud->SetNormalLevelInfo(battle->curStage.stage, battle->curLevel.level, battle->curLevel, false);
    EXPECT_EQ(tutorial->dataTutOndoing.name, "UseSummonBossFirstTime");
    ASSERT_TRUE(UntilReady());
    ExpectHighlighted(BOSS_BUTTON);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(driver.Press(BOSS_BUTTON));
    EXPECT_TRUE(battle->isBossLevel);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(GameManager::Profile<TutorialProfile>()->isCompleteClickFightBoss);
}

TEST_F(TutorialFlowTest, TutorialsOfMissingOrVanishingNodesNeverHoldTheGame) {
    ASSERT_TRUE(UntilReady());
    ASSERT_TRUE(driver.Press(CONTINUE));
    LogCapture log;
    // A screen this build does not have: left out at once.
    TutorialStepData stale;
    stale.TutWindowRectTransform = "Canvas/NoSuchPanel/Levels/Level1";
    stale.isShowHand = true;
    tutorial->tutorialTransformData.push_back({"StaleTutorial", {stale}});
    ScreenHooks::StartTutorial("StaleTutorial");
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tutorial StaleTutorial: skipped"));

    // The highlighted node goes away while the hand holds the game: the tutorial ends unfinished.
    ScreenHooks::StartTutorial("UseBoosterCountDown");
    ASSERT_TRUE(UntilReady());
    ASSERT_EQ(Time::timeScale(), 0.0f);
    driver.FindNode("Canvas/RightPanel")->SetActive(false);
    driver.AdvanceSeconds(TutorialController::TARGET_LOST_GRACE + 0.2);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::Profile<TutorialProfile>()->isCompleteUseBooster) << "to be offered again";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Canvas/RightPanel/BoosterButton is not shown"));
    driver.FindNode("Canvas/RightPanel")->SetActive(true);
    driver.AdvanceFrames(2);
    EXPECT_FALSE(driver.IsShown(PANEL));
    EXPECT_TRUE(driver.Press(BOOSTER_BUTTON)) << "nothing covers the screen any more";
}

TEST_F(TutorialFlowTest, TheMergeTutorialWaitsForATrainThatCanMerge) {
    ASSERT_TRUE(UntilReady());
    ASSERT_TRUE(driver.Press(CONTINUE));
    // Wagons 2 and 1: nothing to merge, so a merge tutorial would hold the game over a refused press.
    GameController* battle = GameController::Instance();
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    player->AddGold(-player->currentGold);
    ASSERT_TRUE(battle->MergeWagons());
    battle->AddWagons();
    ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->train->WagonLevels() == std::vector<int>{2, 1}; }, 3.0));
    ASSERT_FALSE(battle->train->CanMerge());
    player->AddGold(BigInteger(70));
    driver.AdvanceSeconds(1.0);
    EXPECT_NE(tutorial->dataTutOndoing.name, "StartMerge");
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Two equal wagons again: the next gold shows it.
    player->AddGold(BigInteger(100));
    if (tutorial->dataTutOndoing.name == "StartBuy") {
        ASSERT_TRUE(UntilReady());
        ASSERT_TRUE(driver.Press(BUY));
    }
    ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->train->CanMerge(); }, 3.0));
    player->AddGold(BigInteger(10));
    EXPECT_EQ(tutorial->dataTutOndoing.name, "StartMerge");
}

TEST(TutorialScriptedPlayTest, TheScriptedPlayerFollowsTheTutorialsAndKeepsWinning) {
    GameDriver driver(WithTutorials());
    LogCapture log;
    ASSERT_TRUE(driver.Start());
    ScriptedPlayer player(true);
    test::PlayFor(driver, player, 300.0);
    const PlayerProfile* profile = GameManager::Profile<PlayerProfile>();
    const TutorialProfile* tutorials = GameManager::Profile<TutorialProfile>();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(tutorials, nullptr);
    EXPECT_GE((profile->currentGameStage - 1) * 10 + profile->currentGameLevel, 9);
    EXPECT_TRUE(tutorials->isCompleteBuyAndMerge);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Tutorial StartGame: finished"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Tutorial StartMerge: finished"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "ends unfinished")) << "every step it was shown, it did";
}

}  // namespace
}  // namespace rh
