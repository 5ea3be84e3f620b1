// Rescue Citizen in the running game: entered from the side-mode list through the level dialog, its groups
// placed along a normal map's track, won by clearing every group (the key spent, the reward paid, the next
// level unlocked) or given up, and the way back to the normal level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/AgentDamageable.h"
#include "battle/GameController.h"
#include "battle/Soldier.h"
#include "battle/WinPanel.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/world/SplineFollower.h"
#include "engine/world/SplineTrack.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/bosshunt/Human.h"
#include "modes/rescue/RescueCitizenController.h"
#include "modes/rescue/RescueCitizenGroup.h"
#include "modes/rescue/RescueCitizenRules.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

// Plays the rescue mode from the side-mode list to its end and back, comparing the controller's
// state with the keys, the rewards and the screen. The fixture boots to the main screen and finds
// the rescue controller; EnterAndWaitForTheGroups walks through the dialog, and KillGroup stands
// in for the fighting. Clearing a group moves curGroupIndex on, which decides where the train
// stops next, and clearing the last one ends the battle as won. The level's groups are dropped on
// the way back to the normal level, so tests that look at citizens afterwards copy their
// references first.
const std::string MODES_TAB = "Canvas/BottomPanel/Tabs/TabRaid";
const std::string ROW = "Canvas/RaidPage/List/Content/RescueCitizen";
const std::string DIALOG = "Canvas/ExtraModeInfoPanel";
const std::string WINDOW = DIALOG + "/Window";
const std::string HUD = "Canvas/ExtraModeInBattlePanel";
const std::string WIN_CLAIM = "Canvas/WinPanel/Frame/ClaimButton";
const std::string RETRY = "Canvas/LosePanel/Frame/RetryButton";

class RescueCitizenFlowTest : public GameplayFlowTest {
protected:
    void SetUp() override {
        // A fatal failure inside the helper ends only the helper; the wrapper makes it end SetUp
        // too.
        ASSERT_NO_FATAL_FAILURE(BootToMainScreen());
        keys = GameManager::Profile<BossHuntProfile>();
        data = GameManager::Data<RescueCitizenData>();
        ASSERT_TRUE(keys && data);
        // The cast gives null if the battle holds another kind of controller, and the next check
        // stops the test there.
        rescue = dynamic_cast<RescueCitizenController*>(battle->rescueCitizenController);
        ASSERT_NE(rescue, nullptr);
        PlaceAtStage(10, {&TutorialProfile::isCompleteRescue, &TutorialProfile::isCompleteBossHunt,
                          &TutorialProfile::isCompleteSummonPet, &TutorialProfile::isCompleteUpgradeTrainHead});
    }
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
    }

    // From the side-mode list into a running level with every group's zombies out.
    void EnterAndWaitForTheGroups() {
        ASSERT_TRUE(PressAndSettle(MODES_TAB));
        ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
        ASSERT_TRUE(driver.IsShown(DIALOG));
        ASSERT_TRUE(PressAndSettle(WINDOW + "/EnterButton"));
        ASSERT_TRUE(driver.AdvanceUntil(
            [this] {
                // The empty list is refused explicitly, because the loop below would find nothing
                // wrong with it and report a level without groups as ready.
                if (rescue->gameState != GameState::Battle || rescue->citizenGroups.empty()) return false;
                for (const Ref<RescueCitizenGroup>& g : rescue->citizenGroups)
                    if (!g || g->zombies.empty() || g->citizens.empty()) return false;
                return true;
            },
            15.0));
        EXPECT_EQ(battle->gameMode, GameMode::RescueCitizen);
        EXPECT_TRUE(driver.IsShown(HUD));
    }

    // Kills by damage rather than by emptying the list, so the game's own handling of a death
    // runs. The tests read curGroupIndex and gameState right after this call without advancing a
    // frame, so they rely on that handling being finished when it returns.
    static void KillGroup(RescueCitizenGroup* group) {
        // The loop runs over a copy, since a death may take the soldier out of group->zombies and
        // upset a loop over the list itself.
        const std::vector<Ref<Soldier>> zombies = group->zombies;
        for (const Ref<Soldier>& z : zombies) {
            // An empty reference or a soldier without a damageable part is skipped, so calling
            // this on a group that is already cleared does no harm.
            if (Soldier* s = z.Get(); s && s->damageable)
                s->damageable->TakeDamage(BigInteger(1000000000000000LL), nullptr);
        }
    }

    BossHuntProfile* keys = nullptr;
    const RescueCitizenData* data = nullptr;
    RescueCitizenController* rescue = nullptr;
};

