// Start-up of the whole game, headless: from nothing to the gameplay scene, frames at 1/60 s run as fast as
// the machine allows (the splash's own animation is simulated time, not wall time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "GameProgram.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "shell/GameManager.h"

namespace {

std::filesystem::path TempDir() {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("ravelhorn-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

void BM_Startup(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    const auto dir = TempDir();
    long frames = 0;
    for (auto _ : state) {
        rh::GameProgram::Setup setup;
        setup.options.headless = true;
        setup.options.dataDir = dir.string();
        setup.options.seed = 1;
        rh::GameProgram program(std::move(setup));
        program.Boot();
        rh::Log::SetConsoleLevel(rh::LogLevel::Off);
        long n = 0;
        while (n < 6000) {
            program.Frame(rh::GameProgram::HEADLESS_FRAME_SECONDS);
            ++n;
            rh::GameManager* gm = rh::GameManager::Instance();
            if (rh::SceneManager::ActiveScene().name() == "Gameplay" && gm && gm->isInGameplay) break;
        }
        frames = n;
        program.Shutdown();
    }
    state.counters["frames_to_gameplay"] = static_cast<double>(frames);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
