#pragma once
// The spawn and return calls the game uses everywhere:
//
//   Zombie* z = FastPoolExtension::Spawn<Zombie>(zombiePrefab, position, parent, 5);
//   z->SelfDespawn();                                   // back to the pool it came from
//   GameObject* fx = FastPoolExtension::Spawn(fxPrefab, position);
//   FastPoolExtension::DeSpawn(fxPrefab, fx);
//
// The pool of a template is made on demand, warm on load, preloading `preloadCount` copies.
#include <concepts>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "framework/pool/FastPoolManager.h"
#include "framework/pool/PoolItem.h"

namespace rh {

class FastPoolExtension {
public:
    // A copy at `position` (no rotation) under `parent`; its T component, told which pool it belongs to.
    // Null when there is no template, no manager, or the copy has no T.
    template <class T>
    requires std::derived_from<T, Component> && std::derived_from<T, ISelfDespawn>
    static T* Spawn(const Prefab* prefab, Vector3 position, Transform* parent = nullptr, int preloadCount = 0) {
        FastPool* pool = FastPoolManager::GetPool(prefab, preloadCount, true);
        if (!pool) return nullptr;
        GameObject* go = pool->FastInstantiate(position, Quaternion::identity(), parent);
        T* component = go ? go->GetComponent<T>() : nullptr;
        if (component) component->SetPool(pool);
        return component;
    }

    // The copy itself; return it with DeSpawn.
    static GameObject* Spawn(const Prefab* prefab, Vector3 position, Transform* parent = nullptr, int preloadCount = 0);

    // Returns a copy to the pool of its template (made on demand with 5 preloaded copies). Without a manager
    // the copy is destroyed, with a warning.
    static void DeSpawn(const Prefab* prefab, GameObject* obj);
};

}  // namespace rh
