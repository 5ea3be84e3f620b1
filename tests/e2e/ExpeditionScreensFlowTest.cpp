// The Expedition's screens in the running game, driven through their buttons with a recording stand-in for the
// run: choosing heads and entering, the core option pick and its rerolls, the result and warning buttons, and the
// fuel and extra-wave offers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsMediation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/LoadingUI.h"
#include "modes/IExtraModeController.h"
#include "modes/common/ExtraModeInfoPanel.h"
#include "modes/expedition/E_ItemCoreBonusLine.h"
#include "modes/expedition/ExpeditionData.h"
#include "modes/expedition/ExpeditionHooks.h"
#include "modes/expedition/screens/E_ResultAndWarningPanel.h"
#include "modes/expedition/screens/E_SelectTrainHeadPanel.h"
#include "modes/expedition/screens/E_SelectecNewCoreOptionPanel.h"
#include "modes/expedition/screens/ExpeditionHeadChoice.h"
#include "progression/TrainHeadInfo.h"
#include "progression/TrainHeadManager.h"
#include "services/AdManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/GameMode.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "station/TrainCoreManager.h"
#include "station/cores/TrainCoreProfile.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

using Kind = CreatCoreBonusType;
using Outcome = ScriptedAdsMediation::ShowOutcome;

// The driver finds nodes by these path strings when it presses, reads or checks them, so they have
// to match the node names of the scene. The screens' child paths further down are built on these
// roots.
const std::string SELECT = "Canvas/ExpeditionTrainPanel";
const std::string START = SELECT + "/StartButton";
const std::string PICK = "Canvas/TrainCoreOptionPanel";
const std::string REROLL = PICK + "/RerollButton";
const std::string RESULT = "Canvas/ExpeditionResultPanel";
const std::string FUEL = "Canvas/ExpeditionFuelOffer";
const std::string EXTRA_WAVE = "Canvas/ExpeditionExtraWaveOffer";

// Here i is the zero-based choice slot, the same index HeadAt takes. It is not the head's id,
// which is what the run receives.
std::string Train(int i) {
    return SELECT + "/Trains/Train" + std::to_string(i);
}
// Positions count from 0 in the order heads were chosen, while tables.unlockRows numbers the slots
// from 1. Selected(2) is therefore the slot of the row that begins with 3.
std::string Selected(int p) {
    return SELECT + "/Selected/Slot" + std::to_string(p);
}
// Step(p) shows the entry of tables.bonusSteps with the key p + 1, as Step(0) reads the step of
// one chosen head.
std::string Step(int p) {
    return SELECT + "/Bonus/Step" + std::to_string(p);
}
// This i is the card's place on the screen. Which option lies there is drawn anew at each opening,
// so a test has to ask the card's idOption for it.
std::string Card(int i) {
    return PICK + "/Options/Option" + std::to_string(i);
}

// The Expedition's controller as far as these screens reach it.
class StandInExpedition : public IExtraModeController {
public:
    // Stays at -1 until InitBattle's body has run, so -1 means that no run was started. A real
    // start leaves the level that was entered.
    int startedAt = -1;
    Coroutine InitBattle(int level) override {
        startedAt = level;
        co_return;
    }
    void GotoNormalMode() override {}
    bool HasKey() override { return true; }
};

// What the screens asked of the run.
struct RunRecord {
    // One entry per call, holding the whole id list in slot order, so the outer size tells how
    // often a run was entered.
    std::vector<std::vector<int>> heads;
    // One entry per finished battle, true for a win and false for a defeat. An empty list means
    // that the run was not asked to end.
    std::vector<bool> finishes;
    int continues = 0;
    int extraFuel = 0;
    int extraWaves = 0;
    int nextWaves = 0;
};

