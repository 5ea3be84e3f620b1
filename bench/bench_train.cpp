// One battle frame with the train at work: the zombie crowd of BM_BattleFrame (spawned beyond a straight
// barrier, walking to it, replaced when killed) and the longest train the tables allow running along a track
// behind the barrier, every wagon's gun (one of each kind of the wagon table, up to its top level) and the
// head's skill finding targets and firing. BM_BattleFrameWithTrain/<zombies>.
#include <benchmark/benchmark.h>

#include "BattleCrowd.h"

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

using bench::FRAME;
constexpr float TRACK_Z = -3.0f;

class TrainBench {
public:
    explicit TrainBench(int zombies) : crowd(zombies, TRACK_Z, LogLevel::Error), count(zombies), width(crowd.width) {
        auto config = std::make_shared<GameConfig>();
        config->trainSpeed = 3.0f;
        config->maxWagonCount = 8;
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->datas = {config, crowd.tables.wagonDatas.front()};
        gm->Initialize();
        crowd.Populate();
        // A closed track: along the barrier and back far behind it; the train runs the near side.
        auto* track = GameObject::Create("Track")->AddComponent<SplineTrack>();
        track->SetPoints({{0, 0, TRACK_Z}, {width, 0, TRACK_Z}, {width, 0, TRACK_Z - 30}, {0, 0, TRACK_Z - 30}}, true);
        track->SetType(SplineType::Linear);
        train = Resources::Load(battle_templates::TRAIN)->Instantiate()->GetComponent<Train>();
        const WagonData& wagons = *crowd.tables.wagonDatas.front();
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

        for (int i = 0; i < 150; ++i)
            Frame();
    }

    void Frame() {
        crowd.RespawnDead();
        crowd.engine->Step(FRAME);
    }

    bench::BattleCrowd crowd;
    int count;

private:
    float width;
    GameManager* gm = nullptr;
    TrainHeadSkillData skillData;
    Train* train = nullptr;
};

void BM_BattleFrameWithTrain(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    TrainBench battle(zombies);
    const long before = battle.crowd.kills;
    for (auto _ : state)
        battle.Frame();
    state.SetItemsProcessed(state.iterations() * zombies);
    // Zombies the train kills per frame: non-zero shows that the guns and the skill are firing.
    state.counters["kills_per_frame"] = static_cast<double>(battle.crowd.kills - before) /
                                        static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_BattleFrameWithTrain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
