#pragma once
// A small battle for combat tests: the headless engine with the tick manager and the pools, the saved
// profiles (for gold and experience), the battle templates, one map from the map table with its barrier and
// ground as colliders, a stand-in for the battle controller (state, mode, train position, barrier shakes)
// and a stand-in gun that fires the real projectile templates at zombies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Agent.h"
#include "battle/AgentDamageDealer.h"
#include "battle/AgentDamageable.h"
#include "battle/BattleContext.h"
#include "battle/BattleEvents.h"
#include "battle/BattleTemplates.h"
#include "battle/BattleVisuals.h"
#include "battle/BossZombie.h"
#include "battle/IDamageDealer.h"
#include "battle/Projectile3D.h"
#include "battle/Soldier.h"
#include "battle/SoldierAction.h"
#include "engine/core/GameObject.h"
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
#include "shell/ProfileWorld.h"

namespace rh::test {

// What the combat code reads of the battle controller, the map and the camera.
class FakeBattleContext : public IBattleContext {
public:
    GameState state = GameState::Battle;
    GameMode mode = GameMode::Normal;
    Vector3 trainPosition{};
    int barrierImpacts = 0;
    bool hasCamera = false;
    Vector3 cameraForward{0.0f, -1.0f, 0.0f};

    GameState BattleState() const override { return state; }
    GameMode CurrentGameMode() const override { return mode; }
    Vector3 TrainPosition() const override { return trainPosition; }
    void ImpactBarrier() override { ++barrierImpacts; }
    bool GetCameraForward(Vector3& forward) const override {
        forward = cameraForward;
        return hasCamera;
    }
};

// A stand-in for a wagon gun: hurts the enemy layer, shoots from where it stands.
class TestGun : public Component, public IDamageDealer {
public:
    Vector3 AttackPoint() override { return transform().position(); }
    const std::string& TargetTag() const override { return tag; }
    int TargetLayerMask() const override { return 1 << battle_templates::ENEMY_LAYER; }
    rh::Transform& Transform() override { return transform(); }

    // One shot of `templateName` at `target` (or at `point` without one).
    Projectile3D* Fire(IDamageable* target, const BigInteger& damage,
                       const char* templateName = battle_templates::BULLET,
                       ProjectileMoveType move = ProjectileMoveType::Straight) {
        Projectile3D* shot =
            FastPoolExtension::Spawn<Projectile3D>(Resources::Load(templateName), AttackPoint(), nullptr, 5);
        if (shot) shot->SetInfo(ProjectileInfo(move, this, AttackPoint(), target, damage));
        return shot;
    }
    Projectile3D* FireAt(Vector3 point, const BigInteger& damage, const char* templateName = battle_templates::BULLET,
                         ProjectileMoveType move = ProjectileMoveType::Straight) {
        Projectile3D* shot =
            FastPoolExtension::Spawn<Projectile3D>(Resources::Load(templateName), AttackPoint(), nullptr, 5);
        if (shot) shot->SetInfo(ProjectileInfo(move, this, AttackPoint(), point, damage));
        return shot;
    }

private:
    std::string tag = "Enemy";
};

class BattleFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 50.0f;  // one fixed step per frame

    void SetUp() override {
        Random::InitState(20260301);
        Physics::ResetSettings();
        world.Start();
        GameObject::Create("TickManager")->AddComponent<TickManager>();
        GameObject::Create("Pools")->AddComponent<FastPoolManager>();
        BattleContext::Set(&context);
        tables = LoadBattleTables(RAVELHORN_DEFAULT_CONTENT_DIR);
        RegisterBattleTemplates(tables.themeZombieData);
        map = tables.mapData ? tables.mapData->GetMapPrefab(1) : nullptr;
        ASSERT_NE(map, nullptr);
        BuildMap(*map);
        context.trainPosition = map->track.front();
        gunObject = GameObject::Create("Gun");
        gun = gunObject->AddComponent<TestGun>();
    }

    void TearDown() override {
        BattleContext::Clear(&context);
        BonusStatCalculator::Current().bonusStatMultipliers.clear();
        Physics::ResetSettings();
    }

