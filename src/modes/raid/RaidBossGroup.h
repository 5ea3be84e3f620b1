#pragma once
// One boss spot of the Raid beside the looping track. The spot whose turn it is spawns its boss, which walks
// the last units to the spot; the spot is clear once its own boss is dead. Spots come from a pool and go
// back to it at the end of a run, with a boss still standing returned to its own pool.
#include <functional>
#include <string>

#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/world/SplineTrack.h"
#include "framework/pool/SelfDespawnBehaviour.h"

namespace rh {

class Agent;
class BossZombie;

class RaidBossGroup : public SelfDespawnBehaviour {
public:
    static constexpr const char* TEMPLATE = "RaidBossGroup";
    static constexpr int BOSS_PRELOAD = 5;

    Ref<BossZombie> boss;
    SplineSample positionOnRail;
    int zombiePerGroup = 1;
    Vector3 zombieDestination{};
    Vector2 zombieSpawnDistanceRange{1.0f, 2.0f};
    // Where the train stops for this spot (a fraction of the track).
    double stopTriggerPercent = 0.0;

    static void RegisterTemplate();

    bool IsAllZombieDead() const { return isAllZombieDead_; }
    // The boss's hit points at spawn.
    const BigInteger& MaxBossHp() const { return maxBossHp_; }

    // Spawns the spot's bosses with the Boss1 row's hit points x hpMultiplier / 100 (no gold, no experience);
    // the last one spawned is the spot's boss. Null (logged) without templates.
    BossZombie* SpawnBoss(const BigInteger& hpMultiplier);
    // Calls `onDamage` whenever the spot's boss takes damage, until the boss dies or the spot is put away.
    void ListenBossDamage(std::function<void()> onDamage);
    // Whether the dead agent was this spot's boss; the spot is then clear and forgets it.
    bool CheckRemoveDeadZombie(Agent* deadAgent);
    // Back to the pool, with a boss still standing returned to its own.
    void Despawn();

private:
    void ReleaseBoss();

    bool isAllZombieDead_ = true;
    BigInteger maxBossHp_;
    int damageListener_ = 0;
};

}  // namespace rh
