// The Expedition in the running game: entered from the side-mode list (the head choice, the core picks, the
// offers and the result stand in as small fakes on the Expedition's screen hooks, doing what those screens
// do), its waves, the heads' fuel and lanes, the two offers, the give-up, the quick sweep, and the way back
// to the normal level with the key spent once and the new core stored.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "battle/AgentDamageable.h"
#include "battle/GameController.h"
#include "battle/Soldier.h"
#include "battle/train/Train.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/world/SplineFollower.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
#include "modes/BossHuntProfile.h"
#include "modes/expedition/ExpeditionBattleLane.h"
#include "modes/expedition/ExpeditionHooks.h"
#include "modes/expedition/ExpeditionInBattlePanel.h"
#include "modes/expedition/ExpeditionModeController.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadProfile.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "station/cores/TrainCoreProfile.h"
#include "support/AnalyticsParam.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

const std::string MODES_TAB = "Canvas/BottomPanel/Tabs/TabRaid";
const std::string ROW = "Canvas/RaidPage/List/Content/Expedition";
const std::string WINDOW = "Canvas/ExtraModeInfoPanel/Window";
const std::string HUD = "Canvas/ExpeditionInBattlePanel";
const std::string LEVEL_UP = "Canvas/LevelUpBonusPanel";

using test::Param;

