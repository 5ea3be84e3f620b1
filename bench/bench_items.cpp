// Start-up cost of the item tables and the lookup tables, and the cost of a train head's upgrade price, which
// grows with the head's level (one big-integer product per level).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "shell/ItemTables.h"

namespace {

const std::string CONTENT = RAVELHORN_DEFAULT_CONTENT_DIR;

void BM_LoadItemTables(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    for (auto _ : state) {
        rh::ItemTables tables = rh::LoadItemTables(CONTENT);
        benchmark::DoNotOptimize(tables.petData.get());
    }
}
BENCHMARK(BM_LoadItemTables)->Unit(benchmark::kMillisecond);

// The price of the next upgrade of a head at the given level, as the head feature asks for it.
void BM_TrainHeadUpgradeCost(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    rh::ItemTables tables = rh::LoadItemTables(CONTENT);
    const rh::TrainHeadSingleData& head = tables.trainHeadData->TrainHeads.front();
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(head.CalculateUpgradeCost(level + 1, 0, rh::BigInteger(0)));
    }
}
BENCHMARK(BM_TrainHeadUpgradeCost)->Arg(1)->Arg(100)->Arg(1000);

// The summon screens and the robots read pets by id and level.
void BM_PetLookups(benchmark::State& state) {
    rh::Log::SetConsoleLevel(rh::LogLevel::Off);
    rh::ItemTables tables = rh::LoadItemTables(CONTENT);
    const rh::PetData& pets = *tables.petData;
    int i = 0;
    for (auto _ : state) {
        const int id = i % pets.GetNumberPet();
        const int level = 1 + i % 30;
        benchmark::DoNotOptimize(pets.GetRequiredShard(id, level));
        benchmark::DoNotOptimize(pets.GetBattleInfo(id, level));
        ++i;
    }
}
BENCHMARK(BM_PetLookups);

}  // namespace

BENCHMARK_MAIN();
