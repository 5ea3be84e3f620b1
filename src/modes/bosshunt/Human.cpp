/*
 * Drives a citizen by flags and animator triggers: callers put it into running, shooting,
 * cheering, dying or a run to the train, and each setter overwrites part of what the others set.
 * Update acts only while isRunToTrain is on, sliding the body from startPosition to the train and
 * then calling OnReachTrain. SetShoot chooses a target, and the agent-death event chooses a new
 * one when that target dies. Despawn and a rescue both drop the target before the object goes back
 * to its pool.
 */
#include "modes/bosshunt/Human.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/Agent.h"
#include "battle/AgentDamageable.h"
#include "battle/AnimatorParameters.h"
#include "battle/BattleContext.h"
#include "battle/BattleVisuals.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/world/Animator.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "shell/GameMode.h"

namespace rh {

namespace {
const Color BODY_COLOR{0.95f, 0.8f, 0.55f, 1.0f};
constexpr float BODY_SIZE = 0.8f;
}  // namespace

void Human::RegisterTemplate() {
    if (Resources::Load(TEMPLATE)) return;
    Resources::Register(TEMPLATE, [](GameObject& go) {
        auto* human = go.AddComponent<Human>();
        human->animator = go.AddComponent<Animator>();
        battle_visuals::AddBody(go, VisualShape::Circle, BODY_COLOR, {BODY_SIZE, BODY_SIZE});
        GameObject* gun = GameObject::Create("Gun", &go.transform());
        // The gun starts hidden; SetShoot shows it and SetRun hides it again.
        gun->SetActive(false);
        human->gun = gun;
        human->shadow = GameObject::Create("Shadow", &go.transform());
    });
}

void Human::OnEnable() {
    // Listening follows the enabled state, so a disabled human does not react to deaths.
    EventManager::Instance().AddListener(this, &Human::OnAgentDead);
}

void Human::OnDisable() {
    EventManager::Instance().RemoveListener(this, &Human::OnAgentDead);
}

// emojiHappy needs no reset, because the setters that can show the emoji write both flags
// together.
void Human::ResetInfo() {
    target.Reset();
    isRunToTrain = false;
    runToTrainTimer = 0.0f;
    isShooting = false;
    isDead = false;
    emojiShown = false;
}

void Human::SetRun(bool showEmoji) {
    if (gun) gun->SetActive(false);
    if (animator) {
        // The upper bound is excluded (FindTarget relies on this for its index), so the run type
        // is 0 or 1. It is set before the trigger so that the animation starts with it.
        animator->SetFloat(AnimatorParameters::RUN_TYPE, static_cast<float>(Random::Range(0, 2)));
        animator->SetTrigger(AnimatorParameters::MOVE);
    }
    isDead = false;
    if (shadow) shadow->SetActive(true);
    // A sad face while running, when it shows one.
    emojiShown = showEmoji;
    emojiHappy = false;
}

// This also ends a run to the train. The gun is shown and a target picked even when isShoot is
// false; only the flag and the animator differ.
void Human::SetShoot(bool isShoot) {
    isRunToTrain = false;
    emojiShown = false;
    isShooting = isShoot;
    if (gun) gun->SetActive(true);
    if (animator) animator->SetBool(AnimatorParameters::SHOOT, isShoot);
    target = FindTarget();
    FaceTarget();
}

IDamageable* Human::FindTarget() {
    // The buffer limits the choice to five colliders, however many enemies are in reach.
    std::array<Collider*, 5> found{};
    const int count = Physics::OverlapSphere(transform().position(), TARGET_RADIUS, found, ENEMY_LAYER_MASK);
    if (count <= 0) return nullptr;
    Collider* pick = found[static_cast<size_t>(Random::Range(0, count))];
    // The damageable must sit on the collider's own object; otherwise the result is null even
    // though something was hit.
    return pick ? pick->gameObject()->GetComponent<AgentDamageable>() : nullptr;
}

void Human::FaceTarget() {
    IDamageable* t = target.Get();
    Transform* point = t ? t->TargetPoint() : nullptr;
    if (!point) return;
    Vector3 d = point->position() - transform().position();
    // The height difference is dropped so that the body stays upright, and the length check below
    // avoids normalizing a zero vector.
    d.y = 0;
    if (d.SqrMagnitude() > 1e-6f) transform().SetForward(d.Normalized());
}

void Human::OnAgentDead(AgentDeadEvent& e) {
    if (!e.deadAgent || !target) return;
    // The cast turns the agent's damageable into the same interface pointer the target holds, so
    // the two addresses can be compared.
    if (target.Get() == static_cast<IDamageable*>(e.deadAgent->damageable)) {
        target = FindTarget();
        FaceTarget();
    }
}

void Human::SetDie() {
    isRunToTrain = false;
    emojiShown = false;
    isDead = true;
    if (shadow) shadow->SetActive(false);
    if (animator) {
        animator->SetBool(AnimatorParameters::SHOOT, false);
        animator->SetFloat(AnimatorParameters::DIE_TYPE, static_cast<float>(Random::Range(0, 3)));
        animator->SetTrigger(AnimatorParameters::DIE);
    }
}

void Human::SetWin(bool isEmoji) {
    if (animator) {
        animator->SetFloat(AnimatorParameters::WIN_TYPE, static_cast<float>(Random::Range(0, 6)));
        animator->SetTrigger(AnimatorParameters::WIN);
    }
    emojiShown = isEmoji;
    emojiHappy = isEmoji;
}

void Human::RunToTrain(bool isEmoji) {
    // The order matters: SetShoot clears isRunToTrain and shows the gun, so the flag is set after
    // it and SetRun then hides the gun. SetWin comes last because SetRun would switch its emoji
    // off.
    SetShoot(false);
    isRunToTrain = true;
    runToTrainTimer = 0.0f;
    startPosition = transform().position();
    SetRun(false);
    SetWin(isEmoji);
}

void Human::Update() {
    if (!isRunToTrain) return;
    GameObject* trainObject = train.Get();
    if (!trainObject) return;
    Transform* goal = &trainObject->transform();
    const float dt = Time::deltaTime();
    runToTrainTimer += dt;
    // The floor on the duration prevents a division by zero. With a duration of 1 and 0.25
    // elapsed, t is 0.25: from x = 0 to a train at x = 8, the human stands at 2. The goal is read
    // anew each frame, so a moving train is still met at t = 1.
    const float t = std::clamp(runToTrainTimer / std::max(runToTrainTime, 1e-3f), 0.0f, 1.0f);
    const Vector3 to = goal->position();
    transform().SetPosition(startPosition + (to - startPosition) * t);
    Vector3 d = to - transform().position();
    d.y = 0;
    if (d.SqrMagnitude() > 1e-6f) {
        const Vector3 current = transform().forward();
        const float step = rotateSpeed * dt;
        // A turn of at most `step` toward the train (a blend that settles on the goal direction).
        const Vector3 turned = (current + (d.Normalized() - current) * std::min(1.0f, step)).Normalized();
        // Blending halfway between opposite directions cancels out to no direction at all; the old
        // facing is then kept.
        if (turned.SqrMagnitude() > 1e-6f) transform().SetForward(turned);
    }
    if (t >= 1.0f) OnReachTrain();
}

void Human::OnReachTrain() {
    // In other modes the run flag stays on, so Update keeps the human at the train's position each
    // frame.
    if (BattleContext::Mode() != GameMode::RescueCitizen) return;
    target.Reset();
    isRunToTrain = false;
    citizenRescuedEvent.rescuedCitizen = this;
    SelfDespawn();
    // Listeners are told after the despawn, so they receive a human that has already been given
    // back.
    EventManager::Instance().Raise(citizenRescuedEvent);
}

void Human::Despawn() {
    target.Reset();
    isRunToTrain = false;
    SelfDespawn();
}

}  // namespace rh
