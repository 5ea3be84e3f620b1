#pragma once
// Plays the real game the way a person would, for end-to-end tests and the scripted player: boots the
// program headless with its stores in a temporary folder, a fixed clock and a fixed seed, advances frames at
// a fixed step, moves the clock, and sends pause, resume and quit. Its fingers go through the same input path as
// a person's, so a press hits what a person would hit.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "GameProgram.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"

namespace rh {

class GameDriver {
public:
    struct Options {
        uint64_t seed = 12345;
        DateTime start = DateTime::FromCivil(2026, 3, 2, 10, 0, 0);
        bool offscreenRenderer = false;    // draw through SDL's offscreen driver (for screenshots)
        std::filesystem::path dataDir;     // empty: a fresh temporary folder, removed with the driver
        std::filesystem::path contentDir;  // empty: the repository's data folder
        // The first-time tutorials show (they cover the screen and wait for the player). Off: their requests only
        // go to the log, so that a test presses the screens it is about.
        bool tutorials = false;
        // Offers open by themselves when they fall due (the train-head offer when its button first shows, the
        // no-ads and legendary package offers). Off: they only log, so that a test presses the screens it is about.
        bool selfOpeningOffers = false;
        // The end times of the Christmas and New Year events ("MM/dd/yyyy HH:mm:ss"), given to the game as
        // configuration overrides before it boots. By default both events are over.
        std::string christmasEventEnd = EVENT_OVER;
        std::string newYearEventEnd = EVENT_OVER;
    };
    static constexpr const char* EVENT_OVER = "01/01/2000 00:00:00";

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

    // Fingers: each report runs one frame.
    void TouchDown(Vector2 canvasPoint, int finger = 0);
    void TouchMove(Vector2 canvasPoint, int finger = 0);
    void TouchUp(Vector2 canvasPoint, int finger = 0);
    // Down, one frame, up, one frame.
    void Tap(Vector2 canvasPoint);
    // Down at `from`, `steps` moves to `to`, up there.
    void Drag(Vector2 from, Vector2 to, int steps = 6);

    // Taps the centre of the node at `path` ("Canvas/MainPanel/PlayButton"). Fails, saying why, when the node
    // is missing, not shown, or covered there by another node (or takes no touches there).
    ::testing::AssertionResult Press(std::string_view path);
    // The node at a path (inactive ones too), or null.
    GameObject* FindNode(std::string_view path) const;
    // Found and shown (active, its canvases enabled, not faded out).
    bool IsShown(std::string_view path) const;
    // The text a person reads on the node: its own text, else the first text below it; empty when none.
    std::string ReadText(std::string_view path) const;
    // The first panel (or any component) of a type in the loaded scenes, hidden ones included.
    template <class T>
    T* FindPanel() const {
        return SceneManager::FindObjectOfType<T>(true);
    }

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

    // The gameplay scene is up: the game manager in play, the main screen, the services and the battle made.
    static bool InGameplay();
    // Advances until the gameplay scene is up and its first loading cover has gone (each for `maxSeconds`).
    ::testing::AssertionResult WaitForGameplay(double maxSeconds = 10.0);
    // Boots the game and waits for the gameplay scene as above.
    ::testing::AssertionResult StartToGameplay(double maxSeconds = 10.0);

    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

private:
    Options options_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<GameProgram> program_;
};

}  // namespace rh
