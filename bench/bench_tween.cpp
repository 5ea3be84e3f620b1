// Cost of running tweens each frame, and of making and ending them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

// Counts heap allocations, so that the benchmark shows whether a frame allocates.
std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace rh {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// 1000 endless tweens of mixed kinds, some on real time, some inside sequences, updated once per iteration.
void BM_Update1000Tweens(benchmark::State& state) {
    TweenManager& tm = TweenManager::Instance();
    tm.Reset();
    std::vector<float> floats(500, 0.0f);
    std::vector<Vector3> vectors(300);
    std::vector<Color> colors(100);
    std::vector<float> sequenced(100, 0.0f);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        Tween::To(&floats[i], 1.0f, 0.5f + 0.001f * i).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    }
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        Tween::To(&vectors[i], Vector3{1, 2, 3}, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1).SetUpdate(i % 2 == 0);
    }
    for (Color& c : colors)
        Tween::To(&c, Color::clear(), 0.75f).SetLoops(-1, LoopType::Yoyo);
    for (std::size_t i = 0; i < sequenced.size(); i += 2) {
        Tween::NewSequence()
            .Append(Tween::To(&sequenced[i], 1.0f, 0.4f))
            .Join(Tween::To(&sequenced[i + 1], 1.0f, 0.2f))
            .AppendInterval(0.1f)
            .AppendCallback([] {})
            .SetLoops(-1);
    }
    for (int i = 0; i < 10; ++i)
        tm.Update(FRAME, FRAME);  // every tween has started

    const long before = g_allocations.load();
    for (auto _ : state) {
        tm.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(floats.data());
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                            static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 1000);
    tm.Reset();
}
BENCHMARK(BM_Update1000Tweens);

// A burst of short tweens made and ended in one frame each: the pool's reuse.
void BM_CreateAndFinish1000Tweens(benchmark::State& state) {
    TweenManager& tm = TweenManager::Instance();
    tm.Reset();
    std::vector<float> values(1000, 0.0f);
    for (auto _ : state) {
        for (float& v : values)
            Tween::To(&v, 1.0f, 0.0f);
        tm.Update(FRAME, FRAME);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    tm.Reset();
}
BENCHMARK(BM_CreateAndFinish1000Tweens);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
