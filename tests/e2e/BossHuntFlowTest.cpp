// Boss Hunt in the running game: entered from the modes page through the level dialog, fought on its own map,
// won or given up, and the way back to the normal level; the dialog's key, advertisement and sweep states;
// the daily key refill at midnight and across a pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "battle/AgentDamageable.h"
#include "battle/BossZombie.h"
#include "battle/GameController.h"
#include "battle/WinPanel.h"
#include "battle/train/Train.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/SplineTrack.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
#include "framework/ui/TabsUI.h"
#include "liveops/QuestManager.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/bosshunt/BossHuntController.h"
#include "modes/bosshunt/Human.h"
#include "modes/common/BossRaidPanel.h"
#include "modes/common/ExtraModeInBattlePanel.h"
#include "modes/common/ExtraModeInfoPanel.h"
#include "services/AdManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "support/AnalyticsParam.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

const std::string MODES_TAB = "Canvas/BottomPanel/Tabs/TabRaid";
const std::string ROW = "Canvas/RaidPage/List/Content/BossHunt";
const std::string ROW_KEYS = ROW + "/KeyGroup/KeysValue/Keys";
const std::string DIALOG = "Canvas/ExtraModeInfoPanel";
const std::string WINDOW = DIALOG + "/Window";
const std::string HUD = "Canvas/ExtraModeInBattlePanel";
const std::string WIN_CLAIM = "Canvas/WinPanel/Frame/ClaimButton";

using test::Param;

class BossHuntFlowTest : public GameplayFlowTest, public EventListenerOwner {
protected:
    explicit BossHuntFlowTest(GameDriver::Options options = {}) : GameplayFlowTest(std::move(options)) {}
    void SetUp() override { Boot(); }
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
    }

    void Boot() {
        ASSERT_NO_FATAL_FAILURE(BootToMainScreen());
        keys = GameManager::Profile<BossHuntProfile>();
        data = GameManager::Data<BossHuntData>();
        ASSERT_TRUE(keys && data);
        bossHunt = dynamic_cast<BossHuntController*>(battle->bossHuntController);
        ASSERT_NE(bossHunt, nullptr);
        // A player at the stage that opens Boss Hunt, past its tutorials.
        PlaceAtStage(5, {&TutorialProfile::isCompleteBossHunt, &TutorialProfile::isCompleteSummonPet});
    }

    void OpenDialog() {
        ASSERT_TRUE(PressAndSettle(MODES_TAB));
        ASSERT_TRUE(driver.IsShown("Canvas/RaidPage"));
        ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
        ASSERT_TRUE(driver.IsShown(DIALOG));
    }

    bool Interactable(const std::string& path) const {
        GameObject* node = driver.FindNode(path);
        Button* button = node ? node->GetComponent<Button>() : nullptr;
        return button && button->interactable();
    }

    // Starts the level shown in the dialog and waits for the chase to run with its boss.
    void EnterAndWaitForTheBoss() {
        ASSERT_TRUE(PressAndSettle(WINDOW + "/EnterButton"));
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] { return bossHunt->gameState == GameState::Battle && bossHunt->boss.Get() != nullptr; }, 15.0));
        EXPECT_EQ(battle->gameMode, GameMode::BossHunt);
    }

    // Back on the normal map, its level running and the cover gone.
    void WaitForTheNormalLevel() {
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] {
                return battle->gameMode == GameMode::Normal && battle->state == GameState::Battle &&
                       !ui->GetPanel<LoadingUI>()->IsLoading();
            },
            15.0));
        driver.AdvanceSeconds(0.5);
    }

    // The guns of a train of strong wagons.
    void StrengthenTheTrain() {
        player->SetWagons(std::vector<int>(6, 25));
        battle->train->ResetWagon();
        battle->train->SetFire(true);
    }

    BossHuntProfile* keys = nullptr;
    const BossHuntData* data = nullptr;
    BossHuntController* bossHunt = nullptr;
};