class ExpeditionFlowTest : public GameplayFlowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BootToMainScreen());
        keys = GameManager::Profile<BossHuntProfile>();
        heads = GameManager::Profile<TrainHeadProfile>();
        coreProfile = GameManager::Profile<TrainCoreProfile>();
        ServiceManager* services = ServiceManager::ExistingInstance();
        ASSERT_TRUE(keys && heads && coreProfile && services && services->TrainCoreManager);
        cores = services->TrainCoreManager.get();
        expedition = dynamic_cast<ExpeditionModeController*>(battle->expeditionController);
        ASSERT_NE(expedition, nullptr);
        keys->expeditionKeyCount = 3;
        for (int id : {1, 2, 3}) {
            TrainHeadInfo* info = heads->FindTrainHeadInfo(id);
            ASSERT_NE(info, nullptr);
            if (info->level < 1) info->level = 1;
            SetFuel(id, 1000);
        }
        PlaceAtStage(15, {&TutorialProfile::isCompleteExpedition, &TutorialProfile::isCompleteChooseCoreOption,
                          &TutorialProfile::isCompleteTrainCore, &TutorialProfile::isCompleteBossHunt,
                          &TutorialProfile::isCompleteRescue, &TutorialProfile::isCompleteSummonPet,
                          &TutorialProfile::isCompleteUpgradeTrainHead});
        if (fakeScreens) InstallFakeScreens();
    }
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
        ResetExpeditionHooks();
    }

    void SetFuel(int headId, int seconds) { heads->FindTrainHeadInfo(headId)->data->Fuel = seconds; }

    // What the Expedition's pop-ups do, reduced to what the run sees of them.
    void InstallFakeScreens() {
        ExpeditionScreenHooks& screens = GetExpeditionScreenHooks();
        screens.showSelectTrainHeads = [this](int level) {
            chosenLevels.push_back(level);
            GetExpeditionRunHooks().setSelectedTrainHeads(chosenHeads);
            cores->CreatNewCorePreBattle(level, 0, 0);
            battle->StartExtraMode(GameMode::Expedition, level);
        };
        screens.showCoreOptionPick = [this](const std::vector<CoreOptionData>& options, std::function<void()> onClose) {
            picks.push_back(options);
            const std::vector<CoreOptionData> cards = cores->CreatRandomLineBonusForNewCore(&options, false, 3);
            if (!cards.empty()) cores->ApplyNewOptionForNewCore(cards.front().index);
            onClose();
        };
        screens.showResultAndWarning = [this](bool isResult, bool isSweep) { results.emplace_back(isResult, isSweep); };
        screens.showFuelOffer = [this] { ++fuelOffers; };
        screens.showExtraWaveOffer = [this] { ++extraWaveOffers; };
        screens.prepareToSweep = [] { return std::pair<int, int>{1, 2}; };
    }

    bool RunGoing() const {
        return expedition->gameState == GameState::Battle && !expedition->lanes.empty() &&
               !expedition->zombies.empty() && !ui->GetPanel<LoadingUI>()->IsLoading();
    }

    // From the side-mode list through the level dialog into a running first wave.
    void EnterFromTheModeList() {
        ASSERT_TRUE(PressAndSettle(MODES_TAB));
        ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
        ASSERT_TRUE(PressAndSettle(WINDOW + "/EnterButton"));
        ASSERT_TRUE(driver.AdvanceUntil([this] { return RunGoing(); }, 15.0));
        EXPECT_EQ(battle->gameMode, GameMode::Expedition);
    }
    void EnterDirectly(int level) {
        GetExpeditionRunHooks().setSelectedTrainHeads(chosenHeads);
        cores->CreatNewCorePreBattle(level, 0, 0);
        battle->StartExtraMode(GameMode::Expedition, level);
        ASSERT_TRUE(driver.AdvanceUntil([this] { return RunGoing(); }, 15.0));
    }

    // Kills the wave's zombies and waits for its core pick.
    void ClearWave() {
        const size_t before = picks.size();
        const std::vector<Ref<Soldier>> live = expedition->zombies;
        for (const Ref<Soldier>& z : live) {
            if (Soldier* s = z.Get(); s && s->damageable)
                s->damageable->TakeDamage(BigInteger(1000000000000000LL), nullptr);
        }
        EXPECT_EQ(expedition->gameState, GameState::PreBattle) << "the kill target holds the run";
        // Every zombie died, but those killed once the target was reached (the run held) do not count.
        ASSERT_NE(expedition->CurrentWaveInfo(), nullptr);
        EXPECT_EQ(expedition->killedZombieCount, expedition->CurrentWaveInfo()->killedZombieTarget);
        ASSERT_TRUE(driver.AdvanceUntil([&] { return picks.size() > before; }, 5.0));
    }

    // The kills raise the player's level: its bonus choice is taken as a player would.
    void TakeLevelUpChoices() {
        for (int i = 0; i < 10 && driver.IsShown(LEVEL_UP); ++i) {
            (void)driver.Press(LEVEL_UP + "/Window/Card1/ClaimButton");
            driver.AdvanceSeconds(1.0);
        }
        ASSERT_FALSE(driver.IsShown(LEVEL_UP));
    }

    void WaitForTheNormalLevel() {
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] {
                return battle->gameMode == GameMode::Normal && battle->state == GameState::Battle &&
                       !ui->GetPanel<LoadingUI>()->IsLoading();
            },
            15.0));
    }

    int CoreCount() const {
        int count = 0;
        for (const auto& [slot, info] : coreProfile->slotTrainCoreInfos)
            if (info.HasCore()) ++count;
        return count;
    }

    // Zombies chasing a lane's chase point.
    int ChasersOf(const ExpeditionBattleLane& lane) const {
        int count = 0;
        for (const Ref<Soldier>& z : expedition->zombies)
            if (z && z->chasingTarget == lane.ChasePoint()) ++count;
        return count;
    }

    BossHuntProfile* keys = nullptr;
    TrainHeadProfile* heads = nullptr;
    TrainCoreProfile* coreProfile = nullptr;
    TrainCoreManager* cores = nullptr;
    ExpeditionModeController* expedition = nullptr;

    // The run's pop-ups reduced to records; off: the game's own screens.
    bool fakeScreens = true;
    std::vector<int> chosenHeads = {1};
    std::vector<int> chosenLevels;
    std::vector<std::vector<CoreOptionData>> picks;
    std::vector<std::pair<bool, bool>> results;
    int fuelOffers = 0;
    int extraWaveOffers = 0;
};

