// The Zombie Capture path search on boards of growing size: a tap searches from a back-row zombie whose way
// to the front winds round the board. The search reuses its maps and queue, so a repeated search allocates
// only the path it returns into (reused as well).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "minigames/capture/ZombieCaptureBoard.h"

namespace {

// An empty board of n x n inner tiles with a wall of zombies across every second row, open at alternate ends,
// and one zombie on the back row: its only way is a zigzag through the whole board.
rh::ZombieCaptureBoard Zigzag(int n) {
    rh::ZombieCaptureBoard board;
    board.Reset(n, n);
    for (int r = 0; r < n; ++r)
        for (int c = 1; c <= n; ++c)
            board.PlaceTile(r, c);
    for (int r = 1; r < n; r += 2) {
        const bool openRight = (r / 2) % 2 == 0;
        for (int c = 1; c <= n; ++c) {
            if ((openRight && c == n) || (!openRight && c == 1)) continue;
            board.AddZombie(r, c, 0);
        }
    }
    board.AddZombie(n - 1, 1, 0);
    return board;
}

void BM_ZombieCapturePathSearch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    rh::ZombieCaptureBoard board = Zigzag(n);
    std::vector<rh::GridPos> path;
    board.TryFindingPath(n - 1, 1, path);  // warm the reused storage
    const long long before = bench::gAllocations.load();
    for (auto _ : state) {
        const bool found = board.TryFindingPath(n - 1, 1, path);
        benchmark::DoNotOptimize(found);
    }
    state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(bench::gAllocations.load() - before),
                                                           benchmark::Counter::kAvgIterations);
    state.SetComplexityN(n * n);
}
BENCHMARK(BM_ZombieCapturePathSearch)->Arg(5)->Arg(9)->Arg(17)->Arg(33)->Complexity();

}  // namespace

BENCHMARK_MAIN();