TEST_F(BossHuntFlowTest, AWonHuntGrantsTheRewardSpendsAKeyUnlocksTheNextLevelAndReturnsToTheNormalLevel) {
    ASSERT_EQ(keys->bossHuntKeyCount, data->maxKey);
    OpenDialog();
    EXPECT_EQ(driver.ReadText(ROW_KEYS), "3 / 3");
    EXPECT_EQ(driver.ReadText(WINDOW + "/Level/Text"), "1");
    const BigInteger reward = data->GetLevelReward(1).at(data->rewardType);
    EXPECT_EQ(driver.ReadText(WINDOW + "/RewardGroup/Reward/Text"), reward.ToString());
    // The highest level is the only one: nothing to sweep, nowhere to go.
    EXPECT_FALSE(Interactable(WINDOW + "/SweepButton"));
    EXPECT_FALSE(Interactable(WINDOW + "/PreviousLevelButton"));
    EXPECT_FALSE(Interactable(WINDOW + "/NextLevelButton"));

    EnterAndWaitForTheBoss();
    EXPECT_FALSE(driver.IsShown(DIALOG));
    EXPECT_FALSE(driver.IsShown("Canvas/RaidPage"));
    EXPECT_TRUE(driver.IsShown(HUD));
    EXPECT_EQ(driver.ReadText(HUD + "/Level/Text"), "Boss Hunt - 1");
    EXPECT_EQ(keys->bossHuntKeyCount, 3) << "the key is spent when the run ends";
    EXPECT_FALSE(driver.IsShown("Canvas/BottomPanel"));
    EXPECT_FALSE(driver.IsShown("Canvas/InBattlePanel"));
    // A straight track sized for the level: from (wagons + 1) x 3 ahead of the origin to the distance the
    // train runs in the level's time beyond that, the train starting at the origin.
    const float a = static_cast<float>(battle->train->wagons.size() + 1) * 3.0f;
    const float run = GameManager::Data<GameConfig>()->trainSpeed * static_cast<float>(data->levelTimeOut);
    ASSERT_NE(battle->splineComputer, nullptr);
    const std::vector<Vector3> expectedTrack = {{0, 0, a}, {0, 0, -(a + run)}};
    EXPECT_EQ(battle->splineComputer->points(), expectedTrack);
    EXPECT_NEAR(battle->splineComputer->length(), 2 * a + run, 0.01f);
    EXPECT_NEAR(battle->TrainPosition().z, 0.0f, 3.0f);
    // The boss rides beside the train with the humans.
    BossZombie* boss = bossHunt->boss.Get();
    EXPECT_TRUE(boss->CompareTag("BossEnemy"));
    EXPECT_EQ(bossHunt->humans.size(), 4u);
    EXPECT_FLOAT_EQ(bossHunt->GetBattleProgress(), 1.0f);

    const BigInteger diamonds = player->currentDiamond;
    const Ref<BossZombie> killed(boss);
    StrengthenTheTrain();
    ASSERT_TRUE(driver.AdvanceUntil([this] { return bossHunt->gameState == GameState::GameOver; }, 50.0));
    EXPECT_EQ(bossHunt->boss.Get(), nullptr);
    // The dead boss leaves the riding group at once, so that it outlives the Boss Hunt map in its pool.
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->transform().parent(), nullptr);
    // Its later hits (the same pooled boss serves the normal boss fights) no longer reach the hunt's display.
    const std::string progress = driver.ReadText(HUD + "/Progress/ProgressText/Text");
    EXPECT_FALSE(progress.empty());
    killed->damageable->onTakeDamage.Invoke(nullptr, BigInteger(1));
    EXPECT_EQ(driver.ReadText(HUD + "/Progress/ProgressText/Text"), progress);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN_CLAIM); }, 6.0));
    EXPECT_EQ(player->currentDiamond, diamonds + reward);
    EXPECT_EQ(keys->bossHuntKeyCount, 2);
    EXPECT_EQ(keys->bossHuntLevel, 2);
    EXPECT_EQ(bossHunt->currentLevel, 2);

    ASSERT_TRUE(PressAndSettle(WIN_CLAIM, 1.0));
    WaitForTheNormalLevel();
    EXPECT_FALSE(driver.IsShown(HUD));
    EXPECT_TRUE(driver.IsShown("Canvas/BottomPanel"));
    EXPECT_TRUE(driver.IsShown("Canvas/InBattlePanel"));
    EXPECT_EQ(ui->mainTabs->CurrentTabIndex(), 2);
    EXPECT_TRUE(bossHunt->humans.empty());
    EXPECT_TRUE(killed) << "the boss of the hunt went with its map";

    // The list shows the key spent; the dialog opens on the new highest level, and the first can be swept.
    ASSERT_TRUE(PressAndSettle(MODES_TAB));
    EXPECT_EQ(driver.ReadText(ROW_KEYS), "2 / 3");
    ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
    EXPECT_EQ(driver.ReadText(WINDOW + "/Level/Text"), "2");
    EXPECT_FALSE(Interactable(WINDOW + "/SweepButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/PreviousLevelButton"));
    EXPECT_EQ(driver.ReadText(WINDOW + "/Level/Text"), "1");
    EXPECT_TRUE(Interactable(WINDOW + "/SweepButton"));
}

