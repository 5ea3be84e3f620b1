// One frame of a battle at scale: the world step with its trigger contacts, the zombies' barrier rays, the
// zombies (state machine, walker, animator), the projectiles (movement, contacts, hits) and the churn of a
// real fight: shots ending and fired again, zombies dying and spawned again. BM_BattleFrame/<zombies> runs as
// many zombies as projectiles in flight, spread over a barrier as long as the crowd needs, so that the
// density (and so the work per agent) is the same at every size; per_agent must stay flat.
#include <benchmark/benchmark.h>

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

constexpr float FRAME = 1.0f / 50.0f;
// Width of barrier per zombie: about 3 zombies per unit of barrier over a 6-unit deep spawn band.
constexpr float WIDTH_PER_ZOMBIE = 0.3f;
constexpr float BAND_NEAR = 8.0f;
constexpr float BAND_FAR = 14.0f;
constexpr float GUN_LINE_Z = -3.0f;
constexpr int ZOMBIES_PER_GUN = 10;
constexpr int ZOMBIE_HP = 10;  // hits to kill

class BenchContext : public IBattleContext {
public:
    GameState BattleState() const override { return GameState::Battle; }
    GameMode CurrentGameMode() const override { return GameMode::Normal; }
    Vector3 TrainPosition() const override { return {}; }
    void ImpactBarrier() override {}
    bool GetCameraForward(Vector3&) const override { return false; }
};

class BenchGun : public Component, public IDamageDealer {
public:
    Vector3 AttackPoint() override { return transform().position(); }
    const std::string& TargetTag() const override { return tag; }
    int TargetLayerMask() const override { return 1 << battle_templates::ENEMY_LAYER; }
    rh::Transform& Transform() override { return transform(); }

private:
    std::string tag = "Enemy";
};

// The battle: a straight barrier along x at z = 0, zombies spawned beyond it walking towards the guns behind
// it, guns that keep `zombies` bullets in flight at the zombies in front of them, and a spawner that replaces
// every zombie killed.
class BattleBench {
public:
    explicit BattleBench(int zombies) : count(zombies), width(zombies * WIDTH_PER_ZOMBIE) {
        Log::SetConsoleLevel(LogLevel::Warning);
        Time::Reset();
        Random::InitState(7);
        engine = std::make_unique<Engine>();
        Physics::ResetSettings();
        GameObject::Create("TickManager")->AddComponent<TickManager>();
        GameObject::Create("Pools")->AddComponent<FastPoolManager>();
        BattleContext::Set(&context);
        tables = LoadBattleTables(RAVELHORN_DEFAULT_CONTENT_DIR);
        RegisterBattleTemplates(tables.themeZombieData);
        zombieTemplate = Resources::Load("Zombie_City_Normal1");
        bullet = Resources::Load(battle_templates::BULLET);
        row = tables.enemyData->GetEnemyData(EnemyType::ZombieNormal1);

        for (float x = 0.0f; x < width; x += 8.0f) {
            GameObject* segment = GameObject::Create("Barrier");
            segment->SetLayer(battle_templates::BARRIER_LAYER);
            segment->transform().SetPosition({x + 4.0f, 0.35f, 0.0f});
            segment->AddComponent<BoxCollider>()->size = {8.0f, 1.7f, 0.3f};
        }
        for (int g = 0; g * ZOMBIES_PER_GUN < count; ++g) {
            GameObject* go = GameObject::Create("Gun");
            go->transform().SetPosition(
                {(g * ZOMBIES_PER_GUN + ZOMBIES_PER_GUN * 0.5f) * WIDTH_PER_ZOMBIE, 1.0f, GUN_LINE_Z});
            guns.push_back(go->AddComponent<BenchGun>());
        }
        zombiesByLane.resize(static_cast<size_t>(count), nullptr);
        for (int i = 0; i < count; ++i)
            Spawn(i);
        EventManager::Instance().AddListener<AgentDeadEvent>(this, [this](AgentDeadEvent& e) {
            const int lane = LaneOf(e.deadAgent);
            if (lane >= 0) deadLanes.push_back(lane);
        });
        // Into the steady fight: the crowd at the barrier, shots in flight, kills and spawns going on.
        for (int i = 0; i < 150; ++i)
            Frame();
    }

    ~BattleBench() {
        EventManager::Instance().RemoveAllListeners(this);
        BattleContext::Clear(&context);
        engine.reset();
        Physics::ResetSettings();
    }

    // One frame: the spawner and the guns, then the engine's frame (fixed step, world step, updates).
    void Frame() {
        for (int lane : deadLanes)
            Spawn(lane);
        deadLanes.clear();
        const auto& groups = TickManager::Current()->TickableDict();
        auto it = groups.find(TickGroupKey<Projectile3D>());
        int inFlight = it == groups.end() ? 0 : static_cast<int>(it->second.size());
        for (; inFlight < count; ++inFlight)
            Fire();
        engine->Step(FRAME);
    }

    int count;

private:
    int LaneOf(const Agent* a) const {
        auto it = lanes.find(a);
        return it == lanes.end() ? -1 : it->second;
    }

    void Spawn(int lane) {
        const float x = (lane + Random::Value()) * WIDTH_PER_ZOMBIE;
        const Vector3 at{x, 0.0f, Random::Range(BAND_NEAR, BAND_FAR)};
        auto* z = FastPoolExtension::Spawn<Soldier>(zombieTemplate, at, nullptr, 0);
        z->transform().SetForward(Vector3::back());
        z->SetBoss(false);
        AgentInfo info(*row);
        info.Hp.Value = ZOMBIE_HP;
        z->SetInfo(TeamType::Enemy, std::move(info));
        z->destination = {x, 0.0f, GUN_LINE_Z};
        z->StartFsm();
        zombiesByLane[static_cast<size_t>(lane)] = z;
        lanes[z] = lane;
    }

    void Fire() {
        BenchGun* gun = guns[static_cast<size_t>(nextGun++ % static_cast<int>(guns.size()))];
        const int gunIndex = (nextGun - 1) % static_cast<int>(guns.size());
        const int lane = std::min(count - 1, gunIndex * ZOMBIES_PER_GUN + Random::Range(0, ZOMBIES_PER_GUN));
        Soldier* target = zombiesByLane[static_cast<size_t>(lane)];
        auto* shot = FastPoolExtension::Spawn<Projectile3D>(bullet, gun->AttackPoint(), nullptr, 0);
        if (target && !target->damageable->IsDead()) {
            shot->SetInfo(ProjectileInfo(ProjectileMoveType::Straight, gun, gun->AttackPoint(), target->damageable,
                                         BigInteger(1)));
        } else {
            shot->SetInfo(ProjectileInfo(ProjectileMoveType::Straight, gun, gun->AttackPoint(),
                                         gun->AttackPoint() + Vector3(0, 0, 20), BigInteger(1)));
        }
    }

    float width;
    std::unique_ptr<Engine> engine;
    BenchContext context;
    BattleTables tables;
    const Prefab* zombieTemplate = nullptr;
    const Prefab* bullet = nullptr;
    const RawEnemy* row = nullptr;
    std::vector<BenchGun*> guns;
    std::vector<Soldier*> zombiesByLane;
    std::unordered_map<const Agent*, int> lanes;
    std::vector<int> deadLanes;
    int nextGun = 0;
};

void BM_BattleFrame(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    BattleBench battle(zombies);
    for (auto _ : state)
        battle.Frame();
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
