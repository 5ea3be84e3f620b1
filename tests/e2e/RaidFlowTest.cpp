// The Raid in the running game: entered from the raid pass, a head tried out or the own one taken, bosses
// killed spot after spot (each kill's loot granted at once, time added, the pass counting it), the chest at
// the end with its advertisement bonus, and the way back to the normal level.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/AgentDamageable.h"
#include "battle/BossZombie.h"
#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsMediation.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/SplineTrack.h"
#include "framework/events/EventManager.h"
#include "framework/ui/LoadingUI.h"
#include "modes/BossHuntData.h"
#include "modes/BossHuntProfile.h"
#include "modes/RaidRewardProfile.h"
#include "modes/raid/LootBox.h"
#include "modes/raid/RaidBossGroup.h"
#include "modes/raid/RaidController.h"
#include "modes/raid/RaidRules.h"
#include "modes/raid/RaidScreens.h"
#include "progression/TrainHeadProfile.h"
#include "services/AdManager.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/TutorialProfile.h"
#include "shell/UIMainManager.h"
#include "support/GameDriver.h"
#include "support/GameplayFlowTest.h"

namespace rh {
namespace {

const std::string PASS_BUTTON = "Canvas/RightPanel/RaidPassButton";
const std::string PASS = "Canvas/RaidModePanel";
const std::string TRY_OUT = "Canvas/RaidTryOutTrainPanel";
const std::string CHEST = "Canvas/OpenChestPanel";
const std::string HUD = "Canvas/ExtraModeInBattlePanel";

// What a run's loot adds to the wallet and the keys, by kind.
struct Wallet {
    BigInteger diamonds, tickets, dna;
    int bossKeys = 0;
    static Wallet Read(const PlayerProfile& p, const BossHuntProfile& k) {
        return {p.currentDiamond, p.trainTicket, p.currentZombieDNA, k.bossHuntKeyCount};
    }
    void Add(const ItemData& item) {
        switch (item.type) {
            case ItemType::Diamond:
                diamonds += item.value;
                break;
            case ItemType::TrainTicket:
                tickets += item.value;
                break;
            case ItemType::ZombieDNA:
                dna += item.value;
                break;
            case ItemType::BossHuntKey:
                bossKeys += static_cast<int>(item.value.ToDouble());
                break;
            default:
                break;
        }
    }
    bool operator==(const Wallet& o) const {
        return diamonds == o.diamonds && tickets == o.tickets && dna == o.dna && bossKeys == o.bossKeys;
    }
};

class RaidFlowTest : public GameplayFlowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BootToMainScreen());
        keys = GameManager::Profile<BossHuntProfile>();
        pass = GameManager::Profile<RaidRewardProfile>();
        data = GameManager::Data<RaidData>();
        ASSERT_TRUE(keys && pass && data);
        raid = dynamic_cast<RaidController*>(battle->raidController);
        ASSERT_NE(raid, nullptr);
        PlaceAtStage(10, {&TutorialProfile::isCompleteRescue, &TutorialProfile::isCompleteBossHunt,
                          &TutorialProfile::isCompleteSummonPet, &TutorialProfile::isCompleteUpgradeTrainHead});
        driver.AdvanceFrames(2);
    }
    void TearDown() override {
        driver.Quit();
        ScreenHooks::Reset();
    }

    // Through the pass's free challenge to the try-out screen, the Raid's map loaded and its first boss out.
    void EnterToTheTryOut() {
        ASSERT_TRUE(PressAndSettle(PASS_BUTTON));
        ASSERT_TRUE(driver.IsShown(PASS));
        ASSERT_TRUE(PressAndSettle(PASS + "/Window/FreeChallengeButton"));
        ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(TRY_OUT); }, 15.0));
        EXPECT_EQ(battle->gameMode, GameMode::Raid);
        EXPECT_EQ(raid->gameState, GameState::PreBattle);
        ASSERT_TRUE(driver.AdvanceUntil([this] { return CurrentBoss() != nullptr; }, 5.0));
        // The rows slide in before a person can press them.
        ASSERT_TRUE(driver.AdvanceUntil([this] { return RowsAtRest(); }, 3.0));
    }

    bool RowsAtRest() const {
        const RaidTryOutTrainPanel* tryOut = driver.FindPanel<RaidTryOutTrainPanel>();
        if (!tryOut) return false;
        for (const Ref<UIItemRaidTryOutTrain>& row : tryOut->itemRaidTryOutTrains) {
            if (row && std::abs(row->rectTransform->anchoredPosition.x - row->RestingX()) > 0.01f) return false;
        }
        return true;
    }

    void StartWithOwnHead() {
        ASSERT_TRUE(PressAndSettle(TRY_OUT + "/Window/StartButton"));
        ASSERT_EQ(raid->gameState, GameState::Battle);
        EXPECT_FALSE(driver.IsShown(TRY_OUT));
        EXPECT_TRUE(driver.IsShown(HUD));
    }

    BossZombie* CurrentBoss() const {
        RaidBossGroup* group = raid->CurrentGroup();
        return group ? group->boss.Get() : nullptr;
    }

    void KillCurrentBoss() {
        BossZombie* boss = CurrentBoss();
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(boss->damageable, nullptr);
        boss->damageable->TakeDamage(BigInteger(1000000000000000LL), nullptr);
    }

    bool BackToNormal() const {
        return battle->gameMode == GameMode::Normal && battle->state == GameState::Battle &&
               !ui->GetPanel<LoadingUI>()->IsLoading();
    }

    BossHuntProfile* keys = nullptr;
    RaidRewardProfile* pass = nullptr;
    const RaidData* data = nullptr;
    RaidController* raid = nullptr;
};

