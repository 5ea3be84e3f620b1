// One battle frame with the train at work: the zombie crowd of BM_BattleFrame (spawned beyond a straight
// barrier, walking to it, replaced when killed) and the longest train the tables allow running along a track
// behind the barrier, every wagon's gun (one of each kind of the wagon table, up to its top level) and the
// head's skill finding targets and firing. BM_BattleFrameWithTrain/<zombies>.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/AgentDamageable.h"
#include "battle/BattleContext.h"
#include "battle/BattleTemplates.h"
#include "battle/Soldier.h"
#include "battle/train/Gun.h"
#include "battle/train/Train.h"
#include "battle/train/TrainHead.h"
#include "battle/train/TrainHeadSkill.h"
#include "battle/train/Wagon.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "engine/world/SplineTrack.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/FastPoolManager.h"
#include "framework/tick/TickManager.h"
#include "shell/BattleTables.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {
namespace {

constexpr float FRAME = 1.0f / 50.0f;
constexpr float WIDTH_PER_ZOMBIE = 0.3f;
constexpr float BAND_NEAR = 8.0f;
constexpr float BAND_FAR = 14.0f;
constexpr float TRACK_Z = -3.0f;
constexpr int ZOMBIE_HP = 10;

class BenchContext : public IBattleContext {
public:
    GameState BattleState() const override { return GameState::Battle; }
    GameMode CurrentGameMode() const override { return GameMode::Normal; }
    Vector3 TrainPosition() const override { return {}; }
    void ImpactBarrier() override {}
    bool GetCameraForward(Vector3&) const override { return false; }
};

class TrainBench {
public:
    explicit TrainBench(int zombies) : count(zombies), width(zombies * WIDTH_PER_ZOMBIE) {
        Log::SetConsoleLevel(LogLevel::Error);
        Time::Reset();
        Random::InitState(7);
        engine = std::make_unique<Engine>();
        Physics::ResetSettings();
        GameObject::Create("TickManager")->AddComponent<TickManager>();
        GameObject::Create("Pools")->AddComponent<FastPoolManager>();
        BattleContext::Set(&context);
        tables = LoadBattleTables(RAVELHORN_DEFAULT_CONTENT_DIR);
        auto config = std::make_shared<GameConfig>();
        config->trainSpeed = 3.0f;
        config->maxWagonCount = 8;
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->datas = {config, tables.wagonDatas.front()};
        gm->Initialize();
        RegisterBattleTemplates(tables.themeZombieData);
        zombieTemplate = Resources::Load("Zombie_City_Normal1");
        row = tables.enemyData->GetEnemyData(EnemyType::ZombieNormal1);

        for (float x = 0.0f; x < width; x += 8.0f) {
            GameObject* segment = GameObject::Create("Barrier");
            segment->SetLayer(battle_templates::BARRIER_LAYER);
            segment->transform().SetPosition({x + 4.0f, 0.35f, 0.0f});
            segment->AddComponent<BoxCollider>()->size = {8.0f, 1.7f, 0.3f};
        }
        // A closed track: along the barrier and back far behind it; the train runs the near side.
        auto* track = GameObject::Create("Track")->AddComponent<SplineTrack>();
        track->SetPoints({{0, 0, TRACK_Z}, {width, 0, TRACK_Z}, {width, 0, TRACK_Z - 30}, {0, 0, TRACK_Z - 30}}, true);
        track->SetType(SplineType::Linear);
        train = Resources::Load(battle_templates::TRAIN)->Instantiate()->GetComponent<Train>();
        const WagonData& wagons = *tables.wagonDatas.front();
        const int top = wagons.GetMaxWagonLevel();
        const int n = config->maxWagonCount;
        for (int i = 0; i < n; ++i)
            train->SpawnWagon(1 + i * (top - 1) / std::max(1, n - 1));
        // The head shows its skill as the train's set-up would.
        skillData.Skill = TrainHeadSkillType::Firework;
        skillData.ProjectileCount = 3;
        skillData.BaseDamage = 1;
        skillData.AtkSpeed = 1.0f;
        skillData.AttackRange = 12.0f;
        train->CurTrainHead = train->trainHeads.front();
        train->CurTrainHead->gameObject()->SetActive(true);
        train->CurTrainHead->SetInfo(1, TrainHeadSkillInfo(&skillData, 1), false, false);
        // The near side runs along +x with the barrier and the crowd on its left (+z).
        train->SetAttackSide(true);
        train->SetPath(track);
        // Start the train where the crowd is densest: at the middle of the near side.
        train->SetPathPercent(0.5 * width / (2.0 * width + 60.0));
        train->Move();
        train->SetFire(true);

        zombiesByLane.resize(static_cast<size_t>(count), nullptr);
        for (int i = 0; i < count; ++i)
            Spawn(i);
        EventManager::Instance().AddListener<AgentDeadEvent>(this, [this](AgentDeadEvent& e) {
            auto it = lanes.find(e.deadAgent);
            if (it != lanes.end()) deadLanes.push_back(it->second);
            ++kills;
        });
        for (int i = 0; i < 150; ++i)
            Frame();
    }

    ~TrainBench() {
        EventManager::Instance().RemoveAllListeners(this);
        BattleContext::Clear(&context);
        engine.reset();
        Physics::ResetSettings();
    }

    void Frame() {
        for (int lane : deadLanes)
            Spawn(lane);
        deadLanes.clear();
        engine->Step(FRAME);
    }

    int count;
    long kills = 0;

private:
    void Spawn(int lane) {
        const float x = (lane + Random::Value()) * WIDTH_PER_ZOMBIE;
        auto* z = FastPoolExtension::Spawn<Soldier>(zombieTemplate, {x, 0.0f, Random::Range(BAND_NEAR, BAND_FAR)},
                                                    nullptr, 0);
        z->transform().SetForward(Vector3::back());
        z->SetBoss(false);
        AgentInfo info(*row);
        info.Hp.Value = ZOMBIE_HP;
        z->SetInfo(TeamType::Enemy, std::move(info));
        z->destination = {x, 0.0f, TRACK_Z};
        z->StartFsm();
        zombiesByLane[static_cast<size_t>(lane)] = z;
        lanes[z] = lane;
    }

    float width;
    std::unique_ptr<Engine> engine;
    BenchContext context;
    BattleTables tables;
    GameManager* gm = nullptr;
    TrainHeadSkillData skillData;
    Train* train = nullptr;
    const Prefab* zombieTemplate = nullptr;
    const RawEnemy* row = nullptr;
    std::vector<Soldier*> zombiesByLane;
    std::unordered_map<const Agent*, int> lanes;
    std::vector<int> deadLanes;
};

void BM_BattleFrameWithTrain(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    TrainBench battle(zombies);
    const long before = battle.kills;
    for (auto _ : state)
        battle.Frame();
    state.SetItemsProcessed(state.iterations() * zombies);
    // Zombies the train kills per frame: non-zero shows that the guns and the skill are firing.
    state.counters["kills_per_frame"] =
        static_cast<double>(battle.kills - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_BattleFrameWithTrain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
