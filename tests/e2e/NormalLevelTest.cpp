// The normal levels through the running game: a fresh profile plays level 1-1 with no input, the win is
// kept at once, the stage's last level ends in a boss fight, a level that runs out of time is lost and
// retried, and a side mode takes the battle over and hands it back.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "battle/Agent.h"
#include "battle/AgentDamageable.h"
#include "battle/BattleEvents.h"
#include "battle/GameController.h"
#include "battle/LosePanel.h"
#include "battle/MapController.h"
#include "battle/Soldier.h"
#include "battle/WinPanel.h"
#include "battle/train/Train.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AnalyticsBackend.h"
#include "framework/events/EventManager.h"
#include "shell/GameManager.h"
#include "shell/MapData.h"
#include "shell/WagonData.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/StageDatabase.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

GameController* Controller() { return GameController::ExistingInstance(); }

bool LevelRunning() {
    GameController* c = Controller();
    return c && c->state == GameState::Battle && c->currentZombieCount > 0;
}

int AliveZombies() {
    int n = 0;
    for (Soldier* s : SceneManager::FindObjectsOfType<Soldier>()) {
        if (!s->damageable->IsDead()) ++n;
    }
    return n;
}

// A mode that records what the battle controller hands it.
class FakeMode : public IExtraModeController {
public:
    Coroutine InitBattle(int level) override {
        startedAt = level;
        co_return;
    }
    void OnAgentDead(AgentDeadEvent&) override { ++deaths; }
    void GotoNormalMode() override { Controller()->StartInitBattle(); }
    int startedAt = -100;
    int deaths = 0;
};

class NormalLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        analytics = std::make_shared<ScriptedAnalyticsBackend>();
        ASSERT_TRUE(driver.Start());
        AnalyticsBackend::SetService(analytics);
        ASSERT_TRUE(driver.AdvanceUntil(LevelRunning, 15.0));
        player = GameManager::Profile<PlayerProfile>();
        ASSERT_NE(player, nullptr);
    }

    // Jumps to stage/level and starts it from its beginning, as the next-level step would.
    void PlayLevel(int stage, int level) {
        GameController* c = Controller();
        StageDatabase* stages = GameManager::Data<StageDatabase>();
        player->currentGameStage = stage;
        player->currentGameLevel = level;
        c->curStage = *stages->GetStageData(stage);
        c->curLevel = *c->curStage.GetLevelData(level);
        c->FinishBattle(false);
        if (LosePanel* lose = driver.FindPanel<LosePanel>()) lose->SetInfosAndShow({}, -1, -1, false, -1);
        c->isBossLevelLost = false;
        c->ResetBattle();
        c->StartInitBattle();
        ASSERT_TRUE(driver.AdvanceUntil(LevelRunning, 10.0));
    }

    std::vector<std::string> Finished() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->EventsNamed("finish_level")) {
            std::string line;
            for (const AnalyticsParam& p : e.params)
                if (const auto* text = std::get_if<std::string>(&p.value)) line += (line.empty() ? "" : " ") + *text;
            out.push_back(line);
        }
        return out;
    }

    GameDriver driver;
    std::shared_ptr<ScriptedAnalyticsBackend> analytics;
    PlayerProfile* player = nullptr;
};

TEST_F(NormalLevelTest, AFreshProfileWinsLevelOneOneUnaidedAndTheWinIsKeptAtOnce) {
    GameController* c = Controller();
    EXPECT_EQ(c->curStage.stage, 1);
    EXPECT_EQ(c->curLevel.level, 1);
    ASSERT_NE(c->train, nullptr);
    EXPECT_TRUE(c->train->IsMoving);
    ASSERT_NE(MapController::Instance(), nullptr);
    LogCapture log;

    ASSERT_TRUE(driver.AdvanceUntil([&] { return c->state == GameState::GameOver; }, 120.0));
    EXPECT_EQ(Finished(), (std::vector<std::string>{"1-1 Win"}));
    EXPECT_EQ(c->killZombieCount, c->curStage.GetLevelData(1)->targetEnemyKill);
    EXPECT_EQ(player->currentGameLevel, 2);
    EXPECT_FALSE(c->train->IsMoving);

    // The next level is in the save before any automatic save: a crash now loses nothing.
    driver.Quit();
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.AdvanceUntil(LevelRunning, 15.0));
    EXPECT_EQ(Controller()->curLevel.level, 2);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "SoundCollection"));
}

