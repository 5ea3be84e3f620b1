// Taking copies from a pool and returning them: the hot path of every battle (zombies, shots, effects).
#include <benchmark/benchmark.h>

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

class Shot : public rh::SelfDespawnBehaviour {};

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

    std::vector<rh::GameObject*> taken;
    taken.reserve(kCount);
    // Let every copy start once, so that the loop measures takes and returns only.
    for (int i = 0; i < kCount; ++i)
        taken.push_back(pool->FastInstantiate({}, {}));
    engine->Step(1.0f / 60.0f);
    for (rh::GameObject* go : taken)
        pool->FastDestroy(go);
    taken.clear();

    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            taken.push_back(pool->FastInstantiate({float(i), 0, 0}, {}));
        for (rh::GameObject* go : taken)
            pool->FastDestroy(go);
        taken.clear();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    if (pool->CachedCount() != kCount) state.SkipWithError("the pool lost copies");
}
BENCHMARK(BM_PoolGetAndReturn10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