TEST_F(RaidFlowTest, KillsGrantLootAtOnceAndTheChestShowsItOnceBeforeTheNormalLevelReturns) {
    keys->raidKeyCount = 2;
    const int sessions = keys->raidPlaySessionCount;
    EnterToTheTryOut();

    // Five spots every 15 units along the track, 5 units to its right; the first boss waits at the first.
    ASSERT_EQ(raid->bossGroups.size(), static_cast<size_t>(data->bossGroupPerLevel));
    SplineTrack* track = battle->splineComputer;
    ASSERT_NE(track, nullptr);
    for (size_t i = 0; i < raid->bossGroups.size(); ++i) {
        SplineSample sample;
        track->Evaluate(15.0 * static_cast<double>(i + 1) / track->length(), sample);
        const Vector3 expected = raid_rules::SpotPosition(sample, 5.0f);
        EXPECT_NEAR((raid->bossGroups[i]->transform().position() - expected).Magnitude(), 0.0f, 0.01f) << i;
        EXPECT_NEAR(raid->bossGroups[i]->stopTriggerPercent * track->length(), 15.0 * (i + 1) - 2.0, 0.01) << i;
        EXPECT_EQ(raid->bossGroups[i]->IsAllZombieDead(), i != 0) << i;
    }

    StartWithOwnHead();
    EXPECT_EQ(keys->raidPlaySessionCount, sessions + 1);
    EXPECT_EQ(analytics->EventsNamed("start_level_raid").size(), 1u);
    // The train stops at the first spot for its boss.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !battle->train->IsMoving; }, 20.0));
    EXPECT_EQ(raid->curGroupIndex, 0);

    Wallet expected = Wallet::Read(*player, *keys);
    const int kills = pass->crBossKillCount;
    const int timeBefore = raid->LevelTimeLeft();
    // The dead boss loses only the spot's listener: its own hit-point bar keeps following its damage when
    // the pool hands it out again.
    Ref<BossZombie> first = CurrentBoss();
    const size_t listeners = first->damageable->onTakeDamage.Count();
    KillCurrentBoss();
    EXPECT_EQ(first->damageable->onTakeDamage.Count(), listeners - 1);
    ASSERT_FALSE(raid->totalRewardsReceived.empty());
    for (const ItemData& item : raid->totalRewardsReceived)
        expected.Add(item);
    // The loot is the player's at once; the kill adds its seconds, counts for the pass and raises the level.
    EXPECT_TRUE(Wallet::Read(*player, *keys) == expected);
    EXPECT_EQ(raid->LevelTimeLeft(), timeBefore + data->bonusTimeOnKillBoss);
    EXPECT_EQ(pass->crBossKillCount, kills + 1);
    EXPECT_EQ(raid->enemyKilledCount, 1);
    EXPECT_EQ(raid->curGroupIndex, 1);
    EXPECT_EQ(raid->currentBossLevel, 2);
    ASSERT_NE(CurrentBoss(), nullptr);
    EXPECT_FALSE(raid->bossGroups[1]->IsAllZombieDead());
    // The train drives on, and the loot boxes fly to the display's counter.
    ASSERT_TRUE(driver.AdvanceUntil([this] { return battle->train->IsMoving; }, 2.0));
    const int loot = static_cast<int>(raid->totalRewardsReceived.size());
    ASSERT_TRUE(driver.AdvanceUntil([this, loot] { return raid->FinishedLootBoxAnimationCount == loot; }, 10.0));
    EXPECT_EQ(driver.ReadText(HUD + "/ImageLoot/LootCount/Text"), std::to_string(loot));

    // Giving up ends the run: a key is spent and the chest shows the run's loot a second later.
    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 0.2));
    EXPECT_EQ(raid->gameState, GameState::GameOver);
    EXPECT_EQ(keys->raidKeyCount, 1);
    EXPECT_FALSE(driver.IsShown(CHEST));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(CHEST); }, 3.0));
    OpenChestPanel* chest = driver.FindPanel<OpenChestPanel>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->ShownItems().size(), raid->totalRewardsReceived.size());
    EXPECT_EQ(driver.ReadText(CHEST + "/Window/Count"), "x" + std::to_string(loot));
    EXPECT_TRUE(driver.IsShown(CHEST + "/Window/BonusButton"));
    for (size_t i = 1; i < chest->ShownItems().size(); ++i)
        EXPECT_GE(chest->ShownItems()[i - 1].tier, chest->ShownItems()[i].tier);

    // Closing grants nothing more and returns to the normal level, with the player's own head.
    ASSERT_TRUE(PressAndSettle(CHEST + "/Window/ClaimButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return BackToNormal(); }, 15.0));
    EXPECT_TRUE(Wallet::Read(*player, *keys) == expected);
    EXPECT_TRUE(raid->bossGroups.empty());
    EXPECT_FALSE(driver.IsShown(HUD));
    EXPECT_FALSE(driver.IsShown(CHEST));
    EXPECT_TRUE(battle->train->isAttackLeft);
}

TEST_F(RaidFlowTest, AGiveUpBeforeAnyKillReturnsAtOnceWithoutAChestAndKeepsTheKey) {
    keys->raidKeyCount = 1;
    EnterToTheTryOut();
    StartWithOwnHead();
    driver.AdvanceSeconds(1.0);
    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 0.2));
    EXPECT_EQ(keys->raidKeyCount, 1);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return BackToNormal(); }, 15.0));
    EXPECT_FALSE(driver.IsShown(CHEST));
    EXPECT_TRUE(raid->bossGroups.empty());
    EXPECT_EQ(raid->currentBossLevel, 1);
}

