/*
 * Holds what the key modes share: their keys, the level countdown, and the start and end of a
 * battle. A mode supplies its own counters through Keys and its limits through ReadKeyTable, and
 * the key methods here work on whichever it gives. In a battle, BeginBattle starts the train, the
 * delayed fire and the countdown, EndBattle stops them, and ReturnToNormalLevel hands the screen
 * back to the normal mode. gameState ties these together: it decides whether the delayed fire
 * still applies and whether a battle is left to end.
 */
#include "modes/common/ExtraModeBattle.h"

#include "battle/AgentDamageable.h"
#include "battle/BossZombie.h"
#include "battle/CameraController.h"
#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/ui/LoadingUI.h"
#include "framework/utils/NumberConverter.h"
#include "modes/BossHuntProfile.h"
#include "modes/common/ExtraModeInBattlePanel.h"
#include "modes/common/ModePanels.h"
#include "shell/GameManager.h"

namespace rh {

BossHuntProfile* ExtraModeBattle::KeyProfile() {
    return GameManager::Profile<BossHuntProfile>();
}

GameController* ExtraModeBattle::Battle() const {
    // JoinBattle normally fills gameController; the lookup covers a controller created without it.
    return gameController ? gameController : GameController::ExistingInstance();
}

void ExtraModeBattle::MoveTrainOn() {
    GameController* battle = Battle();
    if (CameraController* camera = CameraController::Instance()) {
        // Old targets are removed first so that the train head is the only one the camera follows.
        camera->ClearCameraTargets();
        if (Transform* head = battle ? battle->TrainHeadTransform() : nullptr) camera->AddCameraTarget(head, 1, 1);
    }
    if (battle && battle->train) battle->train->Move();
}

// ---- keys ----

int ExtraModeBattle::GetKeyCount() {
    const BossHuntProfile* profile = KeyProfile();
    const KeyAccess keys = Keys();
    // Keys returns pointers to members of the shared profile, so the same code reads a different
    // counter for each mode. A null pointer means the mode has no such counter and gives 0.
    return profile && keys.keyCount ? profile->*keys.keyCount : 0;
}

int ExtraModeBattle::GetMaxKey() {
    KeyTable table;
    return ReadKeyTable(table) ? table.maxKey : 0;
}

bool ExtraModeBattle::HasKey() {
    return GetKeyCount() > 0;
}

void ExtraModeBattle::AddAdsKey() {
    BossHuntProfile* profile = KeyProfile();
    const KeyAccess keys = Keys();
    KeyTable table;
    // Everything is checked before anything changes, so keys are never added without the watched
    // ad being counted.
    if (!profile || !keys.addKey || !keys.adsWatched || !ReadKeyTable(table)) return;
    (profile->*keys.addKey)(table.adsKey);
    ++(profile->*keys.adsWatched);
}

bool ExtraModeBattle::UseKey() {
    BossHuntProfile* profile = KeyProfile();
    const KeyAccess keys = Keys();
    // Spends one key; the result is false when the profile or the mode's function is absent, or
    // when that function refuses.
    return profile && keys.useKey && (profile->*keys.useKey)(1);
}

int ExtraModeBattle::GetAdsMax() {
    KeyTable table;
    return ReadKeyTable(table) ? table.maxAdsPerDay : 0;
}

int ExtraModeBattle::GetAdsWatchedCount() {
    const BossHuntProfile* profile = KeyProfile();
    const KeyAccess keys = Keys();
    return profile && keys.adsWatched ? profile->*keys.adsWatched : 0;
}

// ---- the life cycle ----

void ExtraModeBattle::InitLevelCountDown() {
    // Both callbacks are registered under this object, which is how OnDestroy finds them again.
    // Running out of time finishes the battle with false.
    levelCountDown.TimeUpdateCallback.Add(this, [this](int value) { OnLevelTime(value); });
    levelCountDown.TerminateCallback.Add(this, [this] { FinishBattle(false); });
}

void ExtraModeBattle::OnDestroy() {
    // The callbacks go before the cancel, so nothing the countdown reports while stopping can
    // reach an object being destroyed.
    levelCountDown.TimeUpdateCallback.RemoveAll(this);
    levelCountDown.TerminateCallback.RemoveAll(this);
    levelCountDown.Cancel();
    EventManager::Instance().RemoveAllListeners(this);
}

void ExtraModeBattle::OnLevelTime(int value) {
    if (value < 0) return;
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->SetTimeTxt(value);
}

// A countdown still waiting its turn reports its full time: just after BeginBattle(60) this can be
// 60. The value -1 means that no level time is running.
int ExtraModeBattle::LevelTimeLeft() const {
    GameManager* gm = GameManager::ExistingInstance();
    if (!gm) return -1;
    if (gm->processManager.IsRunning(&levelCountDown)) return levelCountDown.Current();
    if (gm->processManager.IsWaiting(&levelCountDown)) return levelCountDown.StartNumber();
    return -1;
}

// On failure this already returns to the normal mode, so the caller only has to stop.
bool ExtraModeBattle::CanLoadMap(const MapTemplate* map, const char* error) {
    if (Battle() && map) return true;
    Log::Error(error);
    GotoNormalMode();
    return false;
}

Coroutine ExtraModeBattle::CoLoadModeMap(const MapTemplate* map, std::function<void()> setUp) {
    GameController* battle = Battle();
    if (!battle) co_return;
    // The lambda owns setUp because the map load may call it after this coroutine has been
    // suspended. The side panels are hidden before the mode's own set-up runs.
    Coroutine load = battle->CoLoadMap(map, [setUp = std::move(setUp)] {
        SetLeftAndRightPanels(false);
        if (setUp) setUp();
    });
    // The loading screen runs the load when there is one; without it the load is awaited directly,
    // so the map still arrives.
    if (LoadingUI* loading = FindModePanel<LoadingUI>()) {
        co_await loading->CoLoading(std::move(load));
    } else {
        co_await std::move(load);
    }
}

void ExtraModeBattle::BeginBattle(int seconds) {
    // Set before the fire wait starts, since that coroutine fires only in this state.
    gameState = GameState::Battle;
    GameController* battle = Battle();
    if (battle && battle->train) battle->train->Move();
    // A wait left from an earlier start is stopped, so only one can open fire.
    if (fireSequence_) StopCoroutine(fireSequence_);
    fireSequence_ = StartCoroutine(CoFireAfterWait());
    // The countdown is cancelled before it gets new numbers, so a running one is not changed
    // midway; it then goes from seconds down to 0.
    levelCountDown.Cancel();
    levelCountDown.SetInfo(seconds, 0);
    if (GameManager* gm = GameManager::ExistingInstance()) gm->processManager.LaunchProcess(&levelCountDown);
}

Coroutine ExtraModeBattle::CoFireAfterWait() {
    co_await WaitForSeconds{WAIT_TO_FIRE};
    GameController* battle = Battle();
    // The state and the train are checked after the wait, because the battle may have ended during
    // it.
    if (gameState == GameState::Battle && battle && battle->train) battle->train->SetFire(true);
}

bool ExtraModeBattle::EndBattle() {
    // Only the first call in a battle returns true, so a caller can use the result to handle the
    // end once. The state changes before the event is raised, so a listener calling back in gets
    // false.
    if (gameState != GameState::Battle) return false;
    gameState = GameState::GameOver;
    levelCountDown.Cancel();
    GameController* battle = Battle();
    if (battle && battle->train) {
        battle->train->Stop();
        battle->train->SetFire(false);
    }
    if (fireSequence_) StopCoroutine(fireSequence_);
    fireSequence_ = {};
    EventManager::Instance().Raise(stopBattleEvent);
    return true;
}

// The mode's own state, HUD and camera are put away before the normal battle is initialized.
void ExtraModeBattle::ReturnToNormalLevel() {
    levelCountDown.Cancel();
    gameState = GameState::PreBattle;
    if (auto* hud = FindModePanel<ExtraModeInBattlePanel>()) hud->Hide();
    if (CameraController* camera = CameraController::Instance()) camera->SetCameraByGameMode(GameMode::Normal);
    ShowNormalModePanels();
    if (GameController* battle = Battle()) battle->StartInitBattle();
}

float ExtraModeBattle::BossHpProgress(const BossZombie* boss, const BigInteger& maxHp) {
    if (!boss || !boss->damageable || maxHp <= BigInteger(0)) return 0.0f;
    // Multiplying first keeps the integer division from dropping to 0 below full health. With 456
    // of 1000 this gives 45, then 0.45, so progress moves in whole percents.
    const BigInteger percent = boss->damageable->GetHp() * BigInteger(100) / maxHp;
    return static_cast<float>(percent.ToDouble()) / 100.0f;
}

std::string ExtraModeBattle::BossHpText(const BossZombie* boss) {
    if (!boss || !boss->damageable) return {};
    return NumberConverter::ToStringN0(boss->damageable->GetHp(), NumberLengthType::Long);
}

// slot names the GameController member that will hold this mode, and make adds the concrete
// component, so one function can join different modes. The battle is stored before the slot is
// filled, so whoever reads the slot finds a controller that knows its battle.
ExtraModeBattle* JoinBattle(Scene& scene, GameController* battle, IExtraModeController* GameController::*slot,
                            const char* name, ExtraModeBattle* (*make)(GameObject& object)) {
    if (!battle) {
        Log::Errorf("{}: the scene has no battle controller; the mode is not built", name);
        return nullptr;
    }
    GameObject* object = scene.CreateGameObject(name);
    ExtraModeBattle* controller = make(*object);
    controller->gameController = battle;
    battle->*slot = controller;
    return controller;
}

}  // namespace rh