TEST_F(ExpeditionFlowTest, EveryWaveAndTheFiveExtraWavesEndInTheResultThenOneKeyIsSpentAndTheCoreStored) {
    const int startCores = CoreCount();
    EnterFromTheModeList();
    EXPECT_EQ(chosenLevels, std::vector<int>{1});
    const ExpeditionData* data = GameManager::Data<ExpeditionData>();
    ASSERT_EQ(expedition->waveInfoList.size(), static_cast<size_t>(data->wavePerLevel));

    // One head: one lane on the player's train, to the left, and no second train.
    ASSERT_EQ(expedition->lanes.size(), 1u);
    EXPECT_TRUE(expedition->lanes[0]->isLeft);
    EXPECT_EQ(expedition->lanes[0]->train, battle->train);
    EXPECT_EQ(expedition->secondTrain, nullptr);
    EXPECT_TRUE(driver.IsShown(HUD));
    EXPECT_EQ(driver.ReadText(HUD + "/Level"), "Level 1");
    // Six head items: the chosen head with its fuel, five locked.
    // (its fuel has been running since the lanes were laid, during the map's load)
    const std::string fuel = driver.ReadText(HUD + "/TrainItems/TrainItem0/FuelText");
    EXPECT_TRUE(fuel == "1000 s" || fuel == "999 s" || fuel == "998 s") << fuel;
    EXPECT_TRUE(driver.IsShown(HUD + "/TrainItems/TrainItem0/Selected"));
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(driver.IsShown(HUD + fmt::format("/TrainItems/TrainItem{}/Lock", i))) << i;
    EXPECT_FALSE(driver.IsShown(HUD + "/TrainItems/TrainItem0/Lock"));

    for (int w = 0; w < data->wavePerLevel; ++w) {
        SCOPED_TRACE(w);
        const ExpeditionWaveInfo& wave = expedition->waveInfoList[static_cast<size_t>(w)];
        EXPECT_EQ(expedition->currentWave, w);
        EXPECT_EQ(driver.ReadText(HUD + "/EnemyCount"), fmt::format("0/{}", wave.killedZombieTarget));
        EXPECT_EQ(static_cast<int>(expedition->zombies.size()), wave.zombieMaxCount);
        ClearWave();
        ASSERT_EQ(picks.back().size(), wave.coreOptions.size());
        for (size_t k = 0; k < wave.coreOptions.size(); ++k)
            EXPECT_EQ(picks.back()[k].index, wave.coreOptions[k].index);
        driver.AdvanceFrames(2);
    }
    // After the last regular wave the extra-wave offer shows once; taking it adds five waves to the track.
    EXPECT_EQ(extraWaveOffers, 1);
    EXPECT_TRUE(results.empty());
    GetExpeditionRunHooks().continueWithExtraWave();
    const int total = data->wavePerLevel + data->offerExtraWaveCount;
    EXPECT_EQ(driver.ReadText(HUD + "/WaveTrack/Dots/Dot0/Wave"), "1");
    EXPECT_EQ(driver.ReadText(HUD + fmt::format("/WaveTrack/Dots/Dot{}/Wave", total - 1)), std::to_string(total));
    EXPECT_FALSE(driver.IsShown(HUD + "/WaveTrack/Dots/Dot1/Wave"));
    const ExpeditionWaveInfo& last = expedition->waveInfoList.back();
    for (int extra = 0; extra < data->offerExtraWaveCount; ++extra) {
        SCOPED_TRACE(extra);
        ASSERT_EQ(expedition->gameState, GameState::Battle);
        EXPECT_EQ(static_cast<int>(expedition->zombies.size()), last.zombieMaxCount);
        ClearWave();
        driver.AdvanceFrames(2);
    }
    // No sixth extra wave: the result opens instead, and the offer was not made again.
    EXPECT_EQ(results, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(extraWaveOffers, 1);
    EXPECT_TRUE(expedition->zombies.empty());
    EXPECT_EQ(expedition->gameState, GameState::PreBattle);

    // The result's OK: the core is stored, then the run ends.
    ASSERT_TRUE(cores->TempNewCore().has_value());
    const size_t picksTaken = picks.size();
    cores->CompleteNewCore();
    GetExpeditionRunHooks().finishBattle(true);
    WaitForTheNormalLevel();
    EXPECT_EQ(keys->expeditionKeyCount, 2);
    EXPECT_EQ(keys->expeditionLevel, 2);
    EXPECT_EQ(expedition->currentLevel, 2);
    EXPECT_EQ(CoreCount(), startCores + 1);
    EXPECT_EQ(picksTaken, static_cast<size_t>(total));
    EXPECT_FALSE(driver.IsShown(HUD));
    EXPECT_TRUE(expedition->lanes.empty());
    EXPECT_TRUE(battle->train->gameObject()->activeSelf());
    ASSERT_EQ(analytics->EventsNamed("start_level_expedition").size(), 1u);
    const auto finished = analytics->EventsNamed("finish_level_expedition");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(Param(finished[0], "result"), "win");
    EXPECT_EQ(Param(finished[0], "level"), "1");
    // A second finish (a double tap on the result) spends nothing more.
    GetExpeditionRunHooks().finishBattle(true);
    EXPECT_EQ(keys->expeditionKeyCount, 2);
}

TEST_F(ExpeditionFlowTest, HeadsTakeOverLanesAsTheyRunDryAndTheOneRefillIsFollowedByTheResult) {
    chosenHeads = {1, 2, 3};
    SetFuel(1, 4);
    SetFuel(2, 30);
    SetFuel(3, 8);
    // Seven zombies on two lanes: four by the first, three by the second.
    expedition->waveInfoList[0].zombieMaxCount = 7;
    EnterFromTheModeList();

    // Two lanes: the player's train to the left, the second train beside it to the right.
    ASSERT_EQ(expedition->lanes.size(), 2u);
    ExpeditionBattleLane& first = *expedition->lanes[0];
    ExpeditionBattleLane& second = *expedition->lanes[1];
    EXPECT_TRUE(first.isLeft);
    EXPECT_FALSE(second.isLeft);
    EXPECT_EQ(first.train, battle->train);
    ASSERT_NE(expedition->secondTrain, nullptr);
    EXPECT_EQ(second.train, expedition->secondTrain);
    EXPECT_EQ(second.trainHeadInfo->id, 2);
    EXPECT_NEAR(expedition->secondTrain->Follower()->motionOffset.x, 3.0f, 1e-4f);
    EXPECT_EQ(ChasersOf(first), 4);
    EXPECT_EQ(ChasersOf(second), 3);

    // Head 1 runs dry first: head 3 takes its lane on the same train, where it stopped.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return first.trainHeadInfo && first.trainHeadInfo->id == 3; }, 8.0));
    EXPECT_TRUE(first.isUsing);
    EXPECT_TRUE(battle->train->gameObject()->activeSelf());
    EXPECT_TRUE(expedition->trainInfos.empty());
    EXPECT_TRUE(driver.IsShown(HUD + "/TrainItems/TrainItem2/Selected"));
    EXPECT_FALSE(driver.IsShown(HUD + "/TrainItems/TrainItem0/Selected"));

    // Head 3 runs dry with no head waiting: the zombies go after the lane still running.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !first.isUsing; }, 12.0));
    EXPECT_TRUE(second.isUsing);
    EXPECT_EQ(ChasersOf(second), static_cast<int>(expedition->zombies.size()));
    EXPECT_FALSE(battle->train->gameObject()->activeSelf());
    EXPECT_EQ(fuelOffers, 0);

    // The last lane runs dry: the run holds and the refill is offered.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return fuelOffers == 1; }, 30.0));
    EXPECT_EQ(expedition->gameState, GameState::PreBattle);
    EXPECT_TRUE(results.empty());
    const double stoppedAt = expedition->movePercent;

    // The refill: the first two heads again from half their fuel, where the last lane stopped, and enough
    // zombies for the wave's kills.
    GetExpeditionRunHooks().getExtraFuel();
    ASSERT_TRUE(driver.AdvanceUntil([&] { return expedition->LanesInUse() == 2; }, 3.0));
    driver.AdvanceFrames(1);
    EXPECT_EQ(expedition->gameState, GameState::Battle);
    EXPECT_EQ(expedition->lanes[0]->trainHeadInfo->id, 1);
    EXPECT_EQ(expedition->lanes[1]->trainHeadInfo->id, 2);
    EXPECT_LE(expedition->lanes[1]->FuelLeft(), 15);
    EXPECT_GE(expedition->lanes[1]->FuelLeft(), 14);
    EXPECT_NEAR(battle->train->Follower()->percent(), stoppedAt, 0.05);
    const int missing = expedition->waveInfoList[0].killedZombieTarget - expedition->killedZombieCount;
    EXPECT_GE(static_cast<int>(expedition->zombies.size()), missing);

    // Dry a second time: no second offer, the result opens.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !results.empty(); }, 20.0));
    EXPECT_EQ(fuelOffers, 1);
    EXPECT_EQ(results, (std::vector<std::pair<bool, bool>>{{true, false}}));
    cores->CompleteNewCore();
    GetExpeditionRunHooks().finishBattle(true);
    WaitForTheNormalLevel();
    // The level was not played to its last wave: it stays; the key is spent all the same.
    EXPECT_EQ(keys->expeditionLevel, 1);
    EXPECT_EQ(keys->expeditionKeyCount, 2);
    EXPECT_FALSE(expedition->secondTrain->gameObject()->activeSelf());
    EXPECT_TRUE(battle->train->gameObject()->activeSelf());
}

TEST_F(ExpeditionFlowTest, GivingUpInTheLastRegularWaveCountsTheLevelOnlyWhenItIsTheHighest) {
    keys->expeditionLevel = 3;
    struct Case {
        int played;
        int levelAfter;
    };
    int spent = 0;
    for (const Case c : {Case{1, 3}, Case{3, 4}}) {
        SCOPED_TRACE(c.played);
        results.clear();
        EnterDirectly(c.played);
        const int wavePerLevel = static_cast<int>(expedition->waveInfoList.size());
        for (int w = 0; w < wavePerLevel - 1; ++w) {
            ClearWave();
            driver.AdvanceFrames(2);
        }
        ASSERT_EQ(expedition->currentWave, wavePerLevel - 1);

        // The give-up button holds the run and asks; Continue goes on.
        TakeLevelUpChoices();
        ASSERT_EQ(expedition->gameState, GameState::Battle);
        ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 0.2));
        EXPECT_EQ(results, (std::vector<std::pair<bool, bool>>{{false, false}}));
        EXPECT_EQ(expedition->gameState, GameState::PreBattle);
        GetExpeditionRunHooks().continueBattle();
        EXPECT_EQ(expedition->gameState, GameState::Battle);

        // Asked again, and given up: the core is stored and the run ends as lost.
        ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 0.2));
        ASSERT_EQ(results.size(), 2u);
        cores->CompleteNewCore();
        GetExpeditionRunHooks().finishBattle(false);
        WaitForTheNormalLevel();
        ++spent;
        EXPECT_EQ(keys->expeditionLevel, c.levelAfter);
        EXPECT_EQ(keys->expeditionKeyCount, 3 - spent);
        const auto finished = analytics->EventsNamed("finish_level_expedition");
        ASSERT_EQ(finished.size(), static_cast<size_t>(spent));
        EXPECT_EQ(Param(finished.back(), "result"), "lose");
        // The start reports the highest level reached, whatever level is played.
        EXPECT_EQ(Param(analytics->EventsNamed("start_level_expedition").back(), "level"), "3");
    }
}

