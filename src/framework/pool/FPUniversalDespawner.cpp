/*
 * Sends its object back to a pool after a delay, or once its sound or particles are over. Start
 * looks up what to watch, and both Start and OnFastInstantiate begin the timers; OnFastDestroy
 * stops them and clears the particles. Without a manager or a matching pool the object is
 * destroyed instead.
 */
#include "framework/pool/FPUniversalDespawner.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/pool/FastPoolManager.h"

namespace rh {

void FPUniversalDespawner::Start() {
    if (despawnOnAudioSourceStop) audioSource_ = gameObject()->GetComponentInChildren<AudioSource>(true);
    if (despawnOnParticlesDead) particleSystem_ = gameObject()->GetComponentInChildren<ParticleEffect>(true);
    StartSequences();
}

void FPUniversalDespawner::OnFastInstantiate() {
    if (resetParticleSystem) {
        // Empty until Start has looked it up, so a take before that skips the replay.
        if (ParticleEffect* ps = particleSystem_.Get()) ps->Play(true);
    }
    StartSequences();
}

void FPUniversalDespawner::OnFastDestroy() {
    StopSequences();
    if (ParticleEffect* ps = particleSystem_.Get()) ps->Clear(true);
}

void FPUniversalDespawner::StartSequences() {
    if (!isActiveAndEnabled()) return;
    // A copy that is taken before its first frame hears both the take and its Start; one timer is enough.
    if (despawnDelayed && !Coroutines::IsRunning(delayRoutine_)) delayRoutine_ = StartCoroutine(DespawnAfterDelay());
    if (needCheck && !Coroutines::IsRunning(checkRoutine_)) checkRoutine_ = StartCoroutine(CheckEverySecond());
}

void FPUniversalDespawner::StopSequences() {
    StopCoroutine(delayRoutine_);
    StopCoroutine(checkRoutine_);
    // Emptied so that the next StartSequences finds no running routine and starts new ones.
    delayRoutine_ = {};
    checkRoutine_ = {};
}

Coroutine FPUniversalDespawner::DespawnAfterDelay() {
    co_await WaitForSeconds{delay};
    Despawn();
}

Coroutine FPUniversalDespawner::CheckEverySecond() {
    while (true) {
        // Waiting first gives sound and particles a second before they are judged. An end at 2.3
        // seconds is noticed at about 3.
        co_await WaitForSeconds{1.0f};
        // A missing component never counts as over, and either one being over is enough.
        const bool soundOver = audioSource_ && !audioSource_->isPlaying();
        const bool particlesOver = particleSystem_ && !particleSystem_->IsAlive(true);
        if (soundOver || particlesOver) {
            Despawn();
            co_return;
        }
    }
}

void FPUniversalDespawner::Despawn() {
    // Stops both timers first, so that the other cannot fire later: with a delay of 5 and a sound
    // over at 3, the delay is dropped.
    StopSequences();
    GameObject* go = gameObject();
    if (!FastPoolManager::Instance()) {
        Log::Error("FastPoolManager is missing or disabled, so automatic despawn will not work for " + go->name() +
                   "; destroying it");
        Destroy(go);
        return;
    }
    FastPool* pool = FastPoolManager::FindPool(targetPoolID);
    if (!pool) {
        Log::Warning(go->name() + " has no pool with the ID " + std::to_string(targetPoolID) +
                     " to return to; destroying it");
        Destroy(go);
        return;
    }
    pool->FastDestroy(go);
}

}  // namespace rh
