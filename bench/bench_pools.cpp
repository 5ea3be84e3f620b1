// Taking copies from a pool and returning them: the hot path of every battle (zombies, shots, effects).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "framework/pool/FastPoolManager.h"
#include "framework/pool/SelfDespawnBehaviour.h"

namespace {

class Shot : public rh::SelfDespawnBehaviour, public rh::IFastPoolItem {
public:
    void OnFastInstantiate() override { ++taken; }
    void OnFastDestroy() override { ++returned; }
    int taken = 0, returned = 0;
};

// Arg: the pool's PoolItemNotificationType (0 none, 1 its own components, 3 its children's too).
void BM_PoolGetAndReturn10000(benchmark::State& state) {
    constexpr int kCount = 10000;
    rh::Log::SetConsoleLevel(rh::LogLevel::Warning);
    rh::Time::Reset();
    auto engine = std::make_unique<rh::Engine>();
    rh::GameObject::Create("PoolManager")->AddComponent<rh::FastPoolManager>();
    auto prefab = std::make_shared<rh::Prefab>("Shot", [](rh::GameObject& go) {
        go.AddComponent<Shot>();
        rh::GameObject::Create("Body", &go.transform());
    });
    rh::FastPool* pool = rh::FastPoolManager::CreatePool(prefab.get(), true, kCount, 0);
    pool->NotificationType = static_cast<rh::PoolItemNotificationType>(state.range(0));

    std::vector<rh::GameObject*> taken;
    taken.reserve(kCount);
    // Let every copy start once, so that the loop measures takes and returns only.
    for (int i = 0; i < kCount; ++i)
        taken.push_back(pool->FastInstantiate({}, {}));
    engine->Step(1.0f / 60.0f);
    for (rh::GameObject* go : taken)
        pool->FastDestroy(go);
    taken.clear();

    const long long allocationsBefore = ::bench::gAllocations.load();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            taken.push_back(pool->FastInstantiate({float(i), 0, 0}, {}));
        for (rh::GameObject* go : taken)
            pool->FastDestroy(go);
        taken.clear();
    }
    // Heap allocations per take and return (there should be none).
    state.counters["allocs_per_item"] =
        benchmark::Counter(static_cast<double>(::bench::gAllocations.load() - allocationsBefore) / kCount,
                           benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kCount);
    if (pool->CachedCount() != kCount) state.SkipWithError("the pool lost copies");
}
BENCHMARK(BM_PoolGetAndReturn10000)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
