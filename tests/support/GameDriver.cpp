#include "support/GameDriver.h"

#include <cmath>
#include <random>

#include "engine/platform/RemoteConfigService.h"
#include "support/PlatformFixture.h"

namespace rh {

namespace {
std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("ravelhorn-test-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    return base / "ravelhorn-test";
}
}  // namespace

GameDriver::GameDriver() : GameDriver(Options{}) {}

GameDriver::GameDriver(Options options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    clock_ = std::make_shared<ManualClock>(options_.start);
}

GameDriver::~GameDriver() {
    Quit();
    // Scripted services a test put in place go with the driver.
    test::ResetPlatformServices();
    RemoteConfigService::SetFactory(nullptr);
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool GameDriver::Start() {
    Quit();
    GameProgram::Setup setup;
    setup.options.headless = true;
    setup.options.dataDir = dataDir_.string();
    setup.options.contentDir = options_.contentDir.string();
    setup.options.seed = options_.seed;
    setup.clock = clock_;
    setup.offscreenRenderer = options_.offscreenRenderer;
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
        clock_->Advance(FRAME_SECONDS);
        program_->Frame(FRAME_SECONDS);
    }
}

void GameDriver::AdvanceSeconds(double seconds) {
    AdvanceFrames(static_cast<int>(std::ceil(seconds / FRAME_SECONDS - 1e-6)));
}

void GameDriver::MoveClock(double seconds) { clock_->Advance(seconds); }

void GameDriver::Pause() { program_->Pause(true); }

void GameDriver::Resume() { program_->Pause(false); }

}  // namespace rh
