#pragma once
// The contract of the battle modes beside the normal levels. The battle controller starts a mode with
// InitBattle on its own object, hands it the agent deaths (and, for the Expedition, the frames) while it
// runs, and the mode ends by starting the normal level again.
//
// The shared mode screens (the mode list, the level picker, the battle display) drive every mode through the
// same seventeen operations. A mode answers those it has; the others keep the base's answer: an error in the
// log naming the operation and a neutral value (0, false, empty), so that a wrong call shows and never stops
// the game.
#include <map>
#include <optional>
#include <string>

#include "engine/core/BigInteger.h"
#include "engine/core/Coroutine.h"
#include "shell/ItemType.h"

namespace rh {

class AgentDeadEvent;

class IGameController {
public:
    virtual ~IGameController() = default;
    // Starts the mode at `level` (-1 for the mini-games and the Raid): loads its map, switches the camera and
    // starts its battle.
    virtual Coroutine InitBattle(int level) = 0;
};

class IExtraModeController : public IGameController {
public:
    using LevelRewards = std::map<ItemType, BigInteger>;

    // Called once when the battle controller is made (Boss Hunt, Rescue Citizen, Raid, Expedition).
    virtual void Init() {}
    // An agent died while this mode runs.
    virtual void OnAgentDead(AgentDeadEvent& e) { (void)e; }
    // Each frame while this mode runs (the Expedition only).
    virtual void OnUpdated(float dt) { (void)dt; }
    // Clears the mode's battle and returns to the normal level.
    virtual void GotoNormalMode() = 0;

    // Keys (or energy) held, and the maximum shown beside them.
    virtual int GetKeyCount();
    virtual int GetMaxKey();
    virtual bool HasKey();
    // Grants the keys of one rewarded advertisement and counts the advertisement.
    virtual void AddAdsKey();
    // Spends one key; false when there was none.
    virtual bool UseKey();
    // Rewarded advertisements allowed per day, and watched today.
    virtual int GetAdsMax();
    virtual int GetAdsWatchedCount();
    // Watched today is below the daily allowance.
    virtual bool CanWatchAdsForKey() { return GetAdsWatchedCount() < GetAdsMax(); }
    // The player's stage has reached the mode's unlock stage.
    virtual bool IsUnlock();
    virtual int GetUnlockStage();
    // The highest level the player may choose, and the level of the running or last battle.
    virtual int GetMaxLevel();
    virtual int GetCurrentLevel();
    // The running battle's progress bar (0..1) and its label.
    virtual float GetBattleProgress();
    virtual std::string GetBattleProgressInfo();
    // Ends the running battle as lost.
    virtual void GiveUpBattle();
    // Grants a cleared level's reward without playing it.
    virtual void QuickSweep(int level);
    // The reward of a level; none when the mode has no level reward.
    virtual std::optional<LevelRewards> GetLevelRewards(int level);

protected:
    // Reports an operation this mode does not offer.
    void NotImplemented(const char* operation) const;
};

}  // namespace rh
