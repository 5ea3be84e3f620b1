/*
 * Links a pooled object back to its pool through a weak handle, so a return either reaches a
 * living pool or destroys the object. Locking the handle keeps the pool alive while FastDestroy
 * runs.
 */
#include "framework/pool/SelfDespawnBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rh {

void SelfDespawnBehaviour::SetPool(FastPool* p) {
    pool = p ? p->weak_from_this() : FastPool::Handle{};
}

void SelfDespawnBehaviour::SelfDespawn() { ReturnToPool(pool, gameObject()); }

void ReturnToPool(const FastPool::Handle& pool, GameObject* go) {
    if (!go) return;
    if (auto p = pool.lock()) {
        p->FastDestroy(go);
        return;
    }
    Log::Warning(go->name() + " has no pool to return to (never pooled, or its pool manager is gone); destroying it");
    Destroy(go);
}

}  // namespace rh