TEST_F(BossHuntFlowTest, WinningAReplayedLevelPaysItsRewardAndReportsTheHighestLevelWhichStays) {
    keys->bossHuntLevel = 3;
    std::vector<QuestProgressEvent> quests;
    EventManager::Instance().AddListener<QuestProgressEvent>(this,
                                                             [&quests](QuestProgressEvent& e) { quests.push_back(e); });
    OpenDialog();
    ASSERT_TRUE(PressAndSettle(WINDOW + "/PreviousLevelButton"));
    EnterAndWaitForTheBoss();
    EXPECT_EQ(driver.ReadText(HUD + "/Level/Text"), "Boss Hunt - 2");
    const BigInteger diamonds = player->currentDiamond;
    StrengthenTheTrain();
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN_CLAIM); }, 50.0));
    EXPECT_EQ(player->currentDiamond, diamonds + data->GetLevelReward(2).at(data->rewardType));
    EXPECT_EQ(keys->bossHuntKeyCount, 2);
    EXPECT_EQ(keys->bossHuntLevel, 3);

    std::vector<std::pair<QuestType, std::string>> reported;
    for (const QuestProgressEvent& e : quests) {
        if (e.questType == QuestType::ClearBossHunt || e.questType == QuestType::ClearBossHuntQuantity)
            reported.emplace_back(e.questType, e.accumulatedProgress);
    }
    const std::vector<std::pair<QuestType, std::string>> expected = {{QuestType::ClearBossHunt, "3"},
                                                                     {QuestType::ClearBossHuntQuantity, "1"}};
    EXPECT_EQ(reported, expected);
    const auto starts = analytics->EventsNamed("start_level_boss_hunt");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(Param(starts[0], "level"), "3");
    const auto finishes = analytics->EventsNamed("finish_level_boss_hunt");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(Param(finishes[0], "result"), "win");
    EXPECT_EQ(Param(finishes[0], "level"), "2");
    EventManager::Instance().RemoveAllListeners(this);
}

TEST_F(BossHuntFlowTest, GivingUpLosesWithoutSpendingAKeyAndTheRetryReturnsToTheNormalLevel) {
    OpenDialog();
    EnterAndWaitForTheBoss();
    ASSERT_TRUE(driver.IsShown(HUD + "/GiveUpButton"));
    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 1.5));
    EXPECT_EQ(bossHunt->gameState, GameState::GameOver);
    EXPECT_FALSE(driver.IsShown(HUD + "/GiveUpButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown("Canvas/LosePanel/Frame/RetryButton"); }, 5.0));
    EXPECT_EQ(keys->bossHuntKeyCount, 3);
    EXPECT_EQ(keys->bossHuntLevel, 1);
    // The boss overran the humans.
    ASSERT_EQ(bossHunt->humans.size(), 4u);
    for (const Ref<Human>& human : bossHunt->humans)
        EXPECT_TRUE(human && human->isDead);
    // A late end of the same battle (the boss dying, the countdown) changes nothing.
    bossHunt->FinishBattle(true);
    EXPECT_EQ(keys->bossHuntKeyCount, 3);
    EXPECT_EQ(keys->bossHuntLevel, 1);

    // A player who has not summoned a pet yet is shown how, once the normal level has loaded, if they can
    // pay for the summon the guide has them make.
    std::vector<std::string> tutorials;
    ScreenHooks::startTutorial = [&tutorials](const std::string& name) { tutorials.push_back(name); };
    GameManager::Profile<TutorialProfile>()->isCompleteSummonPet = false;
    player->currentDiamond = BigInteger(299);  // a summon costs 300
    ASSERT_TRUE(PressAndSettle("Canvas/LosePanel/Frame/RetryButton"));
    WaitForTheNormalLevel();
    EXPECT_EQ(std::count(tutorials.begin(), tutorials.end(), "SummonPet"), 0);
    EXPECT_FALSE(bossHunt->isWaitTutorialSummonPet);

    player->currentDiamond = BigInteger(300);
    OpenDialog();
    EnterAndWaitForTheBoss();
    bossHunt->FinishBattle(false);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown("Canvas/LosePanel/Frame/RetryButton"); }, 5.0));
    ASSERT_TRUE(PressAndSettle("Canvas/LosePanel/Frame/RetryButton"));
    WaitForTheNormalLevel();
    EXPECT_EQ(std::count(tutorials.begin(), tutorials.end(), "SummonPet"), 1);
    EXPECT_FALSE(bossHunt->isWaitTutorialSummonPet);
    EXPECT_FALSE(driver.IsShown(HUD));
    EXPECT_EQ(bossHunt->boss.Get(), nullptr);
    EXPECT_TRUE(bossHunt->humans.empty());
}