TEST_F(ExpeditionFlowTest, TheScreenShowsAtLeastSixHeadItemsAndGrowsForMoreHeads) {
    auto* hud = ui->GetPanel<ExpeditionInBattlePanel>();
    ASSERT_NE(hud, nullptr);
    std::vector<TrainHeadInfo*> eight;
    for (int id = 1; id <= 8; ++id)
        eight.push_back(heads->FindTrainHeadInfo(id));
    hud->SetTrainInfo(eight);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::string item = HUD + fmt::format("/TrainItems/TrainItem{}", i);
        ASSERT_NE(driver.FindNode(item), nullptr);
        EXPECT_TRUE(driver.FindNode(item)->activeSelf());
        EXPECT_FALSE(driver.FindNode(item + "/Lock")->activeSelf());
        EXPECT_TRUE(driver.FindNode(item + "/FuelText")->activeSelf());
    }
    // The grid lays them out in rows of six at once, the two copies under the first two, and lets go of them
    // 0.1 s later.
    auto at = [&](int i) {
        return hud->trainItemList[static_cast<size_t>(i)]->GetComponent<RectTransform>()->anchoredPosition;
    };
    for (int i = 1; i < 6; ++i) {
        EXPECT_GT(at(i).x, at(i - 1).x) << i;
        EXPECT_FLOAT_EQ(at(i).y, at(0).y) << i;
    }
    EXPECT_FLOAT_EQ(at(6).x, at(0).x);
    EXPECT_FLOAT_EQ(at(7).x, at(1).x);
    EXPECT_LT(at(6).y, at(0).y);
    ASSERT_NE(hud->trainItemLayout.Get(), nullptr);
    EXPECT_TRUE(hud->trainItemLayout->enabled());
    driver.AdvanceSeconds(0.05);
    EXPECT_TRUE(hud->trainItemLayout->enabled());
    driver.AdvanceSeconds(0.1);
    EXPECT_FALSE(hud->trainItemLayout->enabled());
    // Fewer heads again: six items, the extra two hidden, those past the heads locked.
    hud->SetTrainInfo({eight[0], eight[1]});
    EXPECT_TRUE(driver.FindNode(HUD + "/TrainItems/TrainItem5")->activeSelf());
    EXPECT_TRUE(driver.FindNode(HUD + "/TrainItems/TrainItem2/Lock")->activeSelf());
    EXPECT_FALSE(driver.FindNode(HUD + "/TrainItems/TrainItem6")->activeSelf());
    EXPECT_FALSE(driver.FindNode(HUD + "/TrainItems/TrainItem7")->activeSelf());

    // Fuel below nothing reads 0 with an empty bar in the empty colour; an unknown head changes nothing.
    ExpeditionInBattleTrainItemUI* item = hud->trainItemList[0].Get();
    item->SetFuel(-5.0f);
    EXPECT_EQ(driver.ReadText(HUD + "/TrainItems/TrainItem0/FuelText"), "0 s");
    EXPECT_FLOAT_EQ(item->fuelSlider->value(), 0.0f);
    EXPECT_FLOAT_EQ(item->sliderColor->color.r, item->sliderEndColor.r);
    EXPECT_FLOAT_EQ(item->sliderColor->color.g, item->sliderEndColor.g);
    hud->SetTrainProgress(99, 10);
    EXPECT_EQ(driver.ReadText(HUD + "/TrainItems/TrainItem0/FuelText"), "0 s");
    hud->ResetTrainProgress(50);
    EXPECT_EQ(driver.ReadText(HUD + "/TrainItems/TrainItem0/FuelText"), "500 s");
}

