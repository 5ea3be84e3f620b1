/*
 * Maps keys to pools for the one manager held in `g_instance`, which the static calls reach
 * through Require or directly. Awake claims that place and registers the authored pools; later
 * pools are made on first request by CreatePool and stored by Register. The map's shared pointers
 * own the pools, so the raw pointers handed out are good only while their pool stays registered or
 * is otherwise held.
 */
#include "framework/pool/FastPoolManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rh {
namespace {
Ref<FastPoolManager> g_instance;
}

FastPoolManager* FastPoolManager::Instance() {
    return g_instance.Get();
}

FastPoolManager* FastPoolManager::Require() {
    FastPoolManager* m = g_instance.Get();
    if (!m) Log::Error("There is no FastPoolManager in the scene; pools cannot be used");
    return m;
}

void FastPoolManager::Awake() {
    // A second manager stops here, so its predefined pools are neither initialised nor registered.
    if (g_instance) {
        Log::Error("You cannot have more than one instance of FastPoolManager in the scene!");
        return;
    }
    g_instance = this;
    curTransform = &transform();
    pools.clear();
    for (auto& pool : predefinedPools) {
        // Init must come before ID() is read, because it sets the key. When two pools share a key,
        // the earlier one in the list wins.
        if (!pool || !pool->Init(curTransform)) continue;
        if (pools.count(pool->ID())) {
            Log::Error(
                "FastPoolManager has a several pools with the same ID. Please make sure that all your pools have "
                "unique IDs");
            continue;
        }
        pools[pool->ID()] = pool;
    }
    predefinedPools.clear();
}

void FastPoolManager::OnDestroy() {
    // A duplicate manager going away must not unregister the active one.
    if (g_instance.Get() != this) return;
    // Pooled objects hold their pool weakly; from here on their returns find no pool.
    pools.clear();
    g_instance.Reset();
}

FastPool* FastPoolManager::Register(std::shared_ptr<FastPool> pool) {
    // Read first, because the assignment below leaves `pool` empty.
    FastPool* raw = pool.get();
    pools[pool->ID()] = std::move(pool);
    return raw;
}

FastPool* FastPoolManager::FindPool(int id) {
    FastPoolManager* m = g_instance.Get();
    if (!m) return nullptr;
    auto it = m->pools.find(id);
    return it == m->pools.end() ? nullptr : it->second.get();
}

FastPool* FastPoolManager::GetPool(const Prefab* prefab, int preloadCount, bool) {
    if (!prefab) {
        Log::Error("Trying to get pool for null object");
        return nullptr;
    }
    FastPoolManager* m = Require();
    if (!m) return nullptr;
    auto it = m->pools.find(prefab->GetInstanceID());
    // `preloadCount` matters only to the call that makes the pool: after a first request with 5, a
    // request with 20 gets the same pool and adds no copies.
    if (it != m->pools.end()) return it->second.get();
    return CreatePool(prefab, true, preloadCount, 0);
}

FastPool* FastPoolManager::GetPool(const Prefab* prefab, bool createIfNotExists) {
    return GetPool(prefab, 5, createIfNotExists);
}

FastPool* FastPoolManager::GetPool(int id, const Prefab* prefab, bool) {
    FastPoolManager* m = Require();
    if (!m) return nullptr;
    // Custom ids and template identities share this map, and a hit is returned without comparing
    // its template with `prefab`.
    auto it = m->pools.find(id);
    if (it != m->pools.end()) return it->second.get();
    return CreatePool(id, prefab, true, 0, 0);
}

FastPool* FastPoolManager::CreatePool(const Prefab* prefab, bool warmOnLoad, int preloadCount, int capacity) {
    if (!prefab) {
        Log::Error("Creating pool with null object");
        return nullptr;
    }
    FastPoolManager* m = Require();
    if (!m) return nullptr;
    auto it = m->pools.find(prefab->GetInstanceID());
    if (it != m->pools.end()) return it->second.get();
    return m->Register(std::make_shared<FastPool>(prefab, m->curTransform, warmOnLoad, preloadCount, capacity));
}

FastPool* FastPoolManager::CreatePool(int id, const Prefab* prefab, bool warmOnLoad, int preloadCount, int capacity) {
    if (!prefab) {
        Log::Error("Creating pool with null object");
        return nullptr;
    }
    FastPoolManager* m = Require();
    if (!m) return nullptr;
    auto it = m->pools.find(id);
    if (it != m->pools.end()) return it->second.get();
    return m->Register(std::make_shared<FastPool>(id, prefab, m->curTransform, warmOnLoad, preloadCount, capacity));
}

FastPool* FastPoolManager::CreatPoolIfNotExisted(const Prefab* prefab, bool, int preloadCount, int capacity) {
    return CreatePool(prefab, true, preloadCount, capacity);
}

void FastPoolManager::DestroyPool(FastPool* pool) {
    if (!pool) return;
    // Cleared before the erase, which may drop the last owner and free the pool; the caller must
    // not use `pool` afterwards.
    pool->ClearCache();
    FastPoolManager* m = g_instance.Get();
    if (!m) return;
    auto it = m->pools.find(pool->ID());
    // Another pool may hold this key, so the entry goes only if it is this very pool.
    if (it != m->pools.end() && it->second.get() == pool) m->pools.erase(it);
}

Coroutine FastPoolManager::CoDestroyPoolSlowly() {
    // The shared copies keep the pools alive and the loop valid while the map changes between
    // frames. The pools stay registered.
    std::vector<std::shared_ptr<FastPool>> all;
    for (auto& [id, pool] : pools)
        all.push_back(pool);
    for (auto& pool : all)
        co_await pool->CoClearCache();
}

}  // namespace rh