TEST_F(NormalLevelTest, TheWinPopUpLeadsToTheNextLevelOnTheSameMap) {
    GameController* c = Controller();
    GameObject* map = c->currentMap;
    ASSERT_TRUE(driver.AdvanceUntil([&] { return c->state == GameState::GameOver; }, 120.0));
    WinPanel* win = driver.FindPanel<WinPanel>();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return win->IsVisible(); }, 5.0));
    win->OnClaimClicked();
    ASSERT_TRUE(driver.AdvanceUntil(LevelRunning, 10.0));
    EXPECT_EQ(c->curLevel.level, 2);
    EXPECT_EQ(c->killZombieCount, 0);
    // Level 1-2 uses the same map: it is not loaded again.
    EXPECT_EQ(c->currentMap, map);
    EXPECT_EQ(analytics->EventsNamed("play_level").size(), 2u);
}

TEST_F(NormalLevelTest, TheLastLevelOfAStageEndsInABossFightThatOnlyTheBossesDeathWins) {
    const int last = GameManager::Data<StageDatabase>()->GetStageData(1)->LevelCount();
    PlayLevel(1, last);
    GameController* c = Controller();
    ASSERT_TRUE(driver.AdvanceUntil([&] { return c->isBossLevel; }, 120.0));
    EXPECT_EQ(c->state, GameState::Battle);
    EXPECT_EQ(c->bossCount, 1);
    EXPECT_FALSE(c->train->IsMoving);
    EXPECT_GT(c->LevelTimeLeft(), 0);

    ASSERT_TRUE(driver.AdvanceUntil([&] { return c->state == GameState::GameOver; }, 200.0));
    const std::vector<std::string> finished = Finished();
    ASSERT_FALSE(finished.empty());
    if (finished.back() == "1-boss Win") {
        EXPECT_EQ(player->currentGameStage, 2);
        EXPECT_EQ(player->currentGameLevel, 1);
    } else {
        // A lost boss fight replays the last level without a time limit; kills no longer start the boss.
        EXPECT_EQ(finished.back(), "1-boss Lose");
        EXPECT_TRUE(c->isBossLevelLost);
    }
}

TEST_F(NormalLevelTest, ALevelThatRunsOutOfTimeIsLostAndRetriedFromItsStart) {
    PlayLevel(1, 1);
    GameController* c = Controller();
    // The level would be won well in time: take the train's guns away so the countdown ends it.
    c->train->SetFire(false);
    ASSERT_TRUE(driver.AdvanceUntil([&] { return c->state == GameState::GameOver; }, 200.0));
    EXPECT_EQ(Finished().back(), "1-1 Lose");
    EXPECT_EQ(player->currentGameLevel, 1);
    // The barrier breaks and sinks.
    driver.AdvanceSeconds(2.5);
    EXPECT_LT(MapController::Instance()->BarrierHeight(), -1.0f);

    LosePanel* lose = driver.FindPanel<LosePanel>();
    ASSERT_NE(lose, nullptr);
    // The pop-up retries by itself after its countdown.
    ASSERT_TRUE(driver.AdvanceUntil(LevelRunning, 15.0));
    EXPECT_EQ(c->curLevel.level, 1);
    EXPECT_EQ(c->killZombieCount, 0);
    EXPECT_GT(c->LevelTimeLeft(), 0);
    driver.AdvanceSeconds(1.5);
    EXPECT_NEAR(MapController::Instance()->BarrierHeight(), 0.0f, 1e-3f);
}

TEST_F(NormalLevelTest, AFinishInTheSameFrameAsAnotherCountsOnce) {
    GameController* c = Controller();
    c->FinishBattle(true);
    c->FinishBattle(false);
    EXPECT_EQ(Finished(), (std::vector<std::string>{"1-1 Win"}));
    EXPECT_EQ(player->currentGameLevel, 2);
}

