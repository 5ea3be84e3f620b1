// The timed-sequence scheduler under a crowd of waiting effects: N sequences wait on game time (hit effects,
// end sequences of shots) while a few come due each frame. One iteration is one frame's two phases plus the
// sequences that end and start again; its cost must follow the due ones, not N.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

constexpr float FRAME = 1.0f / 50.0f;

Coroutine Effect(float seconds, int* ended) {
    co_await WaitForSeconds{seconds};
    ++*ended;
}

void BM_CoroutineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Time::Reset();
    Coroutines::Clear();
    int ended = 0;
    // Lifetimes spread over 0.3 to 1.3 s: about n / 50 come due each frame.
    for (int i = 0; i < n; ++i)
        Coroutines::Start(Effect(0.3f + static_cast<float>(i % 50) * FRAME, &ended));
    for (auto _ : state) {
        const int before = ended;
        Time::BeginFrame(FRAME);
        Coroutines::RunFramePhase();
        Coroutines::RunEndOfFramePhase();
        // As many effects start as ended, so that the crowd stays the same.
        for (int i = before; i < ended; ++i)
            Coroutines::Start(Effect(1.0f, &ended));
    }
    state.counters["ended_per_frame"] =
        benchmark::Counter(static_cast<double>(ended), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(n);
    Coroutines::Clear();
    Time::Reset();
}
BENCHMARK(BM_CoroutineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