// GoogleTest builds a new fixture for each test, so the tables, the record and pickClosed start
// out empty. The hooks set here are global and capture this object, which is why TearDown has to
// take them out again.
class ExpeditionScreensFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads = std::make_shared<ScriptedAdsMediation>();
        // Set before the game starts, so that the advertisement service it finds is the scripted
        // one. The fixture keeps its own pointer to change the outcomes later.
        AdsMediation::SetService(ads);
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
        UIMainManager* ui = UIMainManager::ExistingInstance();
        // Gameplay can be reached while the loading screen still covers it, so its end is awaited
        // separately, and after it the battle state.
        ASSERT_TRUE(driver.AdvanceUntil([ui] { return !ui->GetPanel<LoadingUI>()->IsLoading(); }, 10.0));
        battle = GameController::Instance();
        ASSERT_TRUE(driver.AdvanceUntil([&] { return battle->state == GameState::Battle; }, 10.0));
        // A level that outlasts the test, so that no result pop-up covers the screen.
        battle->curLevel.targetEnemyKill = 1000000;
        battle->curLevel.timeOut = 36000;
        // Restarting after the two limits were changed lets the battle begin with them in force.
        battle->ResetBattle();
        battle->StartBattle();
        battle->train->SetFire(false);
        ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));

        services = ServiceManager::Instance();
        cores = services->TrainCoreManager.get();
        heads = services->TrainHeadManager.get();
        inventory = GameManager::Profile<TrainCoreProfile>();
        player = GameManager::Profile<PlayerProfile>();
        tutorial = GameManager::Profile<TutorialProfile>();
        // These are borrowed pointers into the running game and die with it. A fatal failure here
        // skips the test body, so the tests use them without further checks.
        ASSERT_TRUE(cores && heads && inventory && player && tutorial);
        ASSERT_GE(heads->GetTotalTrainCount(), 3);

        // The lambda returns a copy of the fixture's tables at each call. A test can therefore
        // fill them after SetUp, as long as it does so before it opens the screen that reads them.
        ExpeditionScreenTables::source = [this] { return tables; };
        // Taken by reference, because the assignments below must land in the shared hooks. Each
        // one replaces an action of the run with a note in the record, so pressing a button moves
        // no real run.
        ExpeditionRunHooks& run = GetExpeditionRunHooks();
        run.setSelectedTrainHeads = [this](const std::vector<int>& ids) { record.heads.push_back(ids); };
        run.finishBattle = [this](bool isWin) { record.finishes.push_back(isWin); };
        run.continueBattle = [this] { ++record.continues; };
        run.getExtraFuel = [this] { ++record.extraFuel; };
        run.continueWithExtraWave = [this] { ++record.extraWaves; };
        run.nextWave = [this] { ++record.nextWaves; };
    }
    void TearDown() override {
        if (battle && battle->expeditionController == &standIn) battle->expeditionController = nullptr;
        driver.Quit();
        // The table source and the run hooks capture this fixture. Left in place, they would point
        // at a destroyed object when the next test opens a screen.
        ExpeditionScreenTables::source = nullptr;
        ResetExpeditionHooks();
        ScreenHooks::Reset();
        // The time scale is global, so a scale changed by a screen would otherwise carry over into
        // the next test.
        Time::SetTimeScale(1.0f);
    }

    // Waits for a rewarded video to be ready (each one shown is loaded again), then presses.
    ::testing::AssertionResult PressAd(const std::string& path) {
        // AdvanceUntil gives false when its time runs out. That is reported as a failure of its
        // own, so that a missing video is not mistaken for a button that does not work.
        if (!driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 30.0))
            return ::testing::AssertionFailure() << "no rewarded video loaded";
        // Settles for twice the usual time, since the advertisement has to report its outcome
        // before the panel can react to it.
        return PressAndSettle(path, 1.0);
    }
    ::testing::AssertionResult PressAndSettle(const std::string& path, double seconds = 0.5) {
        ::testing::AssertionResult pressed = driver.Press(path);
        // Time moves on even when the press failed. The returned result speaks of the press alone,
        // so what the press caused has to be checked separately.
        driver.AdvanceSeconds(seconds);
        return pressed;
    }
    // Gives false for a missing node and for a node without a Button as well as for a button that
    // is switched off.
    bool Interactable(const std::string& path) const {
        GameObject* node = driver.FindNode(path);
        Button* button = node ? node->GetComponent<Button>() : nullptr;
        return button && button->interactable();
    }
    // The head shown by choice slot i, owned or not.
    TrainHeadInfo* HeadAt(int i) { return heads->GetTrainDataByIndex(i)->info; }
    // Counts the filled inventory slots. Tests take the number before an action and compare it
    // afterwards, because the profile may already hold cores.
    int StoredCores() const {
        int n = 0;
        for (const auto& [key, slot] : inventory->slotTrainCoreInfos)
            n += slot.HasCore() ? 1 : 0;
        return n;
    }
    // Opens the screen through the same hook the game uses. A failed ASSERT_TRUE inside a void
    // helper leaves the helper, not the calling test.
    void OpenSelection(int level) {
        GetExpeditionScreenHooks().showSelectTrainHeads(level);
        driver.AdvanceSeconds(0.5);
        ASSERT_TRUE(driver.IsShown(SELECT));
    }
    // A run's core at that rarity, and the pick of `options` open on it.
    void OpenPick(int rarity, const std::vector<CoreOptionData>& options) {
        // The chosen option is applied to the core being prepared, so that core has to exist
        // before the pick opens. It gets level 4 and the rarity asked for, and pickClosed goes up
        // by one when the pick closes.
        cores->CreatNewCorePreBattle(4, rarity, 0);
        GetExpeditionScreenHooks().showCoreOptionPick(options, [this] { ++pickClosed; });
        driver.AdvanceSeconds(0.5);  // the fade-in and the cards' turn
        ASSERT_TRUE(driver.IsShown(PICK));
    }
    // Maps the visible cards back to their rows in the option table and skips inactive cards, so
    // the size is the number of options offered. The pointers lead into the table itself, which
    // lets two results be compared row by row.
    std::vector<const CoreOptionData*> CardRows() {
        std::vector<const CoreOptionData*> rows;
        auto* pick = driver.FindPanel<E_SelectecNewCoreOptionPanel>();
        const ExpeditionData* table = GameManager::Data<ExpeditionData>();
        for (auto& card : pick->coreOptionList) {
            if (card && card->gameObject()->activeSelf()) rows.push_back(table->FindCoreOptionByIndex(card->idOption));
        }
        return rows;
    }

    GameDriver driver;
    std::shared_ptr<ScriptedAdsMediation> ads;
    StandInExpedition standIn;
    GameController* battle = nullptr;
    ServiceManager* services = nullptr;
    TrainCoreManager* cores = nullptr;
    TrainHeadManager* heads = nullptr;
    TrainCoreProfile* inventory = nullptr;
    PlayerProfile* player = nullptr;
    TutorialProfile* tutorial = nullptr;
    ExpeditionScreenTables tables;
    RunRecord record;
    int pickClosed = 0;
};

