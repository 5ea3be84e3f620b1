#pragma once
// A human of the side modes: a citizen running beside the train in Boss Hunt (and besieged in Rescue
// Citizen). It runs, shoots at the nearest enemies, cheers or dies as its mode tells it, and can run to the
// train, which rescues it on contact in Rescue Citizen. Pooled: Despawn returns it.
#include <string>

#include "battle/IDamageable.h"
#include "battle/InterfaceRef.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameEvent.h"
#include "framework/pool/SelfDespawnBehaviour.h"

namespace rh {

class AgentDeadEvent;
class Animator;
class Collider;
class GameObject;
class Human;
class Transform;

class CitizenRescuedEvent : public GameEvent {
public:
    Human* rescuedCitizen = nullptr;
};

class Human : public SelfDespawnBehaviour, public EventListenerOwner {
public:
    static constexpr const char* TEMPLATE = "Human_Citizen";
    static constexpr float TARGET_RADIUS = 10.0f;
    static constexpr int ENEMY_LAYER_MASK = 128;

    Ref<Animator> animator;
    Ref<GameObject> shadow;
    Ref<GameObject> gun;
    Vector2 forceRange{2.0f, 4.0f};
    float runToTrainTime = 1.0f;
    float rotateSpeed = 5.0f;
    bool isRunToTrain = false;
    float runToTrainTimer = 0.0f;
    Vector3 startPosition;
    bool isShooting = false;
    bool isDead = false;
    // The emoji over its head: on with a sad (running) or happy (cheering) face, or off.
    bool emojiShown = false;
    bool emojiHappy = false;
    CitizenRescuedEvent citizenRescuedEvent;
    // Where a run to the train goes (the train head).
    Ref<GameObject> train;

    // Registers the template once (a small body with an animator).
    static void RegisterTemplate();

    void ResetInfo();
    void SetRun(bool showEmoji);
    void SetShoot(bool isShoot);
    void SetDie();
    void SetWin(bool isEmoji);
    void RunToTrain(bool isEmoji);
    void Despawn();
    // One of the enemies within reach, at random; none when there is none.
    IDamageable* FindTarget();
    IDamageable* Target() const { return target.Get(); }
    // The train reached it (Rescue Citizen only rescues).
    void OnReachTrain();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnAgentDead(AgentDeadEvent& e);
    void FaceTarget();

    InterfaceRef<IDamageable> target;
};

}  // namespace rh
