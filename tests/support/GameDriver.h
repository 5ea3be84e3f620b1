#pragma once
// Plays the real game the way a person would, for end-to-end tests and the scripted player: boots the
// program headless with its stores in a temporary folder, a fixed clock and a fixed seed, advances frames at
// a fixed step, moves the clock, and sends pause, resume and quit.
#include <filesystem>
#include <memory>
#include <string>

#include "GameProgram.h"
#include "engine/core/Clock.h"

namespace rh {

class GameDriver {
public:
    struct Options {
        uint64_t seed = 12345;
        DateTime start = DateTime::FromCivil(2026, 3, 2, 10, 0, 0);
        bool offscreenRenderer = false;  // draw through SDL's offscreen driver (for screenshots)
        std::filesystem::path dataDir;   // empty: a fresh temporary folder, removed with the driver
        std::filesystem::path contentDir;  // empty: the repository's data folder
    };

    GameDriver();
    explicit GameDriver(Options options);
    ~GameDriver();

    // Boots the game; false when start-up could not begin.
    bool Start();
    // Quits (the game saves) and boots again on the same stores.
    bool Restart();
    // Sends the quit notice and shuts the game down.
    void Quit();

    // Advances N frames of 1/60 s each; the device clock moves with them.
    void AdvanceFrames(int frames);
    // Advances whole frames covering at least `seconds` of real time.
    void AdvanceSeconds(double seconds);
    // Moves the device clock without running frames (time passing while the game is in the background).
    void MoveClock(double seconds);
    void Pause();
    void Resume();

    GameProgram& program() { return *program_; }
    ManualClock& clock() { return *clock_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    bool SaveScreenshot(const std::string& path) { return program_->SaveScreenshot(path); }
    // Advances frames until `done` holds or `maxSeconds` of game time have run; true when it holds.
    template <class F>
    bool AdvanceUntil(F&& done, double maxSeconds = 30.0) {
        for (int i = 0; i < static_cast<int>(maxSeconds / FRAME_SECONDS); ++i) {
            if (done()) return true;
            AdvanceFrames(1);
        }
        return done();
    }

    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

private:
    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<GameProgram> program_;
};

}  // namespace rh