TEST_F(ExpeditionScreensFlowTest, ChosenHeadsFillTheOpenSlotsSumTheirStepsAndEnterTheRun) {
    // Slot 2 opens at 5-3, slot 3 at 6-2, slot 4 at 9-1; the player is at 6-1: two open slots.
    tables.unlockRows = {{1, 1, 1}, {2, 3, 5}, {3, 2, 6}, {4, 1, 9}};
    // The key is the number of heads chosen, and the steps add up. One head gives two levels, the
    // second adds a rarity step, and a third would add three more levels.
    tables.bonusSteps = {
        {1, {Kind::AddLevel, 2}}, {2, {Kind::RarityUp, 1}}, {3, {Kind::AddLevel, 3}}, {4, {Kind::RarityUp, 1}}};
    player->currentGameStage = 6;
    player->currentGameLevel = 1;
    // A level of at least 1 makes a head owned and 0 makes it locked. The std::max keeps a higher
    // level that the profile already has.
    for (int i = 0; i < 3; ++i)
        HeadAt(i)->level = std::max(HeadAt(i)->level, 1);
    HeadAt(3)->level = 0;
    // This is the middle term of the core level checked at the end of the test.
    inventory->trainCoreBonusLevel = 1;
    battle->expeditionController = &standIn;

    OpenSelection(7);
    auto* panel = driver.FindPanel<E_SelectTrainHeadPanel>();
    EXPECT_EQ(panel->slotSelectedAble, 2);
    // Nothing is chosen yet, and the start button is off until at least one head is.
    EXPECT_FALSE(Interactable(START));
    // One choice slot per head, a locked head without its select button.
    EXPECT_EQ(static_cast<int>(panel->slotChooseTrainHeadList.size()), heads->GetTotalTrainCount());
    EXPECT_TRUE(driver.IsShown(Train(heads->GetTotalTrainCount() - 1)));
    EXPECT_TRUE(driver.IsShown(Train(3) + "/Lock"));
    EXPECT_FALSE(driver.IsShown(Train(3) + "/SelectButton"));
    EXPECT_EQ(driver.ReadText(Train(0) + "/Fuel"), std::to_string(HeadAt(0)->data->Fuel) + "s");
    EXPECT_FALSE(driver.IsShown(Selected(0) + "/Lock"));
    EXPECT_TRUE(driver.IsShown(Selected(2) + "/Lock"));
    // The row {3, 2, 6} holds slot, level and stage in that order, while the text puts the stage
    // first: 6-2.
    EXPECT_EQ(driver.ReadText(Selected(2) + "/Lock/UnlockInfo"), "Stage6-2");
    // An open slot without a head reads as a zero time, while a filled one shows the head's fuel
    // in seconds with an s behind it.
    EXPECT_EQ(driver.ReadText(Selected(0) + "/Head/Fuel"), "00:00:00");
    EXPECT_EQ(driver.ReadText(Step(0) + "/Type"), "Lv + 2");
    EXPECT_EQ(driver.ReadText(Step(1) + "/Type"), "Rarity Up");

    ASSERT_TRUE(PressAndSettle(Train(0) + "/SelectButton", 0.2));
    ASSERT_TRUE(PressAndSettle(Train(2) + "/SelectButton", 0.2));
    // Two heads reach the first two steps, so the sums are 2 levels and 1 rarity. The third step's
    // 3 levels stay out, and its shine stays off.
    EXPECT_EQ(panel->crCoreLevelBonus, 2);
    EXPECT_EQ(panel->crCoreRarityBonus, 1);
    EXPECT_TRUE(driver.IsShown(Step(1) + "/Shine"));
    EXPECT_FALSE(driver.IsShown(Step(2) + "/Shine"));
    EXPECT_EQ(driver.ReadText(Selected(1) + "/Head/Fuel"), std::to_string(HeadAt(2)->data->Fuel) + "s");
    // Both open slots are taken: a third head is refused.
    ASSERT_TRUE(PressAndSettle(Train(1) + "/SelectButton", 0.2));
    // The press itself succeeds and the panel does the refusing, so the selection must still hold
    // the first two heads in the order they were chosen.
    EXPECT_EQ(panel->selection.Ids(), (std::vector<int>{HeadAt(0)->id, HeadAt(2)->id}));
    EXPECT_FALSE(driver.IsShown(Train(1) + "/Selected"));

    // The first head out: the second moves up, one step's bonus is left.
    ASSERT_TRUE(PressAndSettle(Train(0) + "/SelectButton", 0.2));
    EXPECT_FALSE(driver.IsShown(Train(0) + "/Selected"));
    // Steps follow the number of heads and not which head brought them. Taking out the first head
    // therefore drops the rarity step and keeps the two levels.
    EXPECT_EQ(panel->numberBonusCore, 1);
    EXPECT_EQ(panel->crCoreLevelBonus, 2);
    EXPECT_EQ(panel->crCoreRarityBonus, 0);
    EXPECT_EQ(driver.ReadText(Selected(0) + "/Head/Fuel"), std::to_string(HeadAt(2)->data->Fuel) + "s");
    EXPECT_EQ(driver.ReadText(Selected(1) + "/Head/Fuel"), "00:00:00");
    ASSERT_TRUE(PressAndSettle(Train(1) + "/SelectButton", 0.2));

    ASSERT_TRUE(Interactable(START));
    ASSERT_TRUE(PressAndSettle(START));
    ASSERT_EQ(record.heads.size(), 1u);
    // Head 2 moved up into the first slot and head 1 took the freed second one, so the run gets
    // them in that order and not sorted by index.
    EXPECT_EQ(record.heads[0], (std::vector<int>{HeadAt(2)->id, HeadAt(1)->id}));
    ASSERT_TRUE(cores->TempNewCore().has_value());
    // The level entered is 7, the inventory's bonus level adds 1 and the one AddLevel step adds 2,
    // which makes 10. The rarity starts at 0 and gains 1 from the second step.
    EXPECT_EQ(cores->TempNewCore()->Level, 7 + 1 + 2);
    EXPECT_EQ(static_cast<int>(cores->TempNewCore()->Rarity), 1);
    EXPECT_EQ(standIn.startedAt, 7);
    EXPECT_EQ(battle->gameMode, GameMode::Expedition);
    EXPECT_FALSE(driver.IsShown(SELECT));
}

