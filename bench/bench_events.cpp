// The event bus and the process manager on their hot paths. Every allocation of the program is counted
// (operator new is replaced below), so each benchmark reports how many allocations one iteration makes:
// raising an event and a pass over running countdowns must make none.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "framework/events/EventManager.h"
#include "framework/process/CountDownProcess.h"
#include "framework/process/ProcessManager.h"

namespace rh {
namespace {

struct GoldChangedBenchEvent : GameEvent {
    long long gold = 0;
};

struct GoldLabel {
    long long shown = 0;
    void OnGoldChanged(GoldChangedBenchEvent& e) { shown = e.gold; }
};

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(bench::gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_RaiseEventTo10Listeners(benchmark::State& state) {
    EventManager bus;
    std::vector<GoldLabel> labels(10);
    for (auto& label : labels)
        bus.AddListener(&label, &GoldLabel::OnGoldChanged);
    GoldChangedBenchEvent event;  // publishers reuse one event object
    const long long before = bench::gAllocations.load();
    for (auto _ : state) {
        ++event.gold;
        bus.Raise(event);
        benchmark::DoNotOptimize(labels.back().shown);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_RaiseEventTo10Listeners);

void BM_RaiseEventWithNoListeners(benchmark::State& state) {
    EventManager bus;
    GoldChangedBenchEvent event;
    const long long before = bench::gAllocations.load();
    for (auto _ : state)
        bus.Raise(event);
    ReportAllocations(state, before);
}
BENCHMARK(BM_RaiseEventWithNoListeners);

// A pass over 100 running countdowns, each with a tick subscriber; a step is due every few passes.
void BM_UpdateProcesses100Countdowns(benchmark::State& state) {
    ProcessManager manager;
    std::vector<std::unique_ptr<CountDownProcess>> countdowns;
    long long ticks = 0;
    for (int i = 0; i < 100; ++i) {
        auto cd = std::make_unique<CountDownProcess>(1 << 30, 0);
        cd->TimeUpdateCallback.Add([&ticks](int) { ++ticks; });
        manager.LaunchProcess(cd.get());
        countdowns.push_back(std::move(cd));
    }
    manager.UpdateProcesses(0.0f);
    const long long before = bench::gAllocations.load();
    for (auto _ : state) {
        manager.UpdateProcesses(0.26f);
        benchmark::DoNotOptimize(ticks);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_UpdateProcesses100Countdowns);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
