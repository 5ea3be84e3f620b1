#pragma once
// The battle life cycle the key modes share (Boss Hunt, Rescue Citizen, the Raid): their keys in the shared
// key profile, the mode's map loaded behind the loading cover with the side columns hidden, the train set
// moving with its guns opening a second later, the level countdown shown on the battle display and ending
// the battle as lost, the common end of a battle (countdown stopped, train stopped and silent, the stop
// event) and the way back to the normal level.
//
// A mode fills in its own parts: which key counts are its own (KeyAccess, KeyTable), its map set-up, what a
// won or lost battle shows, and what its reset returns to the pools.
#include <functional>
#include <string>

#include "battle/BattleEvents.h"
#include "battle/GameState.h"
#include "engine/core/BigInteger.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "framework/events/EventManager.h"
#include "framework/process/CountDownProcess.h"
#include "modes/IExtraModeController.h"

namespace rh {

class BossHuntProfile;
class BossZombie;
class GameController;
class Scene;
struct MapTemplate;

class ExtraModeBattle : public Component, public IExtraModeController, public EventListenerOwner {
public:
    static constexpr float WAIT_TO_FIRE = 1.0f;

    GameState gameState = GameState::PreBattle;
    CountDownProcessPause levelCountDown;
    StopBattleEvent stopBattleEvent;
    // The battle controller this mode belongs to (set by the scene builder; the scene's one otherwise).
    GameController* gameController = nullptr;

    // The keys of the mode, read from the shared key profile and the mode's table.
    int GetKeyCount() override;
    int GetMaxKey() override;
    bool HasKey() override;
    void AddAdsKey() override;
    bool UseKey() override;
    int GetAdsMax() override;
    int GetAdsWatchedCount() override;

    // Ends the running battle; acts only while the battle runs, then the state is GameOver.
    virtual void FinishBattle(bool isWin) = 0;
    void GiveUpBattle() override { FinishBattle(false); }

    // Seconds left on the level countdown (its start while it waits to begin; -1 while none runs).
    int LevelTimeLeft() const;

protected:
    // Where the mode's keys and daily advertisements are kept in the key profile.
    struct KeyAccess {
        int BossHuntProfile::*keyCount = nullptr;
        int BossHuntProfile::*adsWatched = nullptr;
        bool (BossHuntProfile::*addKey)(int) = nullptr;
        bool (BossHuntProfile::*useKey)(int) = nullptr;
    };
    // The key values of the mode's table, as they stand now (the remote configuration may change them).
    struct KeyTable {
        int maxKey = 0;
        int adsKey = 0;
        int maxAdsPerDay = 0;
    };
    virtual KeyAccess Keys() const = 0;
    // False when the table is not loaded.
    virtual bool ReadKeyTable(KeyTable& out) const = 0;

    static BossHuntProfile* KeyProfile();
    GameController* Battle() const;

    // Hooks the countdown to the battle display and to the lost end; once, from the mode's Init.
    void InitLevelCountDown();
    // Without a battle controller or a map: logs `error` and goes back to the normal level (false).
    bool CanLoadMap(const MapTemplate* map, const char* error);
    // Loads `map` behind the loading cover; its set-up hides the side columns and then runs `setUp`.
    Coroutine CoLoadModeMap(const MapTemplate* map, std::function<void()> setUp);
    // The battle begins: state Battle, the train moves, its guns open after WAIT_TO_FIRE, the countdown runs
    // from `seconds` to 0.
    void BeginBattle(int seconds);
    // The train goes on along the track after a stop, with the camera on its head again.
    void MoveTrainOn();
    // The common end of a battle; false (nothing done) unless the battle was running.
    bool EndBattle();
    // The normal level again: the countdown stopped, state PreBattle, the battle display hidden, the normal
    // camera, the main screen's panels and the normal level restarted. The mode has reset its battle first.
    void ReturnToNormalLevel();

    // A boss's hit points left as whole percent / 100 of those it had at spawn, and as a long number.
    static float BossHpProgress(const BossZombie* boss, const BigInteger& maxHp);
    static std::string BossHpText(const BossZombie* boss);

    void OnDestroy() override;

private:
    Coroutine CoFireAfterWait();
    void OnLevelTime(int value);

    CoroutineHandle fireSequence_;
};

// Makes a mode's controller on its own object named `name` beside the battle controller and puts it in the
// battle controller's `slot` for the mode; none (logged) without a battle controller.
ExtraModeBattle* JoinBattle(Scene& scene, GameController* battle, IExtraModeController* GameController::*slot,
                            const char* name, ExtraModeBattle* (*make)(GameObject& object));

template <class T>
T* BuildModeController(Scene& scene, GameController* battle, IExtraModeController* GameController::*slot,
                       const char* name) {
    return static_cast<T*>(JoinBattle(scene, battle, slot, name,
                                      [](GameObject& object) -> ExtraModeBattle* { return object.AddComponent<T>(); }));
}

}  // namespace rh
