// Start-up cost of the battle tables and the run-time cost of the stage lookups that grow with progress:
// the level reward (cached and continued level by level) and a stage generated far past the authored ones.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "shell/BattleTables.h"

namespace {

const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;

void BM_LoadBattleTables(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    for (auto _ : state) {
        rh::BattleTables tables = rh::LoadBattleTables(CONTENT);
        benchmark::DoNotOptimize(tables.stageDatabases.front().get());
    }
}
BENCHMARK(BM_LoadBattleTables)->Unit(benchmark::kMillisecond);

// A player going from level to level: each reward continues from the previous one.
void BM_LevelRewardNextLevel(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    rh::BattleTables tables = rh::LoadBattleTables(CONTENT);
    rh::StageDatabase& db = *tables.stageDatabases.front();
    int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto [stage, level] = db.GetStageAndLevelByLevelCount(++count);
        benchmark::DoNotOptimize(db.GetLevelReward(stage, level));
    }
}
BENCHMARK(BM_LevelRewardNextLevel)->Arg(1)->Arg(3000);

// The first reward asked after start-up, far into the game: every level up to it is computed once.
void BM_LevelRewardFirstAsked(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    rh::BattleTables tables = rh::LoadBattleTables(CONTENT);
    const rh::StageDatabase& authored = *tables.stageDatabases.front();
    auto [stage, level] = authored.GetStageAndLevelByLevelCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rh::StageDatabase db = authored;
        benchmark::DoNotOptimize(db.GetLevelReward(stage, level));
    }
}
BENCHMARK(BM_LevelRewardFirstAsked)->Arg(300)->Arg(3000);

// A stage far past the authored ones asked first: the skipped stages are compounded in one pass.
void BM_GenerateFarStage(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    rh::BattleTables tables = rh::LoadBattleTables(CONTENT);
    const rh::StageDatabase& authored = *tables.stageDatabases.front();
    const int stage = static_cast<int>(state.range(0));
    for (auto _ : state) {
        rh::StageDatabase db = authored;
        benchmark::DoNotOptimize(db.GetStageData(stage));
    }
}
BENCHMARK(BM_GenerateFarStage)->Arg(31)->Arg(300)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
