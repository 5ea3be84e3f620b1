#pragma once
// Returns its object to the pool `targetPoolID` by itself: after `delay` seconds (despawnDelayed), or, with
// `needCheck`, at the first once-a-second check that finds its sound stopped (despawnOnAudioSourceStop) or its
// particles dead (despawnOnParticlesDead). It restarts on every take, so its pool must notify
// (PoolItemNotificationType other than None).
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/world/ParticleEffect.h"
#include "framework/pool/PoolItem.h"

namespace rh {

class FPUniversalDespawner : public Component, public IFastPoolItem {
public:
    int targetPoolID = 0;
    bool despawnDelayed = false;
    float delay = 0.0f;
    bool despawnOnParticlesDead = false;
    bool resetParticleSystem = false;
    bool despawnOnAudioSourceStop = false;
    bool needCheck = false;

    void OnFastInstantiate() override;
    void OnFastDestroy() override;

protected:
    void Start() override;

private:
    void StartSequences();
    void StopSequences();
    void Despawn();
    Coroutine DespawnAfterDelay();
    Coroutine CheckEverySecond();

    Ref<AudioSource> audioSource_;
    Ref<ParticleEffect> particleSystem_;
    CoroutineHandle delayRoutine_;
    CoroutineHandle checkRoutine_;
};

}  // namespace rh
