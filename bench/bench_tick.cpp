// The tick manager's frame pass over many tickables. Every allocation of the program is counted (operator
// new is replaced below), so the benchmark reports how many allocations one pass makes: it must make none.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "framework/tick/TickGroup.h"
#include "framework/tick/TickManager.h"

namespace rh {
namespace {

struct BenchAgentGroup {};
struct BenchGunGroup {};
struct BenchProjectileGroup {};
struct BenchBarGroup {};

// A tickable that does a little work with its time, like a mover would.
class BenchTickable : public ITickable {
public:
    explicit BenchTickable(int groupKey) : key(groupKey) {}
    int GetId() const override { return key; }
    void OnTickableUpdated(float dt) override { travelled += dt; }
    void OnTickableFixedUpdated(float dt) override { travelled += dt; }
    void OnTickableLateUpdated() override { ++lateCalls; }
    void SetListIndex(int index) override { listIndex = index; }

    float travelled = 0.0f;
    int lateCalls = 0;
    int listIndex = -1;

private:
    int key;
};

// 10,000 tickables in four groups (agents, guns, projectiles, health bars), registered in an interleaved
// order as a battle fills up; one iteration is one per-frame pass.
void BM_Tick10000Tickables(benchmark::State& state) {
    TickManager manager;
    manager.Init();
    const int keys[] = {TickGroupKey<BenchAgentGroup>(), TickGroupKey<BenchGunGroup>(),
                        TickGroupKey<BenchProjectileGroup>(), TickGroupKey<BenchBarGroup>()};
    std::vector<std::unique_ptr<BenchTickable>> tickables;
    tickables.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        tickables.push_back(std::make_unique<BenchTickable>(keys[i % 4]));
        manager.AddTickable(tickables.back().get());
    }
    const long long before = bench::gAllocations.load();
    for (auto _ : state) {
        manager.UpdateTickables(1.0f / 60.0f);
        benchmark::DoNotOptimize(tickables.back()->travelled);
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(bench::gAllocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Tick10000Tickables);

// The churn of a battle: a group of N members (shots in flight) in which one member leaves and one joins per
// iteration, the leaving one anywhere in the group. The cost per change must not grow with N.
void BM_TickChurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TickManager manager;
    manager.Init();
    const int key = TickGroupKey<BenchProjectileGroup>();
    std::vector<std::unique_ptr<BenchTickable>> tickables;
    for (int i = 0; i < n; ++i) {
        tickables.push_back(std::make_unique<BenchTickable>(key));
        manager.AddTickable(tickables.back().get());
    }
    uint32_t seed = 12345;
    for (auto _ : state) {
        seed = seed * 1664525u + 1013904223u;
        BenchTickable* t = tickables[(seed >> 8) % static_cast<uint32_t>(n)].get();
        manager.RemoveTickable(t);
        manager.AddTickable(t);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_TickChurn)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