TEST_F(ExpeditionScreensFlowTest, EnteringWithoutARunningBattleOrWithoutTheModePreparesNothing) {
    struct Case {
        const char* name;
        bool withMode;
        GameState state;
    };
    for (const Case& c : {Case{"no Expedition mode", false, GameState::Battle},
                          Case{"between two levels", true, GameState::GameOver}}) {
        SCOPED_TRACE(c.name);
        battle->expeditionController = c.withMode ? &standIn : nullptr;
        OpenSelection(2);
        // The second case opens the screen while it still shows from the first, and again one head
        // has to be chosen, since the start button is off without one.
        ASSERT_TRUE(PressAndSettle(Train(0) + "/SelectButton", 0.2));
        // The state is changed just for the press and put back before the half second passes, so
        // the battle itself does not go on in GameOver.
        battle->state = c.state;
        ASSERT_TRUE(driver.Press(START));
        battle->state = GameState::Battle;
        driver.AdvanceSeconds(0.5);
        EXPECT_TRUE(record.heads.empty());
        EXPECT_FALSE(cores->TempNewCore().has_value());
        EXPECT_EQ(standIn.startedAt, -1);
        EXPECT_EQ(battle->gameMode, GameMode::Normal);
        EXPECT_TRUE(driver.IsShown(SELECT)) << "the choice stays for another try";
    }
}

TEST_F(ExpeditionScreensFlowTest, TheLevelDialogOpensTheChoiceAndASweepCountsOnlyWhatTheScreenLastHeld) {
    player->currentGameStage = 10;
    tables.unlockRows = {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}};
    tables.bonusSteps = {{1, {Kind::AddLevel, 2}}, {2, {Kind::RarityUp, 1}}, {3, {Kind::AddLevel, 3}}};
    // The first two heads are owned and the rest are locked, so at most two steps can count
    // although three slots are open.
    for (int i = 0; i < heads->GetTotalTrainCount(); ++i)
        HeadAt(i)->level = i < 2 ? std::max(HeadAt(i)->level, 1) : 0;
    // Nothing chosen since the start: a sweep adds nothing.
    EXPECT_EQ(GetExpeditionScreenHooks().prepareToSweep(), (std::pair<int, int>{0, 0}));

    auto* dialog = driver.FindPanel<ExtraModeInfoPanel>();
    ASSERT_NE(dialog, nullptr);
    dialog->gameMode = GameMode::Expedition;
    dialog->extraModeController = &standIn;
    dialog->curLevel = 3;
    // Called directly on the dialog, with its fields set by hand. The level has to travel through
    // it into the choice panel, which is checked as curLevel 3.
    dialog->GoToExtraMode();
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(SELECT));
    auto* panel = driver.FindPanel<E_SelectTrainHeadPanel>();
    EXPECT_EQ(panel->curLevel, 3);
    ASSERT_TRUE(PressAndSettle(Train(0) + "/SelectButton", 0.2));
    ASSERT_TRUE(PressAndSettle(Train(1) + "/SelectButton", 0.2));
    ASSERT_TRUE(PressAndSettle(SELECT + "/Window/CloseButton"));
    EXPECT_FALSE(driver.IsShown(SELECT));
    // Two heads left on the screen, two owned: the first two steps.
    EXPECT_EQ(GetExpeditionScreenHooks().prepareToSweep(), (std::pair<int, int>{1, 2}));
    // One head owned now: only the first step.
    HeadAt(1)->level = 0;
    // Ownership is looked at when the sweep is prepared, not when the screen was closed. With one
    // owned head the rarity step falls away and {0, 2} is left.
    EXPECT_EQ(GetExpeditionScreenHooks().prepareToSweep(), (std::pair<int, int>{0, 2}));
    EXPECT_TRUE(record.heads.empty()) << "closing starts nothing";
}