TEST_F(BossHuntFlowTest, AModeStartsNeitherOnTopOfAnotherNorWhileTheNormalMapLoads) {
    OpenDialog();
    EnterAndWaitForTheBoss();
    LogCapture log;
    battle->StartExtraMode(GameMode::RescueCitizen, 1);
    EXPECT_EQ(battle->gameMode, GameMode::BossHunt);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "starts only from a running normal level"));

    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 1.5));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown("Canvas/LosePanel/Frame/RetryButton"); }, 5.0));
    ASSERT_TRUE(driver.Press("Canvas/LosePanel/Frame/RetryButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return ui->GetPanel<LoadingUI>()->IsLoading(); }, 2.0));
    // The old map goes while the cover is up: the normal level does not run yet.
    EXPECT_NE(battle->state, GameState::Battle);
    battle->StartExtraMode(GameMode::BossHunt, 1);
    EXPECT_EQ(battle->gameMode, GameMode::Normal);
    WaitForTheNormalLevel();
    EXPECT_EQ(bossHunt->gameState, GameState::PreBattle);

    // Once it runs, the mode starts again.
    battle->StartExtraMode(GameMode::BossHunt, 1);
    EXPECT_EQ(battle->gameMode, GameMode::BossHunt);
}

TEST_F(BossHuntFlowTest, TheDialogShowsTheKeyAdvertisementOrAnInactiveEnterByKeysAndAdvertisementsLeft) {
    struct Case {
        int keys;
        int watched;
        bool enterShown;
        bool enterActive;
        bool watchShown;
        std::string adsText;
    };
    const Case cases[] = {
        {2, 5, true, true, false, ""},
        {0, 1, false, false, true, "4/5"},
        {0, 5, true, false, false, "0/5"},
        {0, 7, true, false, false, "0/5"},  // watched before the allowance was lowered: never below 0 left
    };
    ASSERT_TRUE(PressAndSettle(MODES_TAB));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys << " keys, " << c.watched << " watched");
        keys->bossHuntKeyCount = c.keys;
        keys->bossHuntAdsWatched = c.watched;
        ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
        EXPECT_EQ(driver.IsShown(WINDOW + "/EnterButton"), c.enterShown);
        if (c.enterShown) EXPECT_EQ(Interactable(WINDOW + "/EnterButton"), c.enterActive);
        EXPECT_EQ(driver.IsShown(WINDOW + "/WatchAdsButton"), c.watchShown);
        EXPECT_EQ(driver.IsShown(WINDOW + "/KeyGroup"), c.keys > 0);
        if (c.keys > 0) EXPECT_EQ(driver.ReadText(WINDOW + "/KeyGroup/Keys/Text"), std::to_string(c.keys) + " / 3");
        if (!c.adsText.empty()) EXPECT_EQ(driver.ReadText(WINDOW + "/AdsGroup/Ads/Text"), c.adsText);
        ASSERT_TRUE(PressAndSettle(WINDOW + "/CloseButton"));
        EXPECT_FALSE(driver.IsShown(DIALOG));
    }

    // The advertisement grants a key, counts itself and starts the hunt, which spends the key only when won.
    keys->bossHuntKeyCount = 0;
    keys->bossHuntAdsWatched = 1;
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/WatchAdsButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return bossHunt->gameState == GameState::Battle; }, 20.0));
    EXPECT_EQ(battle->gameMode, GameMode::BossHunt);
    EXPECT_EQ(keys->bossHuntKeyCount, data->adsKey);
    EXPECT_EQ(keys->bossHuntAdsWatched, 2);
}