// Clears the groups out of order, wins, and follows the level until the normal one is back. Its
// balances and references are taken before the step that changes them.
TEST_F(RescueCitizenFlowTest, ClearingEveryGroupWinsPaysTheRewardSpendsAKeyAndReturnsToTheNormalLevel) {
    const int startKeys = keys->rescueCitizenKeyCount;
    ASSERT_GT(startKeys, 0);
    EnterAndWaitForTheGroups();

    // The groups stand every 15 units along the track, 5 units to its left, with their zombies.
    ASSERT_EQ(rescue->citizenGroups.size(), static_cast<size_t>(data->citizenGroupPerLevel));
    // Five groups of five citizens make the 25 that the progress text shows below.
    EXPECT_EQ(rescue->totalCitizenCount, data->citizenGroupPerLevel * data->citizenPerGroup);
    SplineTrack* track = battle->splineComputer;
    ASSERT_NE(track, nullptr);
    for (size_t i = 0; i < rescue->citizenGroups.size(); ++i) {
        RescueCitizenGroup* group = rescue->citizenGroups[i].Get();
        SplineSample sample;
        // Evaluate takes a share of the track's length, not a distance, so the distance is divided
        // by the length. The first group stands at 15 units, the second at 30 and the fifth at 75.
        track->Evaluate(15.0 * static_cast<double>(i + 1) / track->length(), sample);
        const Vector3 expected = rescue_rules::GroupPosition(sample, 5.0f);
        EXPECT_NEAR((group->transform().position() - expected).Magnitude(), 0.0f, 0.01f) << i;
        EXPECT_EQ(group->zombies.size(), static_cast<size_t>(data->zombiePerGroup));
        EXPECT_EQ(group->citizens.size(), static_cast<size_t>(data->citizenPerGroup));
    }
    EXPECT_EQ(driver.ReadText(HUD + "/Progress/ProgressText/Text"), "0 / 25");
    // Leaving the level empties citizenGroups, so the references are gathered now for the check on
    // the pool at the end.
    std::vector<Ref<Human>> citizens;
    for (const Ref<RescueCitizenGroup>& g : rescue->citizenGroups)
        citizens.insert(citizens.end(), g->citizens.begin(), g->citizens.end());

    // Groups 2 and 3 cleared while the train still waits for the first: clearing the first then lets the
    // train pass all three in one step instead of stopping at a group with no zombie left.
    KillGroup(rescue->citizenGroups[1].Get());
    KillGroup(rescue->citizenGroups[2].Get());
    // Groups are passed in order: clearing later ones does not move the index while group 0 still
    // has zombies.
    EXPECT_EQ(rescue->curGroupIndex, 0);
    KillGroup(rescue->citizenGroups[0].Get());
    EXPECT_EQ(rescue->curGroupIndex, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(rescue->citizenGroups[static_cast<size_t>(i)]->stopTrigger().listening);
    // Only the group the train is heading for needs its trigger. Those of groups 0 to 2 are off by
    // now, and the one at index 3 is on.
    EXPECT_TRUE(rescue->citizenGroups[3]->stopTrigger().listening);
    EXPECT_EQ(rescue->gameState, GameState::Battle);

    // Read before the last two groups fall, because the win may pay the reward at once.
    const BigInteger gold = player->currentGold;
    const BigInteger reward = data->GetLevelReward(1).at(data->rewardType);
    KillGroup(rescue->citizenGroups[3].Get());
    KillGroup(rescue->citizenGroups[4].Get());
    EXPECT_EQ(rescue->gameState, GameState::GameOver);
    // The key is spent by winning and not by entering: the give-up test finds its count unchanged.
    EXPECT_EQ(keys->rescueCitizenKeyCount, startKeys - 1);
    EXPECT_EQ(keys->rescueCitizenLevel, 2);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(WIN_CLAIM); }, 8.0));
    // The gold balance can prove the payment only if the level pays in gold, so the check depends
    // on the reward type.
    if (data->rewardType == ItemType::Gold) EXPECT_EQ(player->currentGold, gold + reward);
    // Citizens reaching the train after the win still count.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return rescue->rescuedCitizenCount > 0; }, 8.0));
    // Citizens arrive one after another, so the count at this moment can be anything from 1 up to
    // the full 25.
    EXPECT_LE(rescue->rescuedCitizenCount, 25);

    ASSERT_TRUE(PressAndSettle(WIN_CLAIM, 1.0));
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] {
            // The mode alone is not enough: the normal battle must also be running and the loading
            // screen gone before the screen is checked.
            return battle->gameMode == GameMode::Normal && battle->state == GameState::Battle &&
                   !ui->GetPanel<LoadingUI>()->IsLoading();
        },
        15.0));
    EXPECT_FALSE(driver.IsShown(HUD));
    EXPECT_TRUE(rescue->citizenGroups.empty());
    // Citizens still running when the level ended went back to their pool with the rest.
    for (const Ref<Human>& h : citizens)
        EXPECT_FALSE(h && h->gameObject()->activeSelf());
    // One start and one finish for the whole run. The names are matched as text, so their spelling
    // here has to be the one the game sends.
    EXPECT_EQ(analytics->EventsNamed("start_level_rescue_cititzen").size(), 1u);
    EXPECT_EQ(analytics->EventsNamed("finish_level_rescue_cititzen").size(), 1u);
}

