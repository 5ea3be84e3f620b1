/*
 * Doubles the game's time scale for a limited number of seconds and then returns it to normal. The
 * countdown writes the seconds left into the player profile on each tick, so Init can resume an
 * unfinished run after a restart. That saved number also tells whether double speed is on. Screens
 * follow along through replaceable static hooks, while other listeners get the speed change event.
 */
#include "battle/GameSpeedManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "shell/AdRequests.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"

namespace rh {

void GameSpeedScreenHooks::SetX2SpeedState(bool running) {
    if (setX2SpeedState) {
        setX2SpeedState(running);
    } else {
        Log::Debugf("Double speed button: running {}", running);
    }
}

void GameSpeedScreenHooks::SetX2SpeedCountDown(int secondsLeft) {
    if (setX2SpeedCountDown) setX2SpeedCountDown(secondsLeft);
}

void GameSpeedScreenHooks::Reset() {
    setX2SpeedState = nullptr;
    setX2SpeedCountDown = nullptr;
}

void GameSpeedManager::Init() {
    playerProfile = GameManager::Profile<PlayerProfile>();
    gameConfig = GameManager::Data<GameConfig>();
    if (!playerProfile) Log::Error("GameSpeedManager: no player profile; the double speed is not saved");
    // Both callbacks are attached before the launch below, so a resumed run reports its ticks and
    // its end.
    countDownProcess.TimeUpdateCallback.Add(this, [this](int current) { OnCountDown(current); });
    countDownProcess.TerminateCallback.Add(this, [this] { OnCountDownEnd(); });
    const int saved = playerProfile ? playerProfile->x2SpeedTime : 0;
    if (saved <= 0) {
        SetGameSpeed(1.0f);
        return;
    }
    SetGameSpeed(2.0f);
    countDownProcess.SetInfo(saved, 0);
    if (GameManager* gm = GameManager::Instance()) gm->processManager.LaunchProcess(&countDownProcess);
}

// The speed is also kept in gameSpeed, which RestoreTimeScale needs once a pause has set the time
// scale to 0.
void GameSpeedManager::SetGameSpeed(float speed) {
    gameSpeed = speed;
    Time::SetTimeScale(speed);
    gameSpeedChangeEvent.gameSpeed = speed;
    gameSpeedChangeEvent.Trigger();
}

int GameSpeedManager::X2SpeedSeconds() const {
    const float minutes = gameConfig ? gameConfig->x2GameSpeedTimeInMinutes : GameConfig().x2GameSpeedTimeInMinutes;
    // Whole minutes; a value that is no number, negative or beyond a year counts as 0 or a year.
    if (!std::isfinite(minutes) || minutes <= 0) return 0;
    // Capping before the cast keeps the result within int: 525600 minutes give 31536000 seconds.
    // Fractions are dropped, so 2.9 gives 120 and 0.5 gives 0.
    const double whole = std::min(std::trunc(static_cast<double>(minutes)), 525600.0);
    return static_cast<int>(whole) * 60;
}

bool GameSpeedManager::x2Speed() {
    // A call during a saved run changes nothing and does not extend it.
    if (IsX2Speed()) return false;
    SetGameSpeed(2.0f);
    const int seconds = X2SpeedSeconds();
    if (playerProfile) playerProfile->x2SpeedTime = seconds;
    countDownProcess.SetInfo(seconds, 0);
    if (GameManager* gm = GameManager::Instance()) {
        // A countdown still waiting in the process manager is not queued twice; it takes the time
        // just set.
        if (!gm->processManager.IsWaiting(&countDownProcess)) gm->processManager.LaunchProcess(&countDownProcess);
    }
    GameSpeedScreenHooks::SetX2SpeedState(true);
    return true;
}

void GameSpeedManager::OnCountDown(int current) {
    // The tick a finished countdown gives after its end carries -1.
    if (current < 0) return;
    if (playerProfile) playerProfile->x2SpeedTime = current;
    GameSpeedScreenHooks::SetX2SpeedCountDown(current);
}

void GameSpeedManager::OnCountDownEnd() {
    // Started again between the last second and this notice: the new run has taken over.
    if (GameManager* gm = GameManager::Instance(); gm && gm->processManager.IsWaiting(&countDownProcess)) return;
    // Cleared before the speed event goes out, so its listeners already find IsX2Speed false.
    if (playerProfile) playerProfile->x2SpeedTime = 0;
    SetGameSpeed(1.0f);
    GameSpeedScreenHooks::SetX2SpeedState(false);
}

bool GameSpeedManager::IsX2Speed() const {
    return playerProfile && playerProfile->x2SpeedTime > 0;
}

bool GameSpeedManager::IsX2SpeedUnlock() const {
    return playerProfile && gameConfig && playerProfile->currentGameStage >= gameConfig->x2GameSpeedUnlockStage;
}

void GameSpeedManager::RestoreTimeScale() const {
    // Acts only on a stopped clock; any other time scale stays as it is.
    if (Time::timeScale() == 0.0f) Time::SetTimeScale(gameSpeed);
}

void GameSpeedManager::ActivateX2SpeedByAds(std::function<void()> onActivated) {
    AdRequests::ShowRewardedVideo(
        [this, onActivated = std::move(onActivated)] {
            // The result is ignored, so onActivated runs even when double speed was already on.
            x2Speed();
            if (onActivated) onActivated();
        },
        {}, REWARD_PLACEMENT);
}

}  // namespace rh