TEST_F(BossHuntFlowTest, ASweepGrantsALowerLevelsRewardForAKeyOnlyDuringTheBattle) {
    keys->bossHuntLevel = 3;
    OpenDialog();
    EXPECT_EQ(driver.ReadText(WINDOW + "/Level/Text"), "3");
    EXPECT_FALSE(Interactable(WINDOW + "/SweepButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/PreviousLevelButton"));
    EXPECT_EQ(driver.ReadText(WINDOW + "/Level/Text"), "2");
    EXPECT_TRUE(Interactable(WINDOW + "/SweepButton"));
    EXPECT_TRUE(Interactable(WINDOW + "/NextLevelButton"));

    // Between two normal levels nothing is swept and no key is spent.
    const BigInteger diamonds = player->currentDiamond;
    battle->state = GameState::GameOver;
    ASSERT_TRUE(PressAndSettle(WINDOW + "/SweepButton"));
    EXPECT_EQ(keys->bossHuntKeyCount, 3);
    EXPECT_FALSE(driver.IsShown("Canvas/WinPanel"));
    battle->state = GameState::Battle;

    ASSERT_TRUE(PressAndSettle(WINDOW + "/SweepButton"));
    EXPECT_EQ(keys->bossHuntKeyCount, 2);
    EXPECT_TRUE(driver.IsShown("Canvas/WinPanel"));
    EXPECT_EQ(player->currentDiamond, diamonds + data->GetLevelReward(2).at(data->rewardType));
    // The advertisement offers Boss Hunt's multiplier, not the normal level's that is running.
    EXPECT_EQ(ui->GetPanel<WinPanel>()->xRewardCount, WinPanel::RewardMultiplier(GameMode::BossHunt));
    EXPECT_EQ(keys->bossHuntLevel, 3);
    EXPECT_EQ(battle->gameMode, GameMode::Normal);
    // The dialog is filled again on the highest level; the row shows the key spent.
    EXPECT_EQ(driver.ReadText(WINDOW + "/Level/Text"), "3");
    EXPECT_EQ(driver.ReadText(ROW_KEYS), "2 / 3");
}

TEST_F(BossHuntFlowTest, LockedRowsSayWhenTheyOpenAndModesNotInThisBuildAreComingSoon) {
    auto* list = ui->GetPanel<BossRaidPanel>();
    ASSERT_NE(list, nullptr);
    player->currentGameStage = 4;
    list->RefreshInfo();
    EXPECT_EQ(driver.ReadText(ROW + "/LockGroup/Description"), "Unlocks at stage 5");
    EXPECT_FALSE(driver.FindNode(ROW + "/EnterButton")->activeSelf());
    EXPECT_FALSE(driver.FindNode("Canvas/RaidPage/TimeGroup")->activeSelf());
    // Rescue Citizen and the Expedition open later.
    EXPECT_EQ(driver.ReadText("Canvas/RaidPage/List/Content/RescueCitizen/LockGroup/Description"),
              "Unlocks at stage 8");
    EXPECT_EQ(driver.ReadText("Canvas/RaidPage/List/Content/Expedition/LockGroup/Description"), "Unlocks at stage 12");

    player->currentGameStage = 5;
    keys->bossHuntKeyCount = 0;
    keys->bossHuntAdsWatched = 0;
    list->RefreshInfo();
    EXPECT_TRUE(driver.FindNode(ROW + "/EnterButton")->activeSelf());
    EXPECT_EQ(driver.ReadText(ROW_KEYS), "0 / 3");
    // No key but an advertisement left: the row's advertisement dot and the bottom bar's notice.
    EXPECT_TRUE(driver.FindNode(ROW + "/EnterButton/AdsNoti")->activeSelf());
    EXPECT_TRUE(driver.IsShown("Canvas/BottomPanel/Tabs/TabRaid/KeyNoti"));
    keys->bossHuntKeyCount = 1;
    list->RefreshInfo();
    EXPECT_FALSE(driver.FindNode(ROW + "/EnterButton/AdsNoti")->activeSelf());
    EXPECT_FALSE(driver.IsShown("Canvas/BottomPanel/Tabs/TabRaid/KeyNoti"));
}

