#pragma once
// The running game: picks the backends, boots the first scene and runs the frame loop. The executable and
// the test driver both run the game through this class, so a test plays the same game as a person.
#include <functional>
#include <memory>
#include <string>

#include "ProgramOptions.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace rh {

class GameProgram {
public:
    struct Setup {
        ProgramOptions options;
        // Replaces the system clock (tests and the scripted player use a ManualClock).
        std::shared_ptr<IDeviceClock> clock;
        // Use SDL's offscreen driver for the renderer even when headless (screenshots in tests).
        bool offscreenRenderer = false;
    };

    explicit GameProgram(Setup setup);
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    // Registers the game's scenes and starts loading the first one. False when start-up cannot begin.
    bool Boot();
    // One frame of `unscaledDelta` real seconds: game, then drawing.
    void Frame(float unscaledDelta);
    // Runs until the frame limit or until the window closes or the process is asked to stop. Returns the exit code.
    int Run();
    // Delivers the pause/resume and focus notices as the platform would.
    void Pause(bool paused);
    void Focus(bool focused);
    // Sends the quit notice (the game saves) and unloads everything. Safe to call twice.
    void Shutdown();

    Engine& engine() { return *engine_; }
    IRenderer& renderer() { return *renderer_; }
    IAudioBackend& audio() { return *audio_; }
    long framesRun() const { return framesRun_; }
    const ProgramOptions& options() const { return setup_.options; }
    bool SaveScreenshot(const std::string& path);

    static constexpr float HEADLESS_FRAME_SECONDS = 1.0f / 60.0f;

private:
    void Draw();
    void HandleWindowEvents();

    Setup setup_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<IRenderer> renderer_;
    std::unique_ptr<IAudioBackend> audio_;
    long framesRun_ = 0;
    bool shutDown_ = false;
    bool paused_ = false;
};

}  // namespace rh
