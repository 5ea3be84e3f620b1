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

#include "engine/core/BigInteger.h"
#include "engine/core/Object.h"
#include "modes/common/TableLevelMode.h"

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

class BossHuntController : public TableLevelMode<BossHuntData> {
public:
    static constexpr int HUMAN_PRELOAD = 5;
    static constexpr int BOSS_PRELOAD = 5;

    Ref<BossZombie> boss;
    BigInteger maxBossHp;
    std::vector<Ref<Human>> humans;
    bool isWaitTutorialSummonPet = false;

    BossHuntController();

    // IExtraModeController.
    void Init() override;
    Coroutine InitBattle(int level) override;
    void OnAgentDead(AgentDeadEvent& e) override;
    void GotoNormalMode() override;
    int GetUnlockStage() override;
    float GetBattleProgress() override;
    std::string GetBattleProgressInfo() override;
    void QuickSweep(int level) override;

    void StartBattle();
    void FinishBattle(bool isWin) override;
    // Raises the saved level when the level played is the highest unlocked.
    void NextLevel();
    // Returns the boss and the humans to their pools.
    void ResetBattle();
    // On resume from a pause: the key profile checks for a new day.
    void ProcessApplicationPause(bool pauseStatus);

protected:
    KeyAccess Keys() const override;
    void OnDestroy() override;

private:
    void SetUpMap();
    Coroutine CoSpawnAfterFrame();
    void SpawnBoss();
    void SpawnHumans();
    void ReleaseBoss(BossZombie* agent);
    Coroutine CoBossAttack();
    void OnBossTakeDamage(IDamageDealer* dealer, const BigInteger& damage);
    void OnCompleteLoadLevel(CompleteLoadLevelEvent& e);
    void OnTodayMidnight(TodayMidnightEvent& e);

    Ref<BossHuntMapController> map_;
    int bossDamageListener_ = 0;
    bool initialised_ = false;
    CoroutineHandle attackSequence_;
};

}  // namespace rh