// The losing way out: no key is spent and no level unlocked, the citizens die, and the retry
// button leads back to the normal level rather than into the mode again.
TEST_F(RescueCitizenFlowTest, GivingUpLosesWithoutSpendingAKeyTheCitizensDieAndTheRetryReturns) {
    const int startKeys = keys->rescueCitizenKeyCount;
    EnterAndWaitForTheGroups();
    // Gathered before giving up, so the same citizens can be checked twice: dead after the loss,
    // and inactive once the level is gone.
    std::vector<Ref<Human>> citizens;
    for (const Ref<RescueCitizenGroup>& g : rescue->citizenGroups)
        citizens.insert(citizens.end(), g->citizens.begin(), g->citizens.end());
    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 1.0));
    EXPECT_EQ(rescue->gameState, GameState::GameOver);
    EXPECT_FALSE(driver.IsShown(HUD + "/GiveUpButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(RETRY); }, 5.0));
    // The goal: none of the level's citizens rescued.
    ASSERT_GT(rescue->totalCitizenCount, 0);
    EXPECT_EQ(driver.ReadText("Canvas/LosePanel/Frame/GroupRescueGoal/Value"),
              "0/" + std::to_string(rescue->totalCitizenCount));
    EXPECT_EQ(keys->rescueCitizenKeyCount, startKeys);
    EXPECT_EQ(keys->rescueCitizenLevel, 1);
    for (const Ref<Human>& h : citizens)
        EXPECT_TRUE(h && h->isDead);
    // The zombies broke every barrier.
    for (const Ref<RescueCitizenGroup>& g : rescue->citizenGroups) {
        // Without this check a group with no barriers would pass the loop below untested. A broken
        // barrier is recognised by its local height of -1.
        ASSERT_FALSE(g->barriers.empty());
        for (const Ref<GameObject>& b : g->barriers)
            EXPECT_NEAR(b->transform().localPosition().y, -1.0f, 1e-4);
    }
    // Winning spends a key, so an unchanged count shows that the call was ignored once the battle
    // was over.
    rescue->FinishBattle(true);  // a late end of the same battle changes nothing
    EXPECT_EQ(keys->rescueCitizenKeyCount, startKeys);

    ASSERT_TRUE(PressAndSettle(RETRY, 1.0));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return battle->gameMode == GameMode::Normal; }, 15.0));
    EXPECT_TRUE(rescue->citizenGroups.empty());
    for (const Ref<Human>& h : citizens)
        EXPECT_FALSE(h && h->gameObject()->activeSelf()) << "back in the pool";
}

