#pragma once
// A besieged group of Rescue Citizen: shooting citizens behind barriers and a fan of zombies walking at them
// from the track side. When its last zombie dies the barriers sink and the citizens run to the train; on a
// lost level the zombies break the barriers and the citizens die. Reused from level to level: Despawn
// returns its citizens and zombies to their pools and puts the group away.
#include <vector>

#include "battle/EnemyType.h"
#include "engine/core/BigInteger.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/world/SplineTrack.h"
#include "framework/utils/WeightedRandomizer.h"

namespace rh {

class Agent;
class GameObject;
class Human;
class Prefab;
class Soldier;

// The stop point of a group on the track: crossed once, and only while it still listens.
struct RescueStopTrigger {
    double percent = 0.0;
    bool listening = false;
    bool fired = false;
};

class RescueCitizenGroup : public Component {
public:
    static constexpr int HUMAN_PRELOAD = 5;
    static constexpr int ZOMBIE_PRELOAD = 20;
    static constexpr float BARRIER_SINK_DEPTH = -1.0f;
    static constexpr float BARRIER_SINK_SECONDS = 0.3f;
    static constexpr float CITIZEN_RUN_INTERVAL = 0.2f;

    std::vector<Ref<GameObject>> citizenSpawnPoint;
    std::vector<Ref<GameObject>> barriers;
    const Prefab* humanPrefab = nullptr;
    Vector2 zombieSpawnDistanceRange{7.0f, 11.0f};
    // Played at each barrier the zombies break.
    const Prefab* barrierExplosionVfx = nullptr;
    // Where a citizen's run ends (the train head).
    Ref<GameObject> train;

    std::vector<Ref<Human>> citizens;
    std::vector<Ref<Soldier>> zombies;
    bool isAllZombieDead = false;
    SplineSample positionOnRail;
    const WeightedRandomizer<EnemyType>* enemyRandomizer = nullptr;

    RescueCitizenGroup() {
        citizens.reserve(5);
        zombies.reserve(20);
    }

    // Builds the spawn points and barriers of a group made in code (two rows of citizens behind a fence).
    void BuildDefaultLayout();

    void SetInfo(int citizenPerGroup, const WeightedRandomizer<EnemyType>* randomizer, int zombiePerGroup,
                 const BigInteger& hpMultiplier, const SplineSample& railPoint, const RescueStopTrigger& trigger);
    // Takes a dead zombie of this group off its list; says whether the group is clear. The first time it is,
    // the citizens run to the train.
    bool CheckRemoveDeadZombie(Agent* deadAgent);
    // The level was lost: the barriers break and the citizens die.
    void SetZombieAttack();
    void Despawn();

    RescueStopTrigger& stopTrigger() { return stopTrigger_; }
    void SetStopTrigger(const RescueStopTrigger& trigger) { stopTrigger_ = trigger; }
    // Citizens sent running who have not reached the train yet.
    const std::vector<Ref<Human>>& runningCitizens() const { return runners_; }
    // A running citizen reached the train (and went back to its pool): the group lets go of it.
    void ForgetCitizen(Human* citizen);

private:
    Coroutine CoSpawnAfterFrame(int citizenPerGroup, int zombiePerGroup, BigInteger hpMultiplier);
    void SpawnZombies(int zombiePerGroup, const BigInteger& hpMultiplier);
    void SpawnCitizens(int citizenPerGroup);
    Coroutine CoCitizensRun();
    Coroutine CoSinkBarriers();
    void StopSequences();

    RescueStopTrigger stopTrigger_;
    std::vector<Ref<Human>> runners_;
    CoroutineHandle spawnSequence_;
    CoroutineHandle runSequence_;
    CoroutineHandle sinkSequence_;
};

}  // namespace rh