TEST_F(ExpeditionScreensFlowTest, TheFirstExpeditionGuideHearsTheChoiceTheEntryAndTheFirstPick) {
    std::vector<std::string> heard;
    std::string running = "Expedition";
    // The hook reads the local string at each call, so clearing it later in the test ends the
    // guide as far as the screens can tell.
    ScreenHooks::runningTutorial = [&] { return running; };
    // Triggers and tutorial starts go into one list, so the checks cover their order as well as
    // their presence.
    ScreenHooks::tutorialTrigger = [&](const std::string& trigger) { heard.push_back(trigger); };
    ScreenHooks::startTutorial = [&](const std::string& name) { heard.push_back("start " + name); };
    tutorial->isCompleteExpedition = false;
    tutorial->isCompleteChooseCoreOption = false;
    // A full core inventory: the screen warns, the run may still start.
    for (auto& [key, slot] : inventory->slotTrainCoreInfos)
        slot.Status = SlotInventoryTrainCoreStatus::HasItem;
    battle->expeditionController = &standIn;

    OpenSelection(2);
    EXPECT_TRUE(driver.IsShown(SELECT + "/Warning"));
    EXPECT_FALSE(driver.FindPanel<E_SelectTrainHeadPanel>()->scrollRect->enabled()) << "the guide's list holds still";
    ASSERT_TRUE(PressAndSettle(Train(0) + "/SelectButton", 0.2));
    ASSERT_TRUE(PressAndSettle(START));
    EXPECT_EQ(standIn.startedAt, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"SelectTrainToExpedition", "EnterExpedition"}));

    heard.clear();
    running.clear();
    // With no guide running and the first pick not yet learnt, opening the pick starts its own
    // tutorial. The chosen card then sends the trigger, so the start comes first in the list.
    OpenPick(0, GameManager::Data<ExpeditionData>()->coreOptionData);
    ASSERT_TRUE(PressAndSettle(Card(1)));
    EXPECT_EQ(heard, (std::vector<std::string>{"start FirstTimeChooseCoreOption", "ChooseOptionTrainCore"}));
}

TEST_F(ExpeditionScreensFlowTest, TheCoreButtonLeavesTheChoiceForTheCoreScreen) {
    OpenSelection(1);
    // The counterpart to the guide test: with room left in the inventory the warning stays hidden.
    EXPECT_FALSE(driver.IsShown(SELECT + "/Warning"));
    ASSERT_TRUE(PressAndSettle(SELECT + "/ManageCoreButton"));
    EXPECT_FALSE(driver.IsShown(SELECT));
    EXPECT_TRUE(driver.IsShown("Canvas/TrainCoreInStationPanel"));
}

TEST_F(ExpeditionScreensFlowTest, ThePickRerollsWithinItsBudgetOnlyForAPaidAdvertisementAndClosesOnAChoice) {
    GameConfig* config = GameManager::Data<GameConfig>();
    // Set before the pick opens, because the pick takes its budget from the configuration at that
    // point.
    config->rerollTimeTrainCore = 2;
    // Marks the first pick as learnt, so that its tutorial does not start in the middle of this
    // test.
    tutorial->isCompleteChooseCoreOption = true;
    const ExpeditionData* table = GameManager::Data<ExpeditionData>();
    OpenPick(0, table->coreOptionData);
    EXPECT_EQ(driver.ReadText(REROLL + "/Count"), "(2/2)");
    EXPECT_EQ(CardRows().size(), 3u);

    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = Outcome::Skipped;
    const std::vector<const CoreOptionData*> before = CardRows();
    ASSERT_TRUE(PressAd(REROLL));
    EXPECT_EQ(driver.ReadText(REROLL + "/Count"), "(2/2)") << "an advertisement that did not pay changes nothing";
    // Compares row pointers, so the same options have to lie in the same places, not just options
    // that look alike.
    EXPECT_EQ(CardRows(), before);

    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = Outcome::Completed;
    for (int left : {1, 0}) {
        // The button can be off for a moment after the previous reroll, so the test waits for it.
        // After the second paid one the budget is 0 and it stays off.
        ASSERT_TRUE(driver.AdvanceUntil([this] { return Interactable(REROLL); }, 5.0));
        ASSERT_TRUE(PressAd(REROLL));
        EXPECT_EQ(driver.ReadText(REROLL + "/Count"), "(" + std::to_string(left) + "/2)");
        for (const CoreOptionData* row : CardRows())
            EXPECT_GT(row->grade, 1) << "a reroll offers grades above 1";
    }
    EXPECT_FALSE(Interactable(REROLL));

    // Read before the press, since the pick closes on it and its cards can no longer be asked
    // afterwards.
    const int chosen = CardRows()[0]->index;
    const bool rarityCard = CardRows()[0]->coreOption == CoreOptionType::RarityUp;
    ASSERT_TRUE(PressAndSettle(Card(0)));
    EXPECT_FALSE(driver.IsShown(PICK));
    EXPECT_EQ(pickClosed, 1);
    // The draw is random, so both kinds of card have to be handled. A rarity card lifts the core
    // from 0 to 1 and leaves no line, while another option adds its index as the core's first
    // line.
    if (rarityCard) {
        EXPECT_EQ(static_cast<int>(cores->TempNewCore()->Rarity), 1);
    } else {
        EXPECT_EQ(cores->TempNewCore()->BonusLineId, (std::vector<int>{chosen}));
    }

    // No budget: the button is off and reads nothing left of nothing.
    config->rerollTimeTrainCore = 0;
    OpenPick(0, table->coreOptionData);
    EXPECT_FALSE(Interactable(REROLL));
    EXPECT_EQ(driver.ReadText(REROLL + "/Count"), "(0/0)");
}