TEST_F(RaidFlowTest, ATriedHeadRidesTheRunOnceAndTheOwnHeadComesBackAfterIt) {
    keys->raidKeyCount = 1;
    const TrainHeadProfile* heads = GameManager::Profile<TrainHeadProfile>();
    ASSERT_NE(heads, nullptr);
    const int own = heads->usingTrainHeadId;
    const int sessions = keys->raidPlaySessionCount;
    EnterToTheTryOut();
    RaidTryOutTrainPanel* tryOut = driver.FindPanel<RaidTryOutTrainPanel>();
    ASSERT_NE(tryOut, nullptr);
    ASSERT_FALSE(tryOut->tryOutTrainHeadIds.empty()) << "the store sells train heads";
    const int tried = tryOut->tryOutTrainHeadIds.front();
    ASSERT_NE(tried, own);
    const std::string row = TRY_OUT + "/Window/Rows/Head" + std::to_string(tried);
    EXPECT_FALSE(driver.ReadText(row + "/Name").empty());

    // Two taps start one run.
    ASSERT_TRUE(driver.Press(row + "/TryButton"));
    ASSERT_TRUE(driver.Press(row + "/TryButton"));
    driver.AdvanceSeconds(0.5);
    ASSERT_EQ(raid->gameState, GameState::Battle);
    EXPECT_EQ(keys->raidPlaySessionCount, sessions + 1);
    ASSERT_GE(battle->train->trainHeads.size(), static_cast<size_t>(tried));
    EXPECT_EQ(battle->train->CurTrainHead, battle->train->trainHeads[static_cast<size_t>(tried - 1)]);
    EXPECT_EQ(heads->usingTrainHeadId, own);
    EXPECT_EQ(analytics->EventsNamed("try_train_head_raid_mode").size(), 1u);

    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 0.2));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return BackToNormal(); }, 15.0));
    EXPECT_EQ(battle->train->CurTrainHead, battle->train->trainHeads[static_cast<size_t>(own - 1)]);
}

