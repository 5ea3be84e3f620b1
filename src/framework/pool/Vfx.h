#pragma once
// A pooled visual effect: when taken from its pool it clears its trails and, with `selfStop`, stops emitting
// after `waitToStopTime` seconds of game time and returns itself `waitToDestroyTime` seconds later (at once
// when 0), detached from any parent and at the scale it was built with.
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/TrailEffect.h"
#include "framework/pool/SelfDespawnBehaviour.h"

namespace rh {

class Vfx : public SelfDespawnBehaviour {
public:
    std::vector<Ref<ParticleEffect>> particleSystems;
    std::vector<Ref<TrailEffect>> trailRenderers;
    bool selfStop = false;
    float waitToStopTime = 1.0f;
    float waitToDestroyTime = 0.0f;  // between stopping and returning; 0 = at once

    // Ends the running waits, stops emitting and returns (after the destroy wait, if any).
    virtual void Stop();
    // Points the effect's up axis along `upDir`.
    virtual void SetInfo(Vector3 upDir);
    // Detaches the effect (keeping its world position), restores its built scale and returns it to its pool.
    virtual void DespawnEffect();

    Vector3 rootScale() const { return rootScale_; }

protected:
    // Reset here rather than on the pool's take notice: fresh copies are not notified, but every copy is
    // enabled when it is handed out.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual Coroutine WaitToSelfStop();

private:
    Coroutine WaitToDespawn();
    void StopEmitting();
    void DespawnAfterStop();

    // Made when the effect is built, from the times authored then.
    WaitForSeconds waitToStop{1.0f};
    WaitForSeconds waitToDestroy{0.0f};
    Vector3 rootScale_{1, 1, 1};
    CoroutineHandle stopRoutine_;
    CoroutineHandle despawnRoutine_;
};

// Spawns a pooled effect with a fixed rotation.
class VfxSpawner : public Component {
public:
    const Prefab* fxPrefab = nullptr;
    Vector3 rotation{};  // Euler angles in degrees

    Vfx* SpawnVfx(Vector3 position);
    Vfx* SpawnVfx(Transform* point);
};

}  // namespace rh
