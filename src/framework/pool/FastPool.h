#pragma once
// The inactive copies of one template, handed out and taken back instead of building and destroying objects
// during play. Pools are owned by the FastPoolManager (through shared pointers); everything else refers to a
// pool weakly (FastPool::Handle), so a pool that is gone with its manager is never touched.
//
// The template (`sourcePrefab`) must outlive its pool; templates are registered for the whole run.
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "framework/pool/InstanceIdSet.h"
#include "framework/pool/PoolItem.h"

namespace rh {

class FastPool : public std::enable_shared_from_this<FastPool> {
public:
    using Handle = std::weak_ptr<FastPool>;

    // An authored pool: set the fields, then Init (the manager does this for its predefined pools).
    FastPool() = default;
    // A pool keyed by its template's identity, initialised under `rootTransform`.
    FastPool(const Prefab* prefab, Transform* rootTransform, bool warmOnLoad, int preloadCount, int capacity);
    // A pool keyed by `id`.
    FastPool(int id, const Prefab* prefab, Transform* rootTransform, bool warmOnLoad, int preloadCount, int capacity);
    FastPool(const FastPool&) = delete;
    FastPool& operator=(const FastPool&) = delete;

    // The pool's key: `customID` with `useCustomID`, else the template's identity. Set by Init.
    int ID() const { return id_; }
    bool IsValid() const { return isValid_; }

    const Prefab* sourcePrefab = nullptr;
    int Capacity = 0;      // most copies held; 0 = no limit
    int PreloadCount = 0;  // copies made by Init
    PoolItemNotificationType NotificationType = PoolItemNotificationType::None;
    bool WarmOnLoad = true;      // keep an inactive scene copy of the template; copies are born inactive
    bool ParentOnCache = false;  // move returned copies under the pool's root
    bool useCustomID = false;
    int customID = -1;

    bool Init(Transform* rootTransform);

    // A copy at `position` and `rotation` (local values under `parent`): the last one returned, or a new one.
    GameObject* FastInstantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    template <class T>
    T* FastInstantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
        GameObject* go = FastInstantiate(position, rotation, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Takes a copy back (deactivated), or destroys it when the pool is full.
    void FastDestroy(GameObject* obj);
    // Destroys every held copy now; the scene copy of the template stays.
    void ClearCache();
    // The same, one copy per frame, each after the end of a frame.
    Coroutine CoClearCache();
    GameObject* MakeClone(Vector3 position, Quaternion rotation, Transform* parent);

    // Copies held.
    int CachedCount() const { return cached_internal; }
    bool IsCached(const GameObject* obj) const { return obj && cachedIds_.Contains(obj->GetInstanceID()); }
    // The inactive scene copy of the template (WarmOnLoad), or null.
    GameObject* SceneSource() const { return sceneSource_.Get(); }
    // The template's name, for logs.
    std::string TemplateName() const;

private:
    struct Entry {
        Ref<GameObject> object;
        int id;
    };
    void Notify(GameObject* go, bool taken);
    void PushCopy(GameObject* obj);
    bool PopCopy(Entry& out);

    int id_ = 0;
    bool isValid_ = false;
    int cached_internal = 0;
    std::vector<Entry> cache;  // a stack: the last returned on top
    // The ids of the copies held (copies come and go all the time: the set allocates only when it grows).
    InstanceIdSet cachedIds_;
    // The items Notify calls, kept between calls (a nested call makes its own).
    std::vector<IFastPoolItem*> notifyScratch_;
    Ref<GameObject> parentTransform;  // the object of the pool's root node
    Ref<GameObject> sceneSource_;
};

}  // namespace rh