TEST_F(ExpeditionScreensFlowTest, ASweepsChainOfPicksReopensThePickFromItsOwnCloseAction) {
    tutorial->isCompleteChooseCoreOption = true;
    const ExpeditionData* table = GameManager::Data<ExpeditionData>();
    cores->CreatNewCorePreBattle(4, 0, 0);
    // The way a quick sweep goes: each pick's close opens the next one, the last shows the result.
    int picksLeft = 3;
    // The lambda holds next by reference, so the variable has to outlive the whole chain. With
    // picksLeft at 3, the first two closes bring it to 2 and 1 and reopen the pick, and the third
    // brings it to 0 and shows the result.
    std::function<void()> next = [&] {
        if (--picksLeft > 0) {
            GetExpeditionScreenHooks().showCoreOptionPick(table->coreOptionData, next);
        } else {
            GetExpeditionScreenHooks().showResultAndWarning(true, true);
        }
    };
    GetExpeditionScreenHooks().showCoreOptionPick(table->coreOptionData, next);
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        driver.AdvanceSeconds(0.6);
        ASSERT_TRUE(driver.IsShown(PICK));
        // Takes a different card place each round. The short wait leaves the closing pick still
        // busy, and the next round's 0.6 seconds give the new one time to open.
        ASSERT_TRUE(PressAndSettle(Card(pick), 0.1));
    }
    driver.AdvanceSeconds(0.6);
    EXPECT_FALSE(driver.IsShown(PICK));
    ASSERT_TRUE(driver.IsShown(RESULT + "/Result"));
    const size_t lines = cores->TempNewCore()->BonusLineId.size();
    // A choice either adds a line or raises the rarity, which began at 0. Two lines and one rarity
    // step, for example, add up to 3, and a lost or doubled pick would change the sum.
    EXPECT_EQ(lines + static_cast<size_t>(cores->TempNewCore()->Rarity), 3u) << "one option from each pick";
    ASSERT_TRUE(PressAndSettle(RESULT + "/Result/OkButton"));
    EXPECT_TRUE(record.finishes.empty()) << "a sweep ends no run";
    EXPECT_FALSE(cores->TempNewCore().has_value());
}

TEST_F(ExpeditionScreensFlowTest, AWaveWithTooFewOptionsShowsWhatItHasAndOneWithNoneLetsTheRunGoOn) {
    tutorial->isCompleteChooseCoreOption = true;
    const ExpeditionData* table = GameManager::Data<ExpeditionData>();
    // Two options for three card places. The second card is pressed afterwards to show that a
    // short pick closes like a full one.
    OpenPick(0, {table->GetCoreOptionByIndex(0), table->GetCoreOptionByIndex(3)});
    EXPECT_TRUE(driver.IsShown(Card(0)));
    EXPECT_TRUE(driver.IsShown(Card(1)));
    EXPECT_FALSE(driver.IsShown(Card(2))) << "no card left over from an earlier pick";
    ASSERT_TRUE(PressAndSettle(Card(1)));
    EXPECT_EQ(pickClosed, 1);

    LogCapture log;
    GetExpeditionScreenHooks().showCoreOptionPick({}, [this] { ++pickClosed; });
    driver.AdvanceSeconds(0.5);
    EXPECT_FALSE(driver.IsShown(PICK));
    // One close came from the card above and one from the empty list, whose close action runs
    // although no panel appears.
    EXPECT_EQ(pickClosed, 2) << "the run is not left waiting on a pick without cards";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no option to offer"));
}

