#pragma once
// The game speed: 1, or 2 while the double speed runs. The double speed is earned by a rewarded video and
// lasts the configured whole minutes of real time; its seconds left are saved (PlayerProfile.x2SpeedTime)
// and resume at the next start. The engine's time scale follows the game speed, except while a pop-up
// holds the game still (time scale 0) until it closes.
#include <functional>

#include "battle/BoosterEvents.h"
#include "framework/process/CountDownProcess.h"

namespace rh {

class PlayerProfile;
class GameConfig;

// Where the speed reaches the screens before they exist; empty hooks write the request to the debug log.
class GameSpeedScreenHooks {
public:
    // The right column's double-speed button: running or not, and its seconds left.
    static inline std::function<void(bool running)> setX2SpeedState;
    static inline std::function<void(int secondsLeft)> setX2SpeedCountDown;

    static void SetX2SpeedState(bool running);
    static void SetX2SpeedCountDown(int secondsLeft);
    static void Reset();
};

class GameSpeedManager {
public:
    static constexpr const char* REWARD_PLACEMENT = "x2_game_speed";

    GameSpeedManager() = default;
    GameSpeedManager(const GameSpeedManager&) = delete;
    GameSpeedManager& operator=(const GameSpeedManager&) = delete;

    float gameSpeed = 1.0f;
    PlayerProfile* playerProfile = nullptr;
    const GameConfig* gameConfig = nullptr;
    // Real seconds.
    UnscaleCountDownProcessPause countDownProcess;
    GameSpeedChangeEvent gameSpeedChangeEvent;

    // Binds the profile and the configuration; resumes a saved double speed, else speed 1.
    void Init();
    // The game speed and the engine's time scale; raises GameSpeedChangeEvent.
    void SetGameSpeed(float speed);
    // Starts the double speed for the configured minutes; false (nothing changes) while it runs.
    bool x2Speed();
    bool IsX2Speed() const;
    bool IsX2SpeedUnlock() const;
    // Seconds one double speed lasts: the configured minutes, fraction dropped, times 60.
    int X2SpeedSeconds() const;

    // A pop-up that held the game still (time scale 0) gives the game its speed back.
    void RestoreTimeScale() const;
    // What the double-speed pop-up's button does: a rewarded video; once watched, x2Speed and `onActivated`.
    void ActivateX2SpeedByAds(std::function<void()> onActivated = {});

private:
    void OnCountDown(int current);
    void OnCountDownEnd();
};

}  // namespace rh