TEST_F(ExpeditionFlowTest, WithoutChosenHeadsTheModeGivesTheScreenBackToTheNormalLevel) {
    LogCapture log;
    GetExpeditionRunHooks().setSelectedTrainHeads({});
    battle->StartExtraMode(GameMode::Expedition, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No train heads selected"));
    WaitForTheNormalLevel();
    EXPECT_EQ(keys->expeditionKeyCount, 3);
    EXPECT_FALSE(driver.IsShown(HUD));
    EXPECT_TRUE(driver.IsShown("Canvas/BottomPanel"));
    EXPECT_TRUE(expedition->lanes.empty());
}

TEST_F(ExpeditionFlowTest, TheQuickSweepPicksAnOptionForEveryWaveAndStoresTheCoreWithoutARun) {
    keys->expeditionLevel = 3;
    const int startCores = CoreCount();
    ASSERT_TRUE(PressAndSettle(MODES_TAB));
    ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/PreviousLevelButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/SweepButton"));

    const ExpeditionData* data = GameManager::Data<ExpeditionData>();
    EXPECT_EQ(keys->expeditionKeyCount, 2);
    ASSERT_EQ(picks.size(), static_cast<size_t>(data->wavePerLevel));
    const auto waves = data->GetAllWavesData(2).second;
    for (size_t w = 0; w < waves.size(); ++w)
        EXPECT_EQ(picks[w].front().index, waves[w].coreOptions.front().index) << w;
    EXPECT_EQ(results, (std::vector<std::pair<bool, bool>>{{true, true}}));
    // The core of level 2 with the head selection's sweep bonuses (a level step of 2 here).
    ASSERT_TRUE(cores->TempNewCore().has_value());
    EXPECT_EQ(cores->TempNewCore()->Level, 2 + 2 + coreProfile->GetTrainCoreBonusLevel());
    // The sweep's OK stores the core; no run began.
    cores->CompleteNewCore();
    EXPECT_EQ(CoreCount(), startCores + 1);
    EXPECT_EQ(battle->gameMode, GameMode::Normal);
    EXPECT_TRUE(expedition->lanes.empty());
    EXPECT_EQ(keys->expeditionLevel, 3);
    EXPECT_TRUE(analytics->EventsNamed("start_level_expedition").empty());
}

TEST_F(ExpeditionFlowTest, WithoutItsPopUpsARunStillEndsWithTheHeadInUseAndTheCoreStored) {
    GetExpeditionScreenHooks() = {};
    SetFuel(heads->usingTrainHeadId, 3);
    const int startCores = CoreCount();
    LogCapture log;
    ASSERT_TRUE(PressAndSettle(MODES_TAB));
    ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/EnterButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return RunGoing(); }, 15.0));
    ASSERT_EQ(expedition->lanes.size(), 1u);
    EXPECT_EQ(expedition->lanes[0]->trainHeadInfo->id, heads->usingTrainHeadId);

    // The fuel runs out; with no offer and no result screen the core is stored and the run ends.
    WaitForTheNormalLevel();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no fuel offer screen"));
    EXPECT_EQ(CoreCount(), startCores + 1);
    EXPECT_EQ(keys->expeditionKeyCount, 2);
    EXPECT_FALSE(cores->TempNewCore().has_value());
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// The whole loop through the game's own screens: the head choice, a wave's core pick, the give-up warning.
class ExpeditionWithItsScreensTest : public ExpeditionFlowTest {
protected:
    ExpeditionWithItsScreensTest() { fakeScreens = false; }
};

