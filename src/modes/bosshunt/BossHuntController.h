#pragma once
// Boss Hunt: a timed chase on a straight track. The train runs it with a group of humans and the mode's boss
// riding beside it; the guns must kill the boss before the level countdown ends. A win spends a key, grants
// the level's reward and unlocks the next level when the highest was played; a loss spends nothing and shows
// the boss overrunning the humans. Either way the result pop-up leads back to the normal level.
//
// Its keys, levels and advertisement counts are those of the shared key profile (BossHuntProfile); the
// level turns into a difficulty stage and a reward through the Boss Hunt table's milestones.
//
// The daily refill of the four key modes' keys: at each TodayMidnightEvent (the shell's midnight countdown,
// reaching 0 while the game runs), and at load and resume when the last save lies before today's midnight.
// A resume cancels the running countdown without its event and starts a new one; the day change over the
// pause is then the profile's own check, so that one day's refill happens once either way.
#include <string>
#include <vector>

#include "battle/BattleEvents.h"
#include "battle/GameState.h"
#include "engine/core/BigInteger.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/process/CountDownProcess.h"
#include "modes/IExtraModeController.h"
#include "shell/StageDatabase.h"

namespace rh {

class BossHuntData;
class BossHuntMapController;
class BossHuntProfile;
class BossZombie;
class CompleteLoadLevelEvent;
class GameController;
class Human;
class IDamageDealer;
class Prefab;
class TodayMidnightEvent;

class BossHuntController : public Component, public IExtraModeController, public EventListenerOwner {
public:
    static constexpr float WAIT_TO_FIRE = 1.0f;
    static constexpr int HUMAN_PRELOAD = 5;
    static constexpr int BOSS_PRELOAD = 5;

    GameState gameState = GameState::PreBattle;
    const Prefab* humanPrefab = nullptr;
    StageData stageData;
    CountDownProcessPause levelCountDown;
    Ref<BossZombie> boss;
    BigInteger maxBossHp;
    std::vector<Ref<Human>> humans;
    bool isWaitTutorialSummonPet = false;
    int currentLevel = 1;
    StopBattleEvent stopBattleEvent;
    // The battle controller this mode belongs to (set by the scene builder).
    GameController* gameController = nullptr;

    BossHuntController() { humans.reserve(10); }

    // IExtraModeController.
    void Init() override;
    Coroutine InitBattle(int level) override;
    void OnAgentDead(AgentDeadEvent& e) override;
    void GotoNormalMode() override;
    int GetKeyCount() override;
    int GetMaxKey() override;
    bool HasKey() override;
    void AddAdsKey() override;
    bool UseKey() override;
    int GetAdsMax() override;
    int GetAdsWatchedCount() override;
    bool IsUnlock() override;
    int GetUnlockStage() override;
    int GetMaxLevel() override;
    int GetCurrentLevel() override { return currentLevel; }
    float GetBattleProgress() override;
    std::string GetBattleProgressInfo() override;
    void GiveUpBattle() override { FinishBattle(false); }
    void QuickSweep(int level) override;
    std::optional<LevelRewards> GetLevelRewards(int level) override;

    void StartBattle();
    // Acts only while the battle runs, then the state is GameOver.
    void FinishBattle(bool isWin);
    // Raises the saved level when the level played is the highest unlocked.
    void NextLevel();
    // Returns the boss and the humans to their pools.
    void ResetBattle();
    // On resume from a pause: the key profile checks for a new day.
    void ProcessApplicationPause(bool pauseStatus);

    // Seconds left on the level countdown (-1 while none runs).
    int LevelTimeLeft() const;

protected:
    void OnDestroy() override;

private:
    static BossHuntProfile* Profile();
    static const BossHuntData* Data();
    void SetStageData(int level);
    void SetUpMap();
    Coroutine CoSpawnAfterFrame();
    void SpawnBoss();
    void SpawnHumans();
    void ReleaseBoss(BossZombie* agent);
    Coroutine CoFireAfterWait();
    Coroutine CoBossAttack();
    void OnBossTakeDamage(IDamageDealer* dealer, const BigInteger& damage);
    void OnLevelTime(int value);
    void OnCompleteLoadLevel(CompleteLoadLevelEvent& e);
    void OnTodayMidnight(TodayMidnightEvent& e);
    int LevelTimeOut() const;

    Ref<BossHuntMapController> map_;
    int bossDamageListener_ = 0;
    bool initialised_ = false;
    CoroutineHandle fireSequence_;
    CoroutineHandle attackSequence_;
};

}  // namespace rh