// Watches the train itself rather than the group index: it must stop at the first group, run past
// the second and stop at the third.
TEST_F(RescueCitizenFlowTest, TheTrainStopsAtEachGroupUntilItIsClearAndPassesAGroupClearedAhead) {
    EnterAndWaitForTheGroups();
    Train* train = battle->train;
    SplineTrack* track = battle->splineComputer;
    ASSERT_TRUE(train && track && train->Follower());
    // The follower's percent is a share from 0 to 1, so multiplying by the length gives track
    // units: 0.25 on a track of 200 units is 50.
    auto along = [&] { return static_cast<float>(train->Follower()->percent()) * track->length(); };

    // The first stop is 2 units past the first group.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return along() > 1.0f; }, 10.0));
    // The train stands still at the start as well, so the line above first waits for it to have
    // moved; otherwise this wait would end at once, before the first stop. The stop is expected at
    // 15 + 2 = 17 units.
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !train->IsMoving; }, 20.0));
    EXPECT_NEAR(along(), 17.0f, 1.0f);
    driver.AdvanceSeconds(2.0);
    EXPECT_FALSE(train->IsMoving) << "it waits while the group has zombies";

    // Clearing it sends the train on 1.5 s later; the second group, cleared before the train gets there,
    // does not stop it; the third does.
    KillGroup(rescue->citizenGroups[0].Get());
    // After 1 s the delay of 1.5 s is not over, so the train must still stand. The next wait
    // allows one more second, which covers the remaining half.
    driver.AdvanceSeconds(1.0);
    EXPECT_FALSE(train->IsMoving);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return train->IsMoving; }, 1.0));
    // The train has just left the first group, so the second is cleared well before its stop at 30
    // + 2 = 32 units.
    KillGroup(rescue->citizenGroups[1].Get());
    EXPECT_EQ(rescue->curGroupIndex, 2);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return !train->IsMoving; }, 20.0));
    // The third group stands at 45 units, so its stop is at 47. A halt at the second would have
    // shown 32 here.
    EXPECT_NEAR(along(), 47.0f, 1.0f);
    EXPECT_EQ(rescue->gameState, GameState::Battle);
}

// With level 3 unlocked, the dialog is stepped back to level 2 and that level is won. The level
// being played and the highest one unlocked are kept apart, and only the first may follow the
// choice.
TEST_F(RescueCitizenFlowTest, AReplayedLowerLevelTakesItsOwnStageAndKeepsTheHighestLevel) {
    // Set before the dialog opens, since the dialog starts at the highest unlocked level.
    keys->rescueCitizenLevel = 3;
    ASSERT_TRUE(PressAndSettle(MODES_TAB));
    ASSERT_TRUE(PressAndSettle(ROW + "/EnterButton"));
    ASSERT_EQ(driver.ReadText(WINDOW + "/Level/Text"), "3");
    ASSERT_TRUE(PressAndSettle(WINDOW + "/PreviousLevelButton"));
    ASSERT_TRUE(PressAndSettle(WINDOW + "/EnterButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return rescue->gameState == GameState::Battle; }, 15.0));
    EXPECT_EQ(rescue->currentLevel, 2);
    // The stage comes from the chosen level 2, not from the unlocked level 3.
    EXPECT_EQ(rescue->stageData.stage, data->GetEquivalentStage(2));
    for (const Ref<RescueCitizenGroup>& g : rescue->citizenGroups)
        KillGroup(g.Get());
    driver.AdvanceFrames(2);
    // This test waited only for the battle to start, not for every group's zombies. The second
    // round catches those that joined a group after the first; for groups already empty it does
    // nothing.
    for (const Ref<RescueCitizenGroup>& g : rescue->citizenGroups)
        KillGroup(g.Get());
    EXPECT_EQ(rescue->gameState, GameState::GameOver);
    EXPECT_EQ(keys->rescueCitizenLevel, 3) << "a replay unlocks nothing";
}

// The sweep is called without entering the mode, so no groups have been placed whose citizens
// could be counted. The win panel must still show the full 5 x 5 = 25 on both sides.
TEST_F(RescueCitizenFlowTest, ASweepBeforeAnyPlayShowsAWholeLevelOfCitizensRescued) {
    rescue->QuickSweep(1);
    driver.AdvanceSeconds(0.5);
    auto* win = ui->GetPanel<WinPanel>();
    ASSERT_TRUE(win && win->rescueValueText);
    EXPECT_EQ(win->rescueValueText->text(), "25/25");
}

}  // namespace
}  // namespace rh