TEST_F(ExpeditionScreensFlowTest, ARarityCardReadsItsStepAndALegendaryCoreIsNeverOfferedOne) {
    tutorial->isCompleteChooseCoreOption = true;
    ExpeditionData* table = GameManager::Data<ExpeditionData>();
    // A reference into the live table. The value is set before the options list is built, because
    // that list takes copies of the rows.
    CoreOptionData& rarity = table->coreOptionData[13];
    ASSERT_EQ(rarity.index, 13);
    ASSERT_EQ(rarity.coreOption, CoreOptionType::RarityUp);
    rarity.coreOptionValue = 1;
    const std::vector<CoreOptionData> options = {table->GetCoreOptionByIndex(0), table->GetCoreOptionByIndex(3),
                                                 table->GetCoreOptionByIndex(5), rarity};
    // Below Legendary the rarity step is among the three cards drawn more often than not; find it.
    bool seen = false;
    // Four options compete for three cards, so an opening can miss the rarity step. Even at a
    // chance of one half each time, 20 misses in a row would happen about once in a million runs.
    for (int tries = 0; tries < 20 && !seen; ++tries) {
        OpenPick(2, options);
        for (int i = 0; i < 3; ++i) {
            if (driver.FindPanel<E_SelectecNewCoreOptionPanel>()->coreOptionList[i]->idOption != 13) continue;
            EXPECT_EQ(driver.ReadText(Card(i) + "/Value"), "+1");
            EXPECT_EQ(driver.ReadText(Card(i) + "/Type"), "Rarity Up");
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
    for (int tries = 0; tries < 5; ++tries) {
        // Rarity 4 is Legendary. With the rarity step left out, the other three options still fill
        // the three cards.
        OpenPick(4, options);
        for (const CoreOptionData* row : CardRows())
            EXPECT_NE(row->coreOption, CoreOptionType::RarityUp);
    }
    // The core from the last opening is still Legendary, so the result offers OK but no button to
    // raise the rarity.
    GetExpeditionScreenHooks().showResultAndWarning(true, false);
    driver.AdvanceSeconds(0.5);
    EXPECT_TRUE(driver.IsShown(RESULT + "/Result/OkButton"));
    EXPECT_FALSE(driver.IsShown(RESULT + "/Result/RarityUpButton"));
}

TEST_F(ExpeditionScreensFlowTest, TheResultButtonsStoreTheCoreOnceAndEndOnlyARealRun) {
    struct Case {
        const char* name;
        bool isResult;
        bool isSweep;
        std::string button;
        std::vector<bool> finishes;
    };
    // The three ways to end with an answer. All of them store the core, a real result reports a
    // win, giving up reports a defeat, and a sweep reports nothing because no run stands behind
    // it.
    const std::vector<Case> cases = {
        {"result OK", true, false, RESULT + "/Result/OkButton", {true}},
        {"sweep OK", true, true, RESULT + "/Result/OkButton", {}},
        {"give up", false, false, RESULT + "/Warning/GiveUpButton", {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record = {};
        // Put back to false for each case, so that each button has to mark the first pick as
        // learnt by itself.
        tutorial->isCompleteChooseCoreOption = false;
        cores->CreatNewCorePreBattle(4, 1, 0);
        // One applied option gives the core exactly one line, which is why Line0 must exist and
        // Line1 must not.
        cores->ApplyNewOptionForNewCore(0);
        const int stored = StoredCores();
        GetExpeditionScreenHooks().showResultAndWarning(c.isResult, c.isSweep);
        driver.AdvanceSeconds(0.5);
        EXPECT_EQ(driver.IsShown(RESULT + "/Result"), c.isResult);
        EXPECT_EQ(driver.IsShown(RESULT + "/Warning"), !c.isResult);
        EXPECT_TRUE(driver.IsShown(RESULT + "/Lines/Line0"));
        EXPECT_EQ(driver.FindNode(RESULT + "/Lines/Line1"), nullptr) << "one line per option of the core";
        // Pressed twice while the panel fades out: one answer.
        ASSERT_TRUE(driver.Press(c.button));
        (void)driver.Press(c.button);
        driver.AdvanceSeconds(0.5);
        // Two presses may add one core at most. A second one stored here would mean that the
        // answer ran again during the fade.
        EXPECT_EQ(StoredCores(), stored + 1);
        EXPECT_FALSE(cores->TempNewCore().has_value());
        EXPECT_EQ(record.finishes, c.finishes);
        EXPECT_TRUE(tutorial->isCompleteChooseCoreOption);
        EXPECT_FALSE(driver.IsShown(RESULT));
    }

    // Continue: the run goes on with its core.
    record = {};
    // The loop used up its cores, so the run needs a new one before it can be asked to continue.
    cores->CreatNewCorePreBattle(4, 0, 0);
    GetExpeditionScreenHooks().showResultAndWarning(false, false);
    driver.AdvanceSeconds(0.5);
    const int stored = StoredCores();
    ASSERT_TRUE(PressAndSettle(RESULT + "/Warning/ContinueButton"));
    EXPECT_EQ(record.continues, 1);
    EXPECT_TRUE(record.finishes.empty());
    // Continuing keeps the core with the run, so the inventory does not change and the core is
    // still there to grow.
    EXPECT_EQ(StoredCores(), stored);
    EXPECT_TRUE(cores->TempNewCore().has_value());
}

TEST_F(ExpeditionScreensFlowTest, AResultLineShowsItsOptionValueWithItsDecimals) {
    // The result line reads the option's value from the table, so the test writes to the live row
    // and needs the const_cast for it. The authored value is put back after the three cases.
    auto* row = const_cast<CoreOptionData*>(GameManager::Data<ExpeditionData>()->FindCoreOptionByIndex(0));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->coreOption, CoreOptionType::RarityUp);
    const float authored = row->coreOptionValue;
    cores->CreatNewCorePreBattle(4, 1, 0);
    cores->ApplyNewOptionForNewCore(0);
    struct Case {
        float value;
        std::string text;
    };
    // A fraction keeps its decimals, 0.1 shows no rounding noise from the float, and a whole
    // number such as 12 gets no trailing zero.
    for (const Case& c : {Case{2.5f, "+2.5%"}, Case{0.1f, "+0.1%"}, Case{12.0f, "+12%"}}) {
        row->coreOptionValue = c.value;
        GetExpeditionScreenHooks().showResultAndWarning(true, false);
        driver.AdvanceSeconds(0.5);
        EXPECT_EQ(driver.ReadText(RESULT + "/Lines/Line0/Value"), c.text);
    }
    row->coreOptionValue = authored;
    // Its name beside the value, and its grade in filled stars.
    EXPECT_EQ(driver.ReadText(RESULT + "/Lines/Line0/Type"), E_ItemOfferOptionTrainCore::OptionName(row->coreOption));
    const auto* line = driver.FindNode(RESULT + "/Lines/Line0")->GetComponent<E_ItemCoreBonusLine>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->listStarts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // A filled star has full red and an empty one 0.35. For grade 2 the three values are 1, 1
        // and 0.35.
        EXPECT_EQ(line->listStarts[static_cast<size_t>(i)]->color.r, i < row->grade ? 1.0f : 0.35f) << i;
    }
}

TEST_F(ExpeditionScreensFlowTest, TheRarityOfferPaysOnlyForACompletedAdvertisement) {
    tutorial->isCompleteChooseCoreOption = false;
    cores->CreatNewCorePreBattle(4, 2, 0);
    const int stored = StoredCores();
    GetExpeditionScreenHooks().showResultAndWarning(true, false);
    driver.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.IsShown(RESULT + "/Result/RarityUpButton"));

    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = Outcome::Skipped;
    ASSERT_TRUE(PressAd(RESULT + "/Result/RarityUpButton"));
    EXPECT_TRUE(driver.IsShown(RESULT));
    // A skipped advertisement leaves everything as it was: the panel open, the rarity at 2,
    // nothing stored and the run not ended.
    EXPECT_EQ(static_cast<int>(cores->TempNewCore()->Rarity), 2);
    EXPECT_EQ(StoredCores(), stored);
    EXPECT_TRUE(record.finishes.empty());

    ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = Outcome::Completed;
    ASSERT_TRUE(PressAd(RESULT + "/Result/RarityUpButton"));
    EXPECT_FALSE(driver.IsShown(RESULT));
    EXPECT_EQ(StoredCores(), stored + 1);
    EXPECT_EQ(record.finishes, (std::vector<bool>{true}));
    // The test does not know which slot receives the core, so it looks for the expected rarity and
    // level. Level 4 shows that raising the rarity left the level alone.
    bool foundEpic = false;
    for (const auto& [key, slot] : inventory->slotTrainCoreInfos)
        foundEpic = foundEpic || (slot.HasCore() && slot.Rarity == ItemTier::Epic && slot.Level == 4);
    EXPECT_TRUE(foundEpic) << "stored one rarity higher";
    EXPECT_FALSE(tutorial->isCompleteChooseCoreOption) << "only OK and give up mark the first pick as learnt";
}

TEST_F(ExpeditionScreensFlowTest, EachOfferRunsItsAnswerForAPaidAdvertisementAndItsCloseShowsTheResult) {
    // Both numbers appear in the descriptions checked below, so they have to be set before the
    // offers open.
    tables.offerExtraFuelPercent = 40;
    tables.offerExtraWaveCount = 6;
    const std::vector<std::pair<std::string, std::string>> offers = {
        {FUEL, "Refuel every train to 40% and keep going"},
        {EXTRA_WAVE, "Fight 6 more waves for more core options"},
    };
    for (const auto& offer : offers) {
        const std::string path = offer.first;
        const std::string description = offer.second;
        SCOPED_TRACE(path);
        // The record is cleared for each offer, so the answer counts of 0 and 1 belong to this
        // offer alone.
        record = {};
        cores->CreatNewCorePreBattle(4, 0, 0);
        auto open = [&] {
            if (path == FUEL) {
                GetExpeditionScreenHooks().showFuelOffer();
            } else {
                GetExpeditionScreenHooks().showExtraWaveOffer();
            }
            driver.AdvanceSeconds(0.5);
        };
        // Picks the counter that belongs to the offer being tested, so one set of checks serves
        // both.
        auto answers = [&] { return path == FUEL ? record.extraFuel : record.extraWaves; };
        open();
        ASSERT_TRUE(driver.IsShown(path));
        EXPECT_EQ(driver.ReadText(path + "/Window/Description"), description);

        ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = Outcome::Skipped;
        ASSERT_TRUE(PressAd(path + "/Window/WatchButton"));
        EXPECT_TRUE(driver.IsShown(path));
        EXPECT_EQ(answers(), 0);

        ads->showOutcome[static_cast<int>(AdFormat::Rewarded)] = Outcome::Completed;
        ASSERT_TRUE(PressAd(path + "/Window/WatchButton"));
        EXPECT_FALSE(driver.IsShown(path));
        EXPECT_EQ(answers(), 1);
        // A paid offer means that the run goes on, so the result must not appear. It shows after
        // the offer is declined.
        EXPECT_FALSE(driver.IsShown(RESULT));

        // Declined: the result of the run, not a sweep, and nothing else asked of the run.
        open();
        ASSERT_TRUE(PressAndSettle(path + "/Window/CloseButton"));
        EXPECT_FALSE(driver.IsShown(path));
        EXPECT_TRUE(driver.IsShown(RESULT + "/Result"));
        EXPECT_FALSE(driver.FindPanel<E_ResultAndWarningPanel>()->isSweep);
        EXPECT_EQ(answers(), 1);
        EXPECT_TRUE(record.finishes.empty());
        // Hidden directly and not through its OK button, which would store the core and finish the
        // run. The next offer then opens on a screen without the result panel.
        driver.FindPanel<E_ResultAndWarningPanel>()->HideThisPanel();
        driver.AdvanceSeconds(0.5);
    }
}

}  // namespace
}  // namespace rh
