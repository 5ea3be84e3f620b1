/*
 * Spawns and returns plain objects by looking up the pool of their template on every call, since
 * such a copy carries no link to its pool. The caller must therefore pass DeSpawn the same
 * template it spawned from.
 */
#include "framework/pool/FastPoolExtension.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rh {

GameObject* FastPoolExtension::Spawn(const Prefab* prefab, Vector3 position, Transform* parent, int preloadCount) {
    FastPool* pool = FastPoolManager::GetPool(prefab, preloadCount, false);
    return pool ? pool->FastInstantiate(position, Quaternion::identity(), parent) : nullptr;
}

void FastPoolExtension::DeSpawn(const Prefab* prefab, GameObject* obj) {
    if (prefab && obj && !FastPoolManager::Instance()) {
        Log::Warning(obj->name() + " cannot return to a pool: there is no FastPoolManager; destroying it");
        Destroy(obj);
        return;
    }
    if (FastPool* pool = FastPoolManager::GetPool(prefab, false)) pool->FastDestroy(obj);
}

}  // namespace rh
