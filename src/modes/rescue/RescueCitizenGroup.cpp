/*
 * Fills one group with zombies and citizens, watches its zombies die and plays out either ending.
 * SetInfo resets the state and starts a coroutine that spawns everything at the end of the frame.
 * CheckRemoveDeadZombie empties the zombie list, and once it is empty the barriers sink and
 * citizens pass from citizens to runners_ as they set off. SetZombieAttack is the other ending,
 * for a lost level. Despawn closes both and leaves the object ready for another SetInfo.
 */
#include "modes/rescue/RescueCitizenGroup.h"

#include <algorithm>
#include <string>

#include "battle/Agent.h"
#include "battle/GameController.h"
#include "battle/Soldier.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/Vfx.h"
#include "modes/bosshunt/Human.h"
#include "modes/rescue/RescueCitizenRules.h"
#include "shell/EnemyData.h"
#include "shell/GameManager.h"
#include "shell/ZombieData.h"

namespace rh {

void RescueCitizenGroup::BuildDefaultLayout() {
    citizenSpawnPoint.clear();
    barriers.clear();
    Scene* scene = gameObject()->scene();
    if (!scene) return;
    for (int i = 0; i < 5; ++i) {
        GameObject* point = scene->CreateGameObject("CitizenPoint" + std::to_string(i), &transform());
        // Points run from x -2 to 2, one unit apart, and alternate between two rows: point 0 is at
        // z 0.6, point 1 at z -0.6.
        point->transform().SetLocalPosition(Vector3{-2.0f + static_cast<float>(i), 0.0f, (i % 2) ? -0.6f : 0.6f});
        citizenSpawnPoint.emplace_back(point);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* barrier = scene->CreateGameObject("Barrier" + std::to_string(i), &transform());
        // Three barriers at x -2, 0 and 2, in front of both rows.
        barrier->transform().SetLocalPosition(Vector3{-2.0f + 2.0f * static_cast<float>(i), 0.0f, 1.5f});
        barriers.emplace_back(barrier);
    }
}

void RescueCitizenGroup::SetInfo(int citizenPerGroup, const WeightedRandomizer<EnemyType>* randomizer,
                                 int zombiePerGroup, const BigInteger& hpMultiplier, const SplineSample& railPoint,
                                 const RescueStopTrigger& trigger) {
    stopTrigger_ = trigger;
    enemyRandomizer = randomizer;
    positionOnRail = railPoint;
    // A reused group still carries true from its last level. Left so, the next clearing would not
    // look new and the citizens would never run.
    isAllZombieDead = false;
    for (const Ref<GameObject>& barrier : barriers) {
        if (!barrier) continue;
        // The last level may have left the barriers sunk at -1, so they are raised to the ground
        // again.
        Vector3 p = barrier->transform().localPosition();
        p.y = 0.0f;
        barrier->transform().SetLocalPosition(p);
    }
    if (spawnSequence_) StopCoroutine(spawnSequence_);
    spawnSequence_ = StartCoroutine(CoSpawnAfterFrame(citizenPerGroup, zombiePerGroup, hpMultiplier));
}

// The multiplier is taken by value because the coroutine goes on after its caller has returned,
// when a reference to the caller's local would dangle.
Coroutine RescueCitizenGroup::CoSpawnAfterFrame(int citizenPerGroup, int zombiePerGroup, BigInteger hpMultiplier) {
    co_await WaitForEndOfFrame{};
    SpawnZombies(zombiePerGroup, hpMultiplier);
    SpawnCitizens(citizenPerGroup);
}

void RescueCitizenGroup::SpawnZombies(int zombiePerGroup, const BigInteger& hpMultiplier) {
    GameController* battle = GameController::ExistingInstance();
    const ZombieData* zombieData = battle ? battle->zombieData : nullptr;
    const EnemyData* enemies = GameManager::Data<EnemyData>();
    if (!zombieData || !enemies || !enemyRandomizer) {
        Log::Error("RescueCitizenGroup: no zombie tables or enemy weights; the group has no zombies");
        return;
    }
    const Vector3 origin = transform().position();
    for (int k = 0; k < zombiePerGroup; ++k) {
        const Vector3 v = rescue_rules::FanDirection(origin, positionOnRail.position, k, zombiePerGroup);
        // The direction has length 1, so this is the distance in units, 7 to 11 by default.
        const float distance = Random::Range(zombieSpawnDistanceRange.x, zombieSpawnDistanceRange.y);
        const EnemyType type = enemyRandomizer->GetRandom();
        const std::string* templateName = zombieData->GetNormalZombiePrefab(type);
        const RawEnemy* row = enemies->GetEnemyData(type);
        const Prefab* prefab = templateName ? Resources::Load(*templateName) : nullptr;
        Soldier* zombie =
            prefab ? FastPoolExtension::Spawn<Soldier>(prefab, origin + v * distance, nullptr, ZOMBIE_PRELOAD)
                   : nullptr;
        if (!zombie || !row) {
            Log::Errorf("RescueCitizenGroup: no zombie template or enemy row for type {}", static_cast<int>(type));
            continue;
        }
        // The direction points away from the group, so its reverse makes the zombie face the
        // citizens. It is zero when the group stands on its rail point, and then the spawned
        // facing is kept.
        if (v.SqrMagnitude() > 0.0f) zombie->transform().SetForward(v * -1.0f);
        zombie->SetBoss(false);
        AgentInfo info(*row);
        info.gold.Value = BigInteger(0);
        // Multiplied before dividing, so that whole-number division does not cut a multiplier of
        // 120 down to 1: 250 hit points become 300.
        info.Hp.Value = info.Hp.Value * hpMultiplier / BigInteger(100);
        zombie->SetInfo(TeamType::Enemy, info);
        // The zombie's goal is the group's centre, set before its state machine starts.
        zombie->destination = origin;
        zombie->StartFsm();
        zombies.emplace_back(zombie);
    }
}

void RescueCitizenGroup::SpawnCitizens(int citizenPerGroup) {
    if (!humanPrefab || citizenSpawnPoint.empty()) {
        Log::Error("RescueCitizenGroup: no citizen template or spawn point; the group has no citizens");
        return;
    }
    for (int k = 0; k < citizenPerGroup; ++k) {
        // More citizens than points wrap round: with 5 points, the sixth and seventh citizens
        // share points 0 and 1.
        const Ref<GameObject>& point = citizenSpawnPoint[static_cast<size_t>(k) % citizenSpawnPoint.size()];
        const Vector3 at = point ? point->transform().position() : transform().position();
        Human* human = FastPoolExtension::Spawn<Human>(humanPrefab, at, nullptr, HUMAN_PRELOAD);
        if (!human) continue;
        // Pooled citizens may come from an earlier level, so their state is reset before they are
        // set up.
        human->ResetInfo();
        human->train = train;
        human->SetShoot(true);
        citizens.emplace_back(human);
    }
}

// Gets deaths from the whole battle, so the agent is often not from this group; the list then
// stays as it was. An agent that is no Soldier just gets the present state back.
bool RescueCitizenGroup::CheckRemoveDeadZombie(Agent* deadAgent) {
    auto* soldier = dynamic_cast<Soldier*>(deadAgent);
    if (!soldier) return isAllZombieDead;
    auto it =
        std::find_if(zombies.begin(), zombies.end(), [soldier](const Ref<Soldier>& z) { return z.Get() == soldier; });
    if (it != zombies.end()) zombies.erase(it);
    const bool wasClear = isAllZombieDead;
    isAllZombieDead = zombies.empty();
    // Runs on the change to clear only, as later deaths elsewhere call this again and must not
    // restart the run.
    if (isAllZombieDead && !wasClear) {
        if (runSequence_) StopCoroutine(runSequence_);
        runSequence_ = StartCoroutine(CoCitizensRun());
    }
    return isAllZombieDead;
}

// Lowers the barriers in a straight line over 0.3 seconds. It starts from their present heights,
// so a restart halfway goes on without a jump; from 0, half the time gives -0.5.
Coroutine RescueCitizenGroup::CoSinkBarriers() {
    std::vector<float> startY;
    for (const Ref<GameObject>& barrier : barriers)
        startY.push_back(barrier ? barrier->transform().localPosition().y : 0);
    float elapsed = 0.0f;
    while (elapsed < BARRIER_SINK_SECONDS) {
        co_await NextFrame{};
        // Capped at the full time, so the last step lands exactly on the sink depth.
        elapsed = std::min(BARRIER_SINK_SECONDS, elapsed + Time::deltaTime());
        const float t = elapsed / BARRIER_SINK_SECONDS;
        for (size_t i = 0; i < barriers.size(); ++i) {
            if (GameObject* barrier = barriers[i].Get()) {
                Vector3 p = barrier->transform().localPosition();
                p.y = startY[i] + (BARRIER_SINK_DEPTH - startY[i]) * t;
                barrier->transform().SetLocalPosition(p);
            }
        }
    }
}

Coroutine RescueCitizenGroup::CoCitizensRun() {
    if (sinkSequence_) StopCoroutine(sinkSequence_);
    sinkSequence_ = StartCoroutine(CoSinkBarriers());
    // A copy, because the loop waits between citizens and should not depend on the member list
    // staying unchanged meanwhile.
    std::vector<Ref<Human>> running = citizens;
    for (size_t i = 0; i < running.size(); ++i) {
        // The first citizen leaves at once and the others 0.2 seconds apart, so five are off after
        // 0.8 seconds.
        if (i > 0) co_await WaitForSeconds{CITIZEN_RUN_INTERVAL};
        if (Human* human = running[i].Get()) {
            human->RunToTrain(Random::Range(0, 2) == 0);
            // Kept until they reach the train, so that a reset can still return them.
            runners_.push_back(running[i]);
        }
    }
    citizens.clear();
}

void RescueCitizenGroup::ForgetCitizen(Human* citizen) {
    std::erase_if(runners_, [citizen](const Ref<Human>& h) { return h.Get() == citizen; });
}

void RescueCitizenGroup::SetZombieAttack() {
    // The explosions are placed before the sinking starts, while the barriers still stand at full
    // height.
    if (barrierExplosionVfx) {
        for (const Ref<GameObject>& barrier : barriers) {
            if (barrier)
                FastPoolExtension::Spawn<Vfx>(barrierExplosionVfx, barrier->transform().position(), nullptr, 3);
        }
    }
    if (sinkSequence_) StopCoroutine(sinkSequence_);
    sinkSequence_ = StartCoroutine(CoSinkBarriers());
    // The dead stay in the list, so that Despawn can return them.
    for (const Ref<Human>& citizen : citizens) {
        if (Human* h = citizen.Get()) h->SetDie();
    }
}

void RescueCitizenGroup::StopSequences() {
    for (CoroutineHandle* h : {&spawnSequence_, &runSequence_, &sinkSequence_}) {
        if (*h) StopCoroutine(*h);
        *h = {};
    }
}

void RescueCitizenGroup::Despawn() {
    // Has to come first: a sequence still waiting could otherwise spawn or send off citizens after
    // the lists are emptied.
    StopSequences();
    auto returnHuman = [](const Ref<Human>& ref) {
        Human* h = ref.Get();
        // During the run a citizen can be in both lists. The active check passes over one that has
        // already been put away.
        if (h && h->gameObject()->activeSelf()) h->Despawn();
    };
    for (const Ref<Human>& citizen : citizens)
        returnHuman(citizen);
    for (const Ref<Human>& runner : runners_)
        returnHuman(runner);
    for (const Ref<Soldier>& zombie : zombies) {
        Soldier* z = zombie.Get();
        if (z && z->gameObject()->activeSelf()) z->SelfDespawn();
    }
    citizens.clear();
    runners_.clear();
    zombies.clear();
    // A default trigger does not listen, so a group put away cannot stop the train.
    stopTrigger_ = {};
    enemyRandomizer = nullptr;
    gameObject()->SetActive(false);
}

}  // namespace rh