TEST_F(NormalLevelTest, WithFewerZombiesAllowedThanAtTheStartNoneIsAddedUntilEnoughHaveDied) {
    GameController* c = Controller();
    c->curLevel.initEnemy = 6;
    c->curLevel.maxEnemy = 3;
    c->curLevel.targetEnemyKill = 1000;
    c->ResetBattle();
    c->StartBattle();
    c->train->SetFire(false);  // nothing dies meanwhile
    driver.AdvanceFrames(1);
    EXPECT_EQ(c->currentZombieCount, 6);
    driver.AdvanceSeconds(5.0);
    EXPECT_EQ(c->currentZombieCount, 6);
    EXPECT_EQ(c->spawnedZombieCount, 6);
}

TEST_F(NormalLevelTest, ASideModeTakesTheBattleOverWithoutALossAndHandsItBack) {
    GameController* c = Controller();
    FakeMode mode;
    c->bossHuntController = &mode;
    driver.AdvanceSeconds(1.0);

    c->StartExtraMode(GameMode::BossHunt, 3);
    driver.AdvanceFrames(2);
    EXPECT_EQ(mode.startedAt, 3);
    EXPECT_EQ(c->gameMode, GameMode::BossHunt);
    EXPECT_EQ(c->state, GameState::Battle);
    EXPECT_FALSE(c->train->IsMoving);
    EXPECT_EQ(c->LevelTimeLeft(), -1);
    EXPECT_EQ(AliveZombies(), 0);  // the normal level's zombies left with the reset
    EXPECT_TRUE(Finished().empty());
    EXPECT_EQ(player->currentGameLevel, 1);

    // Deaths go to the running mode.
    AgentDeadEvent dead;
    EventManager::Instance().Raise(dead);
    EXPECT_EQ(mode.deaths, 1);

    mode.GotoNormalMode();
    ASSERT_TRUE(driver.AdvanceUntil(LevelRunning, 10.0));
    EXPECT_EQ(c->gameMode, GameMode::Normal);
    EXPECT_EQ(c->curLevel.level, 1);
    // No mode starts while the battle is over (a result pop-up is open).
    c->FinishBattle(false);
    c->StartExtraMode(GameMode::BossHunt, 4);
    driver.AdvanceFrames(1);
    EXPECT_EQ(mode.startedAt, 3);
    EXPECT_EQ(c->gameMode, GameMode::Normal);
    c->bossHuntController = nullptr;
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// Every authored map is one the train can fight on: a level on it loads the map, and the guns kill.
TEST_F(NormalLevelTest, EveryMapLoadsAndItsZombiesCanBeKilled) {
    StageDatabase* stages = GameManager::Data<StageDatabase>();
    std::map<int, int> stageOfMap;
    for (int stage = stages->AuthoredStageCount(); stage >= 1; --stage)
        stageOfMap[stages->GetStageData(stage)->GetLevelData(1)->mapId] = stage;
    ASSERT_GE(stageOfMap.size(), 2u);
    for (const auto& [mapId, stage] : stageOfMap) {
        SCOPED_TRACE("map " + std::to_string(mapId) + " (stage " + std::to_string(stage) + ")");
        PlayLevel(stage, 1);
        GameController* c = Controller();
        ASSERT_NE(c->currentMap, nullptr);
        EXPECT_EQ(c->currentMapPrefab, GameManager::Data<MapData>()->GetMapPrefab(mapId));
        // A strong train: top-level wagons up to the limit.
        c->train->ClearWagons();
        for (int i = 0; i < 4; ++i)
            c->train->SpawnWagon(GameManager::Data<WagonData>()->GetMaxWagonLevel());
        EXPECT_TRUE(driver.AdvanceUntil([c] { return c->killZombieCount >= 3; }, 30.0))
            << "kills " << c->killZombieCount << ", alive " << c->currentZombieCount;
    }
}

}  // namespace
}  // namespace rh