    // The barrier as one box per segment of its line (layer 10) and the ground under everything (layer 8).
    void BuildMap(const MapTemplate& m) {
        const size_t n = m.barrier.size();
        for (size_t i = 0; i < n; ++i) {
            const Vector3 a = m.barrier[i];
            const Vector3 b = m.barrier[(i + 1) % n];
            const Vector3 along = b - a;
            GameObject* segment = GameObject::Create("Barrier");
            segment->SetLayer(m.barrierLayer);
            // From below the ground up to the barrier's height, so that rays along the ground meet it.
            segment->transform().SetPosition((a + b) * 0.5f + Vector3::up() * ((m.barrierHeight - 0.5f) * 0.5f));
            segment->transform().SetForward(along);
            auto* box = segment->AddComponent<BoxCollider>();
            box->size = {0.3f, m.barrierHeight + 0.5f, along.Magnitude()};
        }
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(battle_templates::ENVIRONMENT_LAYER);
        ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto* box = ground->AddComponent<BoxCollider>();
        box->size = {m.groundSize.x, 1.0f, m.groundSize.y};
        battle_visuals::BuildMapView(m);
        Physics::SyncTransforms();
    }

    // The track point `index` and the unit vector to the left of the direction of travel there (outwards).
    // `along` units further along the track from that point.
    std::pair<Vector3, Vector3> TrackPointAndOutside(size_t index, float along = 0.0f) const {
        const std::vector<Vector3>& track = map->track;
        const Vector3 here = track[index % track.size()];
        const Vector3 next = track[(index + 1) % track.size()];
        Vector3 f = next - here;
        f.y = 0.0f;
        f = f.Normalized();
        return {here + f * along, Vector3(-f.z, 0.0f, f.x)};
    }

    // Spawns a zombie of `templateName` with the row of `type` in the spawn band beside the track (`along`
    // units on from track point `index`), walking back to the track (the barrier stops it), as the battle's
    // spawner does, and starts its graph.
    Soldier* SpawnZombie(const std::string& templateName, EnemyType type, size_t index, float distance = 12.0f,
                         bool isBoss = false, float along = 0.0f) {
        const Prefab* prefab = Resources::Load(templateName);
        if (!prefab) return nullptr;
        auto [trackPoint, outside] = TrackPointAndOutside(index, along);
        const Vector3 at = trackPoint + outside * distance;
        Soldier* soldier = FastPoolExtension::Spawn<Soldier>(prefab, at, nullptr, 1);
        if (!soldier) return nullptr;
        soldier->transform().SetForward(-outside);
        soldier->SetBoss(isBoss);
        soldier->SetInfo(TeamType::Enemy, AgentInfo(*tables.enemyData->GetEnemyData(type)));
        soldier->destination = trackPoint;
        soldier->StartFsm();
        return soldier;
    }

    void Frame() { world.engine->Step(FRAME); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
    // Runs frames until `done` holds or `maxSeconds` have passed; true when it held.
    template <class F>
    bool RunUntil(F&& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / FRAME); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // The distance from `p` to the barrier line on the ground plane.
    float DistanceToBarrier(Vector3 p) const {
        float best = 1e30f;
        const size_t n = map->barrier.size();
        for (size_t i = 0; i < n; ++i) {
            const Vector3 a = map->barrier[i];
            const Vector3 b = map->barrier[(i + 1) % n];
            Vector3 ab = b - a;
            ab.y = 0.0f;
            Vector3 ap = p - a;
            ap.y = 0.0f;
            const float t = Mathf::Clamp01(Vector3::Dot(ap, ab) / std::max(ab.SqrMagnitude(), 1e-6f));
            best = std::min(best, (ap - ab * t).Magnitude());
        }
        return best;
    }

    ProfileWorld world;
    FakeBattleContext context;
    BattleTables tables;
    const MapTemplate* map = nullptr;
    GameObject* gunObject = nullptr;
    TestGun* gun = nullptr;
};

}  // namespace rh::test
