// One frame of a battle at scale: the world step with its trigger contacts, the zombies' barrier rays, the
// zombies (state machine, walker, animator), the projectiles (movement, contacts, hits) and the churn of a
// real fight: shots ending and fired again, zombies dying and spawned again. BM_BattleFrame/<zombies> runs as
// many zombies as projectiles in flight, spread over a barrier as long as the crowd needs, so that the
// density (and so the work per agent) is the same at every size; per_agent must stay flat.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BattleCrowd.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/AgentDamageable.h"
#include "battle/BattleContext.h"
#include "battle/BattleTemplates.h"
#include "battle/IDamageDealer.h"
#include "battle/Projectile3D.h"
#include "battle/Soldier.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/FastPoolManager.h"
#include "framework/tick/TickManager.h"
#include "progression/BonusStatCalculator.h"
#include "shell/BattleTables.h"

namespace rh {
namespace {

using bench::FRAME;
using bench::WIDTH_PER_ZOMBIE;
constexpr float GUN_LINE_Z = -3.0f;
constexpr int ZOMBIES_PER_GUN = 10;

class BenchGun : public Component, public IDamageDealer {
public:
    Vector3 AttackPoint() override { return transform().position(); }
    const std::string& TargetTag() const override { return tag; }
    int TargetLayerMask() const override { return 1 << battle_templates::ENEMY_LAYER; }
    rh::Transform& Transform() override { return transform(); }

private:
    std::string tag = "Enemy";
};

// The battle: the crowd walking towards the guns behind the barrier, and guns that keep `zombies` bullets in
// flight at the zombies in front of them.
class BattleBench {
public:
    explicit BattleBench(int zombies) : crowd(zombies, GUN_LINE_Z, LogLevel::Warning), count(zombies) {
        crowd.Populate();
        bullet = Resources::Load(battle_templates::BULLET);
        for (int g = 0; g * ZOMBIES_PER_GUN < count; ++g) {
            GameObject* go = GameObject::Create("Gun");
            go->transform().SetPosition(
                {(g * ZOMBIES_PER_GUN + ZOMBIES_PER_GUN * 0.5f) * WIDTH_PER_ZOMBIE, 1.0f, GUN_LINE_Z});
            guns.push_back(go->AddComponent<BenchGun>());
        }
        // Into the steady fight: the crowd at the barrier, shots in flight, kills and spawns going on.
        for (int i = 0; i < 150; ++i)
            Frame();
    }

    // One frame: the spawner and the guns, then the engine's frame (fixed step, world step, updates).
    void Frame() {
        crowd.RespawnDead();
        int inFlight = static_cast<int>(Projectile3D::Live().size());
        for (; inFlight < count; ++inFlight)
            Fire();
        crowd.engine->Step(FRAME);
    }
    // The frames the benchmark times, apart from the warm-up, so that a profiler can collect just these
    // (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrame*').
    [[gnu::noinline]] void TimedFrame() { Frame(); }

    bench::BattleCrowd crowd;
    int count;

private:
    void Fire() {
        BenchGun* gun = guns[static_cast<size_t>(nextGun++ % static_cast<int>(guns.size()))];
        const int gunIndex = (nextGun - 1) % static_cast<int>(guns.size());
        const int lane = std::min(count - 1, gunIndex * ZOMBIES_PER_GUN + Random::Range(0, ZOMBIES_PER_GUN));
        Soldier* target = crowd.zombiesByLane[static_cast<size_t>(lane)];
        auto* shot = FastPoolExtension::Spawn<Projectile3D>(bullet, gun->AttackPoint(), nullptr, 0);
        if (target && !target->damageable->IsDead()) {
            shot->SetInfo(ProjectileInfo(ProjectileMoveType::Straight, gun, gun->AttackPoint(), target->damageable,
                                         BigInteger(1)));
        } else {
            shot->SetInfo(ProjectileInfo(ProjectileMoveType::Straight, gun, gun->AttackPoint(),
                                         gun->AttackPoint() + Vector3(0, 0, 20), BigInteger(1)));
        }
    }

    const Prefab* bullet = nullptr;
    std::vector<BenchGun*> guns;
    int nextGun = 0;
};

void BM_BattleFrame(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    BattleBench battle(zombies);
    const long long allocationsBefore = ::bench::gAllocations.load();
    for (auto _ : state)
        battle.TimedFrame();
    // Heap allocations a frame makes (pooled objects coming and going should need none).
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(::bench::gAllocations.load() - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * zombies);
    // Seconds of frame per zombie (with its projectile): flat from 100 to 10,000 means no quadratic term.
    state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * zombies,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(zombies);
}
BENCHMARK(BM_BattleFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