TEST_F(ExpeditionWithItsScreensTest, AHeadChosenOnItsScreenRunsAWaveTakesACardAndGivingUpStoresTheCore) {
    const std::string SELECT = "Canvas/ExpeditionTrainPanel";
    const std::string PICK = "Canvas/TrainCoreOptionPanel";
    const std::string RESULT = "Canvas/ExpeditionResultPanel";
    const int coresBefore = CoreCount();
    ASSERT_TRUE(PressAndSettle(MODES_TAB));
    ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/EnterButton"));
    ASSERT_TRUE(driver.IsShown(SELECT));
    ASSERT_TRUE(PressAndSettle(SELECT + "/Trains/Train0/SelectButton"));
    ASSERT_TRUE(PressAndSettle(SELECT + "/StartButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return RunGoing(); }, 15.0));
    EXPECT_EQ(battle->gameMode, GameMode::Expedition);
    ASSERT_EQ(expedition->trainHeadIds.size(), 1u);

    // The first wave cleared: its pick shows three cards; taking one starts the next wave with the core's line.
    const std::vector<Ref<Soldier>> live = expedition->zombies;
    for (const Ref<Soldier>& z : live) {
        if (Soldier* s = z.Get(); s && s->damageable) s->damageable->TakeDamage(BigInteger(1000000000000000LL), nullptr);
    }
    ASSERT_TRUE(driver.AdvanceUntil([&] { return driver.IsShown(PICK); }, 5.0));
    TakeLevelUpChoices();
    ASSERT_TRUE(cores->TempNewCore().has_value());
    const auto grown = [before = *cores->TempNewCore()](const SingleInventorySlotTrainCoreInfo& now) {
        return now.BonusLineId.size() > before.BonusLineId.size() || now.Rarity > before.Rarity;
    };
    ASSERT_TRUE(PressAndSettle(PICK + "/Options/Option0", 1.0));
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !driver.IsShown(PICK) && RunGoing(); }, 5.0));
    EXPECT_EQ(expedition->currentWave, 1);
    ASSERT_TRUE(cores->TempNewCore().has_value());
    EXPECT_TRUE(grown(*cores->TempNewCore())) << "the card taken is on the new core";

    // Giving up: the warning, then the core is stored and one key spent on the way back.
    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton"));
    ASSERT_TRUE(driver.IsShown(RESULT + "/Warning"));
    ASSERT_TRUE(PressAndSettle(RESULT + "/Warning/GiveUpButton"));
    WaitForTheNormalLevel();
    EXPECT_EQ(keys->expeditionKeyCount, 2);
    EXPECT_EQ(CoreCount(), coresBefore + 1);
}

}  // namespace
}  // namespace rh
