// Whole normal levels played headless as fast as the machine allows: the game as it runs, with its train,
// guns, zombies, countdowns and panels, 1/60 s of game time a frame. BM_NormalLevel/<stage> plays level 1 of
// that stage (stage 1: a new player's first level; stage 30, the last authored one: a late level with a full train of
// top-level wagons) from its start to its end and reports game seconds per wall second as game_x_realtime.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "GameProgram.h"
#include "battle/GameController.h"
#include "battle/train/Train.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/StageDatabase.h"
#include "shell/WagonData.h"

namespace {

std::filesystem::path TempDir() {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("ravelhorn-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

constexpr float FRAME = rh::GameProgram::HEADLESS_FRAME_SECONDS;

bool LevelRunning() {
    const rh::GameController* c = rh::GameController::ExistingInstance();
    return c && c->state == rh::GameState::Battle && c->currentZombieCount > 0;
}

// Runs frames until `done` or `maxFrames`; false when it never held.
template <class F>
bool RunUntil(rh::GameProgram& program, F&& done, long maxFrames) {
    for (long i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        program.Frame(FRAME);
    }
    return done();
}

// One level from its start to its end (or ten minutes of game); returns the frames it took. Kept out of line
// so that an instruction profile can tell the level's frames from the start-up's.
[[gnu::noinline]] long PlayLevel(rh::GameProgram& program, const rh::GameController* c) {
    long frames = 0;
    while (c->state == rh::GameState::Battle && frames < 60L * 60 * 10) {
        program.Frame(FRAME);
        ++frames;
    }
    return frames;
}

void BM_NormalLevel(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    const auto dir = TempDir();
    rh::GameProgram::Setup setup;
    setup.options.headless = true;
    setup.options.dataDir = dir.string();
    setup.options.seed = 1;
    rh::GameProgram program(std::move(setup));
    program.Boot();
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    if (!RunUntil(program, LevelRunning, 60 * 60)) {
        state.SkipWithError("the first level never started");
        return;
    }
    rh::GameController* c = rh::GameController::ExistingInstance();
    rh::PlayerProfile* player = rh::GameManager::Profile<rh::PlayerProfile>();
    rh::StageDatabase* stages = rh::GameManager::Data<rh::StageDatabase>();
    int stage = static_cast<int>(state.range(0));
    if (stage > stages->AuthoredStageCount()) stage = stages->AuthoredStageCount();
    if (stage > 1 && c->train) {
        // A late player: the longest train the limit allows, every wagon at the table's top level.
        const rh::WagonData* wagons = rh::GameManager::Data<rh::WagonData>();
        c->train->ClearWagons();
        for (int i = 0; i < player->maxWagonCount; ++i)
            c->train->SpawnWagon(wagons->GetMaxWagonLevel());
        c->train->RePositionTail();
    }

    double gameSeconds = 0;
    double wallSeconds = 0;
    long levels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        player->currentGameStage = stage;
        player->currentGameLevel = 1;
        c->curStage = *stages->GetStageData(stage);
        c->curLevel = *c->curStage.GetLevelData(1);
        c->FinishBattle(false);
        c->ResetBattle();
        c->StartBattle();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const long frames = PlayLevel(program, c);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += frames * static_cast<double>(FRAME);
        ++levels;
    }
    state.counters["game_x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_seconds_per_level"] = levels > 0 ? gameSeconds / levels : 0.0;
    program.Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NormalLevel)->Arg(1)->Arg(30)->ArgName("stage")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
