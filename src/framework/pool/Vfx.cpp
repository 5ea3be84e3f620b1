/*
 * Runs an effect from take to return: enabling clears the trails and may start the self-stop wait,
 * which ends emission and leads through DespawnAfterStop to DespawnEffect. Stop enters the same
 * path early.
 */
#include "framework/pool/Vfx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/pool/FastPoolExtension.h"

namespace rh {
namespace {

// The shortest rotation taking direction `from` onto direction `to`.
Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return Quaternion::identity();
    // Opposite directions have a zero cross product, so a perpendicular axis is built from right,
    // or from forward when `a` lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::forward(), a);
        return Quaternion::AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Normalising (cross, 1 + dot) yields the half-angle form: up to right gives (0, 0, -1, 1), a
    // turn of 90 degrees about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

}  // namespace

void Vfx::Awake() {
    waitToStop = WaitForSeconds{waitToStopTime};
    waitToDestroy = WaitForSeconds{waitToDestroyTime};
    rootScale_ = transform().localScale();
}

void Vfx::OnEnable() {
    // The pool moves a copy before enabling it, so old trail points would draw a streak from its
    // last place.
    for (auto& trail : trailRenderers) {
        if (trail) trail->Clear();
    }
    if (selfStop) stopRoutine_ = StartCoroutine(WaitToSelfStop());
}

void Vfx::OnDisable() {
    for (auto& ps : particleSystems) {
        if (ps) ps->Clear(true);
    }
    for (auto& trail : trailRenderers) {
        if (trail) trail->Clear();
    }
}

Coroutine Vfx::WaitToSelfStop() {
    co_await waitToStop;
    StopEmitting();
    DespawnAfterStop();
}

Coroutine Vfx::WaitToDespawn() {
    co_await waitToDestroy;
    DespawnEffect();
}

void Vfx::StopEmitting() {
    for (auto& ps : particleSystems) {
        if (ps) ps->Stop(true, ParticleStopBehavior::StopEmitting);
    }
}

void Vfx::DespawnAfterStop() {
    if (waitToDestroyTime > 0.0f) {
        despawnRoutine_ = StartCoroutine(WaitToDespawn());
    } else {
        DespawnEffect();
    }
}

void Vfx::Stop() {
    // Both waits are cancelled so that an older one cannot return the effect a second time. With a
    // destroy wait of 2, the return comes 2 seconds after this call.
    StopCoroutine(stopRoutine_);
    StopCoroutine(despawnRoutine_);
    stopRoutine_ = {};
    despawnRoutine_ = {};
    StopEmitting();
    DespawnAfterStop();
}

void Vfx::SetInfo(Vector3 upDir) {
    if (upDir.SqrMagnitude() < 1e-12f) return;
    transform().SetRotation(FromToRotation(Vector3::up(), upDir));
}

void Vfx::DespawnEffect() {
    transform().SetParent(nullptr, true);
    // A take resets position and rotation but not scale, so a scale left here would show in the
    // next use.
    transform().SetLocalScale(rootScale_);
    SelfDespawn();
}

Vfx* VfxSpawner::SpawnVfx(Vector3 position) {
    Vfx* fx = FastPoolExtension::Spawn<Vfx>(fxPrefab, position, nullptr, 5);
    if (fx) fx->transform().SetRotation(Quaternion::Euler(rotation));
    return fx;
}

Vfx* VfxSpawner::SpawnVfx(Transform* point) {
    if (!point) {
        Log::Warning("SpawnVfx was given no point to spawn at");
        return nullptr;
    }
    return SpawnVfx(point->position());
}

}  // namespace rh