TEST_F(RaidFlowTest, TheChestAdvertisementGivesHalfTheLootAgainOnceAndTheCloseReturnsOnce) {
    keys->raidKeyCount = 1;
    EnterToTheTryOut();
    StartWithOwnHead();
    // Five kills: after the fifth the next boss waits at the first spot again, a level stronger.
    for (int i = 0; i < 5; ++i) {
        KillCurrentBoss();
        driver.AdvanceFrames(2);
    }
    EXPECT_EQ(raid->curGroupIndex, 0);
    EXPECT_EQ(raid->currentBossLevel, 6);
    EXPECT_NE(CurrentBoss(), nullptr);
    const std::vector<ItemData> loot = raid->totalRewardsReceived;
    ASSERT_GE(loot.size(), 2u);
    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 0.2));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(CHEST); }, 3.0));
    ASSERT_TRUE(driver.AdvanceUntil([] { return AdManager::Instance()->IsRewardAdsLoaded(); }, 10.0));
    const int share = raid_rules::BonusCount(data->bonusRewardPercentage, static_cast<int>(loot.size()));
    EXPECT_EQ(driver.ReadText(CHEST + "/Window/BonusButton/BonusCount"), std::to_string(share));

    Wallet before = Wallet::Read(*player, *keys);
    // A share above the whole loot is refused before anything is granted.
    RaidData* table = const_cast<RaidData*>(data);
    const float authored = table->bonusRewardPercentage;
    table->bonusRewardPercentage = 1.5f;
    {
        LogCapture log;
        raid->ClaimBonusLootBoxReward();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "RaidController: bonusPercentage > 1"));
    }
    table->bonusRewardPercentage = authored;
    EXPECT_EQ(raid->totalRewardsReceived.size(), loot.size());
    EXPECT_TRUE(Wallet::Read(*player, *keys) == before);
    // A second tap (while the advertisement plays, or once the button is gone) asks for no second bonus.
    ASSERT_TRUE(driver.Press(CHEST + "/Window/BonusButton"));
    (void)driver.Press(CHEST + "/Window/BonusButton");
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !driver.IsShown(CHEST + "/Window/BonusButton"); }, 5.0));
    driver.AdvanceSeconds(0.5);
    EXPECT_EQ(raid->totalRewardsReceived.size(), static_cast<size_t>(share));
    for (const ItemData& item : raid->totalRewardsReceived)
        before.Add(item);
    EXPECT_TRUE(Wallet::Read(*player, *keys) == before);
    EXPECT_EQ(analytics->EventsNamed("reward_completed").size(), 1u);
    // Still open, now with the bonus items; the close returns to the normal level once.
    EXPECT_TRUE(driver.IsShown(CHEST));
    EXPECT_EQ(driver.FindPanel<OpenChestPanel>()->ShownItems().size(), static_cast<size_t>(share));
    const size_t loads = analytics->EventsNamed("play_level").size();
    ASSERT_TRUE(PressAndSettle(CHEST + "/Window/ClaimButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return BackToNormal(); }, 15.0));
    driver.AdvanceSeconds(2.0);
    EXPECT_EQ(analytics->EventsNamed("play_level").size(), loads + 1);
}

TEST_F(RaidFlowTest, TheTryOutRowsSlideInOneAfterAnotherAndTheChosenRowGrowsBeforeTheRunBegins) {
    keys->raidKeyCount = 1;
    EnterToTheTryOut();
    RaidTryOutTrainPanel* tryOut = driver.FindPanel<RaidTryOutTrainPanel>();
    ASSERT_NE(tryOut, nullptr);
    const std::vector<Ref<UIItemRaidTryOutTrain>> rows = tryOut->itemRaidTryOutTrains;
    ASSERT_GE(rows.size(), 2u) << "the store sells at least two train heads";
    // The layout stacked the rows once and let go of them.
    for (size_t k = 1; k < rows.size(); ++k)
        EXPECT_LT(rows[k]->rectTransform->anchoredPosition.y, rows[k - 1]->rectTransform->anchoredPosition.y) << k;

    // Shown again: every row starts off to the right and comes in 0.1 s after the one above it, in 0.4 s.
    tryOut->Hide();
    driver.AdvanceSeconds(0.5);
    tryOut->Show();
    driver.AdvanceFrames(1);  // the panel's show animation starts
    const float start = tryOut->startAnimationAnchorXPos;
    for (const Ref<UIItemRaidTryOutTrain>& row : rows) {
        EXPECT_FLOAT_EQ(row->rectTransform->anchoredPosition.x, start);
        EXPECT_FLOAT_EQ(row->imageTrain->rectTransform()->anchoredPosition.x, row->RestingImageX());
    }
    std::vector<double> arrival(rows.size(), -1.0);
    for (int frame = 1; frame <= 120; ++frame) {
        driver.AdvanceFrames(1);
        for (size_t k = 0; k < rows.size(); ++k) {
            const float x = rows[k]->rectTransform->anchoredPosition.x;
            if (arrival[k] < 0 && std::abs(x - rows[k]->RestingX()) < 0.01f) arrival[k] = frame / 60.0;
        }
    }
    const double frame = 1.0 / 60.0;
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(arrival[k], 0.1 * static_cast<double>(k) + 0.4, frame + 1e-6);
    }
    // The head pictures drift 60 to the left over 2 s, starting 0.3 s in.
    driver.AdvanceSeconds(0.5);
    for (const Ref<UIItemRaidTryOutTrain>& row : rows)
        EXPECT_NEAR(row->imageTrain->rectTransform()->anchoredPosition.x, row->RestingImageX() - 60.0f, 0.01f);

    // The chosen row grows to 1.1 in 0.2 s, and only then does the run begin.
    UIItemRaidTryOutTrain* chosen = rows[1].Get();
    ASSERT_TRUE(driver.Press(TRY_OUT + "/Window/Rows/Head" + std::to_string(chosen->trainHeadID) + "/TryButton"));
    driver.AdvanceSeconds(0.1);
    EXPECT_EQ(raid->gameState, GameState::PreBattle);
    EXPECT_GT(chosen->transform().localScale().x, 1.0f);
    EXPECT_LT(chosen->transform().localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(rows[0]->transform().localScale().x, 1.0f);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return raid->gameState == GameState::Battle; }, 0.3));
    EXPECT_NEAR(chosen->transform().localScale().x, 1.1f, 1e-4f);
}

