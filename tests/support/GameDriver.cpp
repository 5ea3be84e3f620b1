/*
 * Runs the whole game program headless inside a test, on a clock that moves only when the driver
 * moves it. Start writes the event end times into the data directory, builds the program from the
 * options and boots it; the frame, touch and pause calls need that program to exist. Touches are
 * queued in Input and then carried by one frame each, and nodes are looked up by path through Ui.
 * The data directory and the clock belong to the driver rather than the program, so both carry
 * over a Restart.
 */
#include "support/GameDriver.h"


#include <cmath>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "battle/GameController.h"
#include "framework/ui/LoadingUI.h"
#include "shell/GameManager.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"
#include "liveops/IapOfferManager.h"
#include "shell/RightPanel.h"
#include "shell/tutorial/TutorialScreen.h"
#include "support/PlatformFixture.h"

namespace rh {

namespace {
std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("ravelhorn-test-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns true only when it made the directory, so a name already taken
        // leads to another random number instead of a shared directory.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    return base / "ravelhorn-test";
}

// The event end times go in as the local remote-configuration stand-in's overrides, next to any a test
// wrote itself.
void WriteEventEndTimes(const std::filesystem::path& dataDir, const GameDriver::Options& options) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / LocalRemoteConfigService::FILE_NAME;
    nlohmann::json overrides = nlohmann::json::object();
    if (std::ifstream in(file); in) {
        // With exceptions off, broken text parses to a discarded value, which is not an object, so
        // the overrides start empty. In a readable file only the two end times are replaced.
        overrides = nlohmann::json::parse(in, nullptr, false);
        if (!overrides.is_object()) overrides = nlohmann::json::object();
    }
    overrides["time_end_christmas_event"] = options.christmasEventEnd;
    overrides["time_end_lunar_new_year_event"] = options.newYearEventEnd;
    std::ofstream(file) << overrides.dump(2);
}
}  // namespace

GameDriver::GameDriver() : GameDriver(Options{}) {}

GameDriver::GameDriver(Options options) : options_(std::move(options)) {
    // Only a directory made here is owned and removed at the end; one passed in by the test is
    // left in place.
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    clock_ = std::make_shared<ManualClock>(options_.start);
}

GameDriver::~GameDriver() {
    // The program shuts down first, while its services and data directory still exist. The static
    // switches are then reset, as they would otherwise carry into the next test.
    Quit();
    // Scripted services a test put in place go with the driver.
    test::ResetPlatformServices();
    TutorialScreen::enabled = true;
    RemoteConfigService::SetFactory(nullptr);
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool GameDriver::Start() {
    // Assigning program_ alone would construct the new program while the old one still existed, so
    // the old one is ended first.
    Quit();
    GameProgram::Setup setup;
    setup.options.headless = true;
    setup.options.dataDir = dataDir_.string();
    setup.options.contentDir = options_.contentDir.string();
    setup.options.seed = options_.seed;
    setup.clock = clock_;
    setup.offscreenRenderer = options_.offscreenRenderer;
    TutorialScreen::enabled = options_.tutorials;
    IapOfferManager::selfOpeningOffers = options_.selfOpeningOffers;
    WriteEventEndTimes(dataDir_, options_);
    program_ = std::make_unique<GameProgram>(std::move(setup));
    return program_->Boot();
}

bool GameDriver::Restart() {
    Quit();
    return Start();
}

void GameDriver::Quit() {
    if (program_) {
        program_->Shutdown();
        program_.reset();
    }
}

void GameDriver::AdvanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame, so code that reads it during the frame sees the time
        // that frame ends at.
        clock_->Advance(FRAME_SECONDS);
        program_->Frame(FRAME_SECONDS);
    }
}

void GameDriver::AdvanceSeconds(double seconds) {
    // Part of a frame counts as a whole one. The small subtraction absorbs rounding error: a
    // quotient of 60.0000001 gives 60 frames, not 61.
    AdvanceFrames(static_cast<int>(std::ceil(seconds / FRAME_SECONDS - 1e-6)));
}

void GameDriver::TouchDown(Vector2 p, int finger) {
    Input::QueueDown(finger, p);
    AdvanceFrames(1);
}

void GameDriver::TouchMove(Vector2 p, int finger) {
    Input::QueueMove(finger, p);
    AdvanceFrames(1);
}

void GameDriver::TouchUp(Vector2 p, int finger) {
    Input::QueueUp(finger, p);
    AdvanceFrames(1);
}

void GameDriver::Tap(Vector2 p) {
    TouchDown(p);
    TouchUp(p);
}

void GameDriver::Drag(Vector2 from, Vector2 to, int steps) {
    TouchDown(from);
    // Starts at 1 because the touch down already reported the start point. Four steps from x 0 to
    // 100 move to 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i)
        TouchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    TouchUp(to);
}

::testing::AssertionResult GameDriver::Press(std::string_view path) {
    Vector2 centre;
    std::string why;
    if (!Ui::FindPressPoint(path, centre, why)) return ::testing::AssertionFailure() << why;
    Tap(centre);
    return ::testing::AssertionSuccess();
}

GameObject* GameDriver::FindNode(std::string_view path) const {
    return Ui::Find(path);
}

bool GameDriver::IsShown(std::string_view path) const {
    return Ui::IsShown(Ui::Find(path));
}

std::string GameDriver::ReadText(std::string_view path) const {
    GameObject* node = Ui::Find(path);
    if (!node) return {};
    const Text* text = node->GetComponent<Text>();
    if (!text) text = node->GetComponentInChildren<Text>(true);
    return text ? text->PlainText() : std::string();
}

void GameDriver::MoveClock(double seconds) {
    // No frame runs here, so the game sees the jump at its next frame, whose own step is still
    // FRAME_SECONDS.
    clock_->Advance(seconds);
}

void GameDriver::Pause() {
    program_->Pause(true);
}

void GameDriver::Resume() {
    program_->Pause(false);
}

bool GameDriver::InGameplay() {
    const GameManager* gm = GameManager::ExistingInstance();
    return SceneManager::ActiveScene().name() == "Gameplay" && gm && gm->isInGameplay &&
           UIMainManager::ExistingInstance() && ServiceManager::ExistingInstance() &&
           GameController::ExistingInstance();
}

::testing::AssertionResult GameDriver::StartToGameplay(double maxSeconds) {
    if (!Start()) return ::testing::AssertionFailure() << "the game did not start";
    return WaitForGameplay(maxSeconds);
}

::testing::AssertionResult GameDriver::WaitForGameplay(double maxSeconds) {
    if (!AdvanceUntil(InGameplay, maxSeconds))
        return ::testing::AssertionFailure() << "no gameplay scene after " << maxSeconds << " s";
    // Uses the UIMainManager instance directly, which is why it runs only after InGameplay has
    // held. A missing loading panel counts as not covered.
    const auto covered = [] {
        const LoadingUI* loading = UIMainManager::ExistingInstance()->GetPanel<LoadingUI>();
        return loading && loading->IsLoading();
    };
    if (!AdvanceUntil([&] { return !covered(); }, maxSeconds))
        return ::testing::AssertionFailure() << "the loading cover stayed up for " << maxSeconds << " s";
    return ::testing::AssertionSuccess();
}

}  // namespace rh
