#pragma once
// The zombie crowd the battle benchmarks fight: a headless battle world (engine, tick manager, pools, the
// battle tables and templates, a stand-in battle context), a straight barrier along x at z = 0 as long as the
// crowd needs, and `count` zombies spawned in lanes in the band beyond it, walking towards `targetZ` behind
// it, each replaced in its lane as soon as it dies, so that the density (and so the work per zombie) is the
// same at every size.
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/Agent.h"
#include "battle/AgentDamageable.h"
#include "battle/BattleContext.h"
#include "battle/BattleTemplates.h"
#include "battle/Soldier.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/FastPoolManager.h"
#include "framework/tick/TickManager.h"
#include "shell/BattleTables.h"
#include "shell/EnemyData.h"

namespace rh::bench {

constexpr float FRAME = 1.0f / 50.0f;
// Width of barrier per zombie: about 3 zombies per unit of barrier over a 6-unit deep spawn band.
constexpr float WIDTH_PER_ZOMBIE = 0.3f;
constexpr float BAND_NEAR = 8.0f;
constexpr float BAND_FAR = 14.0f;
constexpr int ZOMBIE_HP = 10;  // hits to kill

class BenchContext : public IBattleContext {
public:
    GameState BattleState() const override { return GameState::Battle; }
    GameMode CurrentGameMode() const override { return GameMode::Normal; }
    Vector3 TrainPosition() const override { return {}; }
    void ImpactBarrier() override {}
    bool GetCameraForward(Vector3&) const override { return false; }
};

class BattleCrowd {
public:
    BattleCrowd(int zombies, float targetZ, LogLevel consoleLevel)
        : count(zombies), width(zombies * WIDTH_PER_ZOMBIE), targetZ_(targetZ) {
        Log::SetConsoleLevel(consoleLevel);
        Time::Reset();
        Random::InitState(7);
        engine = std::make_unique<Engine>();
        Physics::ResetSettings();
        GameObject::Create("TickManager")->AddComponent<TickManager>();
        GameObject::Create("Pools")->AddComponent<FastPoolManager>();
        BattleContext::Set(&context_);
        tables = LoadBattleTables(RAVELHORN_DEFAULT_CONTENT_DIR);
    }

    ~BattleCrowd() {
        EventManager::Instance().RemoveAllListeners(this);
        BattleContext::Clear(&context_);
        engine.reset();
        Physics::ResetSettings();
    }

    BattleCrowd(const BattleCrowd&) = delete;
    BattleCrowd& operator=(const BattleCrowd&) = delete;

    // The templates, the barrier and the first zombies (after whatever the benchmark registers itself).
    void Populate() {
        RegisterBattleTemplates(tables.themeZombieData);
        zombieTemplate_ = Resources::Load("Zombie_City_Normal1");
        row_ = tables.enemyData->GetEnemyData(EnemyType::ZombieNormal1);
        for (float x = 0.0f; x < width; x += 8.0f) {
            GameObject* segment = GameObject::Create("Barrier");
            segment->SetLayer(battle_templates::BARRIER_LAYER);
            segment->transform().SetPosition({x + 4.0f, 0.35f, 0.0f});
            segment->AddComponent<BoxCollider>()->size = {8.0f, 1.7f, 0.3f};
        }
        zombiesByLane.resize(static_cast<size_t>(count), nullptr);
        for (int i = 0; i < count; ++i)
            Spawn(i);
        EventManager::Instance().AddListener<AgentDeadEvent>(this, [this](AgentDeadEvent& e) {
            auto it = lanes_.find(e.deadAgent);
            if (it != lanes_.end()) deadLanes_.push_back(it->second);
            ++kills;
        });
    }

    // Zombies killed since the last frame come back in their lanes.
    void RespawnDead() {
        for (int lane : deadLanes_)
            Spawn(lane);
        deadLanes_.clear();
    }

    int count;
    float width;
    long kills = 0;
    std::unique_ptr<Engine> engine;
    BattleTables tables;
    std::vector<Soldier*> zombiesByLane;

private:
    void Spawn(int lane) {
        const float x = (lane + Random::Value()) * WIDTH_PER_ZOMBIE;
        auto* z = FastPoolExtension::Spawn<Soldier>(zombieTemplate_, {x, 0.0f, Random::Range(BAND_NEAR, BAND_FAR)},
                                                    nullptr, 0);
        z->transform().SetForward(Vector3::back());
        z->SetBoss(false);
        AgentInfo info(*row_);
        info.Hp.Value = ZOMBIE_HP;
        z->SetInfo(TeamType::Enemy, std::move(info));
        z->destination = {x, 0.0f, targetZ_};
        z->StartFsm();
        zombiesByLane[static_cast<size_t>(lane)] = z;
        lanes_[z] = lane;
    }

    float targetZ_;
    BenchContext context_;
    const Prefab* zombieTemplate_ = nullptr;
    const RawEnemy* row_ = nullptr;
    std::unordered_map<const Agent*, int> lanes_;
    std::vector<int> deadLanes_;
};

}  // namespace rh::bench