TEST_F(BossHuntFlowTest, TheLootCounterPulsesOnlyWhenItsNumberChanges) {
    auto* hud = ui->GetPanel<ExtraModeInBattlePanel>();
    ASSERT_NE(hud, nullptr);
    Text* loot = hud->textLootCount.Get();
    const float size = loot->fontSize;
    hud->SetTextLootCount(0);  // already "0"
    driver.AdvanceSeconds(0.1);
    EXPECT_FLOAT_EQ(loot->fontSize, size);
    hud->SetTextLootCount(3);
    driver.AdvanceSeconds(0.2);
    EXPECT_EQ(loot->text(), "3");
    EXPECT_NEAR(loot->fontSize, 2 * size, 0.5f);
    EXPECT_GT(loot->color.g, 0.9f);
    EXPECT_LT(loot->color.r, 0.1f);
    // There and back twice, then as before.
    driver.AdvanceSeconds(1.0);
    EXPECT_FLOAT_EQ(loot->fontSize, size);
    EXPECT_FLOAT_EQ(loot->color.r, 1.0f);
}

// The keys refill at the midnight reached while playing, and at a resume on a later day; a resume on the same
// day changes nothing. The midnight countdown cancelled by a pause never raises its event: the day change over
// a pause is the profile's own check, so one day's refill happens once.
class BossHuntMidnightTest : public BossHuntFlowTest {
protected:
    BossHuntMidnightTest() : BossHuntFlowTest(ThreeMinutesToMidnight()) {}
    static GameDriver::Options ThreeMinutesToMidnight() {
        GameDriver::Options options;
        options.start = DateTime::FromCivil(2026, 3, 2, 23, 57, 0);
        return options;
    }
};

TEST_F(BossHuntMidnightTest, KeysRefillAtMidnightAndOnAResumeOnALaterDayOnly) {
    int midnights = 0;
    EventManager::Instance().AddListener<TodayMidnightEvent>(this, [&midnights](TodayMidnightEvent&) { ++midnights; });

    ASSERT_TRUE(PressAndSettle(MODES_TAB));
    const std::string countDown = "Canvas/RaidPage/TimeGroup/CountDown/Text";
    EXPECT_TRUE(driver.IsShown("Canvas/RaidPage/TimeGroup"));
    const std::string before = driver.ReadText(countDown);
    EXPECT_TRUE(before.starts_with("2m ")) << before;

    keys->bossHuntKeyCount = 0;
    keys->rescueCitizenKeyCount = 1;
    keys->raidKeyCount = 7;
    keys->bossHuntAdsWatched = 2;
    driver.AdvanceSeconds(200);
    EXPECT_EQ(midnights, 1);
    EXPECT_EQ(keys->bossHuntKeyCount, 3);
    EXPECT_EQ(keys->rescueCitizenKeyCount, 3);
    EXPECT_EQ(keys->raidKeyCount, 7);
    EXPECT_EQ(keys->bossHuntAdsWatched, 0);
    EXPECT_EQ(driver.ReadText(ROW_KEYS), "3 / 3");
    EXPECT_TRUE(driver.ReadText(countDown).starts_with("23h:")) << driver.ReadText(countDown);

    // Paused and resumed the same day.
    keys->bossHuntKeyCount = 1;
    driver.Pause();
    driver.MoveClock(3 * 3600);
    driver.Resume();
    driver.AdvanceSeconds(1);
    EXPECT_EQ(keys->bossHuntKeyCount, 1);

    // Paused over the next midnight: one refill, from the resume, none from the cancelled countdown.
    keys->bossHuntAdsWatched = 4;
    driver.Pause();
    driver.MoveClock(24 * 3600);
    driver.Resume();
    driver.AdvanceSeconds(2);
    EXPECT_EQ(keys->bossHuntKeyCount, 3);
    EXPECT_EQ(keys->bossHuntAdsWatched, 0);
    EXPECT_EQ(midnights, 1);
    EventManager::Instance().RemoveAllListeners(this);
}

}  // namespace
}  // namespace rh
