#pragma once
// The scene's registry of pools, keyed by template identity (Prefab::GetInstanceID) or by a custom id.
// One manager per battle scene; the pools live as long as it does. Its static operations work on Instance().
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "framework/pool/FastPool.h"

namespace rh {

class FastPoolManager : public Component {
public:
    // The manager that woke first and still exists, or null.
    static FastPoolManager* Instance();

    // Authored pools, registered (and emptied from this list) when the manager wakes.
    std::vector<std::shared_ptr<FastPool>> predefinedPools;
    const std::map<int, std::shared_ptr<FastPool>>& Pools() const { return pools; }

    // The registered pool, or a new one (warm on load, no capacity). A pool is always made when missing,
    // whatever `createIfNotExists` says: callers rely on getting one. Null only without a manager or template.
    static FastPool* GetPool(const Prefab* prefab, int preloadCount, bool createIfNotExists);
    static FastPool* GetPool(const Prefab* prefab, bool createIfNotExists = true);  // preloads 5
    static FastPool* GetPool(int id, const Prefab* prefab, bool createIfNotExists = true);
    // The registered pool of that key, or null; makes nothing.
    static FastPool* FindPool(int id);

    // The pool registered under the template's identity, or a new one rooted at the manager.
    static FastPool* CreatePool(const Prefab* prefab, bool warmOnLoad, int preloadCount, int capacity);
    static FastPool* CreatePool(int id, const Prefab* prefab, bool warmOnLoad, int preloadCount, int capacity);
    // Makes the pool (always warm on load) when the template has none.
    static FastPool* CreatPoolIfNotExisted(const Prefab* prefab, bool warmOnLoad, int preloadCount, int capacity);
    // Clears the pool's copies and unregisters it.
    static void DestroyPool(FastPool* pool);
    // Clears every registered pool slowly, one pool after another; start it on the manager.
    Coroutine CoDestroyPoolSlowly();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static FastPoolManager* Require();
    FastPool* Register(std::shared_ptr<FastPool> pool);

    Transform* curTransform = nullptr;
    std::map<int, std::shared_ptr<FastPool>> pools;
};

}  // namespace rh