TEST_F(RaidFlowTest, DroppedLootFacesTheCameraAndTheChestCountSwingsPastItsSizeAsItAppears) {
    keys->raidKeyCount = 1;
    EnterToTheTryOut();
    StartWithOwnHead();
    KillCurrentBoss();
    const std::vector<LootBox*> boxes = SceneManager::FindObjectsOfType<LootBox>();
    ASSERT_EQ(boxes.size(), raid->totalRewardsReceived.size());
    Camera* camera = CameraController::Instance()->mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    for (LootBox* box : boxes) {
        const Vector3 toCamera = (camera->transform().position() - box->transform().position()).Normalized();
        EXPECT_NEAR(Vector3::Dot(box->transform().forward(), toCamera), 1.0f, 1e-4f);
    }
    // Each box hops aside once, 2 units high at the middle of its half second, and then sets off.
    std::vector<Vector3> dropped;
    for (LootBox* box : boxes)
        dropped.push_back(box->transform().position());
    driver.AdvanceSeconds(0.25);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 p = boxes[i]->transform().position();
        EXPECT_TRUE(boxes[i]->IsJumping());
        EXPECT_NEAR(p.y, dropped[i].y + LootBox::JUMP_HEIGHT, 0.05f);
        EXPECT_LE(std::abs(p.x - dropped[i].x), LootBox::JUMP_SIDEWAYS * 0.5f + 1e-3f);
        EXPECT_FLOAT_EQ(p.z, dropped[i].z);
    }
    driver.AdvanceSeconds(0.26);
    for (LootBox* box : boxes) {
        EXPECT_FALSE(box->IsJumping());
        EXPECT_TRUE(box->shouldMoveToTarget || !box->gameObject()->activeInHierarchy());
    }

    ASSERT_TRUE(PressAndSettle(HUD + "/GiveUpButton", 0.2));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(CHEST); }, 3.0));
    const OpenChestPanel* chest = driver.FindPanel<OpenChestPanel>();
    const Transform& count = chest->textChestCount->transform();
    // Nothing of the count until the chest has opened (1 s), then it grows past its size and settles in 0.5 s.
    float before = 0.0f;
    float largest = 0.0f;
    for (int frame = 1; frame <= 110; ++frame) {
        driver.AdvanceFrames(1);
        const float scale = count.localScale().x;
        if (frame <= 58) before = std::max(before, scale);
        largest = std::max(largest, scale);
    }
    EXPECT_FLOAT_EQ(before, 0.0f);
    EXPECT_GT(largest, 1.05f);
    EXPECT_FLOAT_EQ(count.localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(count.localScale().y, 1.0f);
}

TEST_F(RaidFlowTest, TheRunEndsWhenItsTimeRunsOutWhichEachKillExtends) {
    keys->raidKeyCount = 1;
    EnterToTheTryOut();
    StartWithOwnHead();
    const double start = Time::time();
    KillCurrentBoss();
    ASSERT_TRUE(driver.AdvanceUntil([this] { return raid->gameState == GameState::GameOver; },
                                    data->levelTimeOut + data->bonusTimeOnKillBoss + 10.0));
    // The kill's seconds were added: the run outlasted the starting countdown.
    EXPECT_GT(Time::time() - start, static_cast<double>(data->levelTimeOut + data->bonusTimeOnKillBoss - 2));
    EXPECT_EQ(keys->raidKeyCount, 0);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return driver.IsShown(CHEST); }, 3.0));
    ASSERT_TRUE(PressAndSettle(CHEST + "/Window/ClaimButton"));
    ASSERT_TRUE(driver.AdvanceUntil([this] { return BackToNormal(); }, 15.0));
}

}  // namespace
}  // namespace rh
