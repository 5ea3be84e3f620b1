/*
 * Builds the engine, renderer, audio and saved-game stores from the options, drives them frame by
 * frame and takes them down again. The constructor sets up state shared by the whole process
 * (clock, random source, folders, word tables, stores), and Shutdown puts much of it back, so two
 * of these objects must not overlap. Run calls Boot, loops over Frame, takes the screenshot if one
 * is wanted and ends in Shutdown. A driver can call Boot and Frame itself instead and leave
 * Shutdown to the destructor.
 */
#include "GameProgram.h"

#include "LevelReport.h"
#include "ScriptedPlayer.h"

#include <SDL.h>
#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Localization.h"
#include "engine/platform/AdsOverlay.h"
#include "engine/platform/PlayerStores.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/Drawable2D.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldVisual.h"
#include "engine/ui/UiSystem.h"
#include "shell/GameScenes.h"

namespace rh {

namespace {

// Shared by the whole file because a signal handler receives no pointer to the running program.
// The handler only sets it; the loop in Run reads it between frames, so a frame is never cut
// short.
std::atomic<bool> g_stopRequested{false};

void OnStopSignal(int) { g_stopRequested = true; }

}  // namespace

// The clock device must be set before the seed is chosen: without a seed option, the seed is that
// device's time in milliseconds.
GameProgram::GameProgram(Setup setup) : setup_(std::move(setup)) {
    const ProgramOptions& o = setup_.options;
    Time::Reset();
    Clock::SetDevice(setup_.clock);
    Random::InitState(o.seed.value_or(static_cast<uint64_t>(Clock::DeviceNow().Milliseconds())));
    Application::SetPersistentDataPath(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
    Application::SetContentPath(o.contentDir.empty() ? std::string(RAVELHORN_DEFAULT_CONTENT_DIR) : o.contentDir);
    Application::SetPlaying(true);

    std::error_code ec;
    // With the error code argument a failure does not throw; it is logged and start-up goes on.
    std::filesystem::create_directories(Application::persistentDataPath(), ec);
    if (ec) Log::Errorf("Cannot create the data folder {}: {}", Application::persistentDataPath(), ec.message());

    // The word tables of every language on offer.
    Localization::LoadFolder((std::filesystem::path(Application::contentPath()) / "localization").string());

    // The saved game: both stores in one database file of the data folder.
    PlayerStores::Open(Application::persistentDataPath());
    // The engine comes after the stores are open and goes before they close, so its objects can
    // reach the saved game for their whole life.
    engine_ = std::make_unique<Engine>();
    Input::Reset();

    // A screenshot without a window draws through SDL's offscreen driver.
    const bool wantsPictures = !o.headless || !o.screenshot.empty() || setup_.offscreenRenderer;
    // With --headless alone no pictures are wanted and the headless renderer is asked for. With
    // --headless and --screenshot a drawing renderer is made on the offscreen driver.
    SdlRendererOptions ro;
    if (o.headless || setup_.offscreenRenderer) ro.videoDriver = "offscreen";
    renderer_ = CreateRenderer(!wantsPictures, ro);
    audio_ = CreateAudioBackend(o.headless);
    // AudioOutput gets a plain pointer; audio_ keeps the ownership, which is why Shutdown has to
    // clear it.
    AudioOutput::Set(audio_.get());
    // Advertisements play in the window; without one they play out at once.
    AdsOverlay::SetWindowed(!o.headless && !renderer_->IsHeadless());
}

GameProgram::~GameProgram() { Shutdown(); }

// The scenes are registered first because the first one is loaded by name.
bool GameProgram::Boot() {
    Log::Infof("Ravelhorn {} starting ({}), data folder {}", Application::version(),
               setup_.options.headless ? "headless" : "window", Application::persistentDataPath());
    RegisterGameScenes();
    if (!SceneManager::LoadScene(FirstSceneName())) return false;
    return true;
}

// Window events come first because they feed the pointers that Input then processes, so a press
// acts in the same frame. The frame is counted only once it is drawn.
void GameProgram::Frame(float unscaledDelta) {
    HandleWindowEvents();
    // Fingers reach the interface and the game before the frame's update.
    Input::Process(unscaledDelta);
    engine_->Step(unscaledDelta);
    audio_->Update(unscaledDelta);
    Draw();
    ++framesRun_;
}

void GameProgram::Draw() {
    if (renderer_->IsHeadless()) {
        renderer_->BeginFrame(Color::black());
        renderer_->EndFrame();
        return;
    }
    renderer_->BeginFrame(Color(0.09f, 0.10f, 0.13f));
    // Cameras with a target texture first: the interface shows their pictures.
    WorldView::DrawTargets(*renderer_);
    // Later calls paint over earlier ones: the world, the 2D drawables, the interface, then the
    // advertisement on top.
    WorldView::DrawAll(*renderer_);
    Drawable2D::DrawAll(*renderer_);
    // The interface over the world.
    Ui::Draw(*renderer_);
    AdsOverlay::Draw(*renderer_);
    renderer_->EndFrame();
}

void GameProgram::HandleWindowEvents() {
    if (renderer_->IsHeadless()) return;
    WindowEvents events = PollWindowEvents(renderer_.get());
    for (const PointerEvent& p : events.pointers) Input::Feed(p);
    // An advertisement on screen takes the pointer first.
    AdsOverlay::HandlePointers(events.pointers, renderer_->CanvasSize());
    for (WindowNotice n : events.notices) {
        switch (n) {
            // This only asks; the current frame still runs to its end before Run sees the request
            // and leaves its loop.
            case WindowNotice::QuitRequested: engine_->RequestQuit(); break;
            case WindowNotice::FocusLost:
                // Held fingers are cancelled before the game hears of the lost focus, as their
                // release may never arrive from a window without focus.
                Input::CancelAll();
                Focus(false);
                break;
            case WindowNotice::FocusGained: Focus(true); break;
            case WindowNotice::Minimised: Pause(true); break;
            case WindowNotice::Restored: Pause(false); break;
            default: break;
        }
    }
}

void GameProgram::Pause(bool paused) {
    // A repeated notice is dropped, so the engine hears of each change once. Focus has no such
    // check and passes on every notice.
    if (paused_ == paused) return;
    paused_ = paused;
    audio_->SetPaused(paused);  // nothing sounds while the game is in the background
    engine_->SendApplicationPause(paused);
}

void GameProgram::Focus(bool focused) { engine_->SendApplicationFocus(focused); }

bool GameProgram::SaveScreenshot(const std::string& path) { return renderer_->SaveScreenshot(path); }

// Returns 0 after a normal run, 1 when Boot fails and 2 when the screenshot cannot be saved. After
// a failed Boot the destructor does the clean-up.
int GameProgram::Run() {
    if (!Boot()) return 1;
    // A stop request left from an earlier run in this process would otherwise end the loop before
    // its first frame.
    g_stopRequested = false;
    auto oldInt = std::signal(SIGINT, OnStopSignal);
    auto oldTerm = std::signal(SIGTERM, OnStopSignal);

    const std::optional<long> limit = setup_.options.FrameLimit();
    // Both checks are needed: a headless run that takes a screenshot may have a drawing renderer,
    // yet must keep the fixed step and run unpaced.
    const bool realTime = !renderer_->IsHeadless() && !setup_.options.headless;
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    std::unique_ptr<LevelReport> report;
    if (setup_.options.headless) report = std::make_unique<LevelReport>(stdout);
    // Headless, someone has to claim the results for the play to go on; --autoplay also spends the gold.
    std::unique_ptr<ScriptedPlayer> player;
    if (setup_.options.headless || setup_.options.autoplay)
        player = std::make_unique<ScriptedPlayer>(setup_.options.autoplay);
    // A limit of 0 runs no frame at all, since 0 < 0 is false.
    while (!g_stopRequested && !engine_->QuitRequested() && (!limit || framesRun_ < *limit)) {
        float dt = HEADLESS_FRAME_SECONDS;
        if (realTime) {
            uint64_t now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / freq);
            last = now;
            if (dt > 0.1f) dt = 0.1f;  // a stall (window dragged, debugger) is not caught up
        }
        Frame(dt);
        if (player) player->AfterFrame(dt);
        if (realTime) {
            const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            const double target = 1.0 / fps;
            // The time since the frame began counts against its share. At 60 fps the share is
            // 16.67 ms, so 10 ms of work leaves 6.67 ms, cut to a delay of 6. The next dt is
            // measured, so the lost fraction does not slow the game.
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
            if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
    int code = 0;
    if (!setup_.options.screenshot.empty()) {
        if (SaveScreenshot(setup_.options.screenshot)) {
            Log::Infof("Screenshot written to {}", setup_.options.screenshot);
        } else {
            code = 2;
        }
    }
    if (setup_.options.headless) fmt::print("Ran {} frames ({:.1f} s of game time)\n", framesRun_, Time::time());
    Shutdown();
    // The old handlers return only after Shutdown, so a signal during the save sets the flag
    // instead of ending the process.
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    return code;
}

// Run and the destructor both come here, so the flag makes the second call do nothing. The
// renderer and audio live on until the object is destroyed, but engine() must not be used
// afterwards.
void GameProgram::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (engine_) {
        // The quit notice goes out while the engine and the stores still exist, because the game
        // saves in answer to it.
        engine_->SendApplicationQuit();
        engine_.reset();
    }
    // Cleared only if it is still this program's backend, so one set by someone else stays.
    if (AudioOutput::Current() == audio_.get()) AudioOutput::Set(nullptr);
    Input::Reset();
    PlayerStores::Close();
    // The word tables belong to this run.
    Localization::Clear();
    AdsOverlay::Clear();
    AdsOverlay::SetWindowed(false);
    Application::SetPlaying(false);
    Clock::SetDevice(nullptr);
    Log::SetConsoleLevel(LogLevel::Info);
}

}  // namespace rh
