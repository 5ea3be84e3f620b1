/*
 * Keeps a stack of inactive copies: a take pops the newest live one or builds another, and a
 * return pushes the copy back or destroys it when the pool is full. PushCopy and PopCopy keep the
 * stack, the id set and the counter in step. Init fills the stack by building copies and returning
 * them through FastDestroy, so preloaded copies obey the same capacity and notification rules. A
 * take places the copy, activates it, then notifies; a return notifies first and then deactivates.
 */
#include "framework/pool/FastPool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rh {

FastPool::FastPool(const Prefab* prefab, Transform* rootTransform, bool warmOnLoad, int preloadCount, int capacity)
    : sourcePrefab(prefab), Capacity(capacity), PreloadCount(preloadCount), WarmOnLoad(warmOnLoad) {
    Init(rootTransform);
}

FastPool::FastPool(int id, const Prefab* prefab, Transform* rootTransform, bool warmOnLoad, int preloadCount,
                   int capacity)
    : sourcePrefab(prefab),
      Capacity(capacity),
      PreloadCount(preloadCount),
      WarmOnLoad(warmOnLoad),
      useCustomID(true),
      customID(id) {
    Init(rootTransform);
}

std::string FastPool::TemplateName() const {
    return sourcePrefab ? sourcePrefab->name() : std::string();
}

bool FastPool::Init(Transform* rootTransform) {
    if (!sourcePrefab) {
        Log::Error("Creating pool with null prefab!");
        isValid_ = false;
        return false;
    }
    cached_internal = 0;
    cache.clear();
    cachedIds_.Clear();
    if (PreloadCount > 0) cache.reserve(static_cast<size_t>(PreloadCount));
    parentTransform = rootTransform ? rootTransform->gameObject() : nullptr;
    id_ = useCustomID ? customID : sourcePrefab->GetInstanceID();
    if (WarmOnLoad) {
        // Born inactive, so it never wakes; copies made while it is the template are born inactive too.
        GameObject* source = sourcePrefab->Instantiate({}, {}, rootTransform, false);
        source->SetName(sourcePrefab->name() + "_SceneSource");
        sceneSource_ = source;
    }
    // With PreloadCount 5 and Capacity 3, the first three copies are kept and the other two
    // destroyed.
    for (int i = 0; i < PreloadCount; ++i)
        FastDestroy(MakeClone({}, {}, nullptr));
    isValid_ = true;
    return true;
}

GameObject* FastPool::MakeClone(Vector3 position, Quaternion rotation, Transform* parent) {
    if (!sourcePrefab) {
        Log::Error("Creating pool with null prefab!");
        return nullptr;
    }
    return sourcePrefab->Instantiate(position, rotation, parent, !WarmOnLoad);
}

bool FastPool::PopCopy(Entry& out) {
    if (cache.empty()) return false;
    out = std::move(cache.back());
    cache.pop_back();
    // Uses the id stored with the entry, because the object may be gone by now and its id must
    // still leave the set.
    cachedIds_.Erase(out.id);
    --cached_internal;
    return true;
}

void FastPool::PushCopy(GameObject* obj) {
    cache.push_back({Ref<GameObject>(obj), obj->GetInstanceID()});
    cachedIds_.Insert(obj->GetInstanceID());
    ++cached_internal;
}

GameObject* FastPool::FastInstantiate(Vector3 position, Quaternion rotation, Transform* parent) {
    Entry entry;
    // Entries whose object was destroyed elsewhere are dropped until a live copy turns up: with A
    // below a destroyed B, B is discarded and A returned.
    while (PopCopy(entry)) {
        GameObject* go = entry.object.Get();
        if (!go || go->IsDestroyRequested()) {
            Log::Warning("The pool with the " + TemplateName() +
                         " prefab contains null entry. Don't destroy cached items manually!");
            continue;
        }
        Transform& t = go->transform();
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        // `false` keeps the local values set above. Without a parent the copy stays where it was,
        // for example under the pool's root with ParentOnCache.
        if (parent) t.SetParent(parent, false);
        go->SetActive(true);
        Notify(go, true);
        return go;
    }
    // A new copy is not notified: its components wake fresh.
    GameObject* go = MakeClone(position, rotation, parent);
    if (go && WarmOnLoad) go->SetActive(true);
    return go;
}

void FastPool::FastDestroy(GameObject* obj) {
    if (!obj) {
        Log::Warning("Attempt to destroy a null object");
        return;
    }
    // A second return would put the same object on the stack twice and later hand it to two users.
    if (IsCached(obj)) {
        Log::Error(obj->name() + " object is already in pool");
        return;
    }
    if (Capacity > 0 && static_cast<int>(cache.size()) >= Capacity) {
        Destroy(obj);
        return;
    }
    // Pushed before the notice, so a handler that returns the object again from OnFastDestroy
    // meets the IsCached check instead of adding a second entry.
    PushCopy(obj);
    if (ParentOnCache) {
        if (GameObject* root = parentTransform.Get()) obj->transform().SetParent(&root->transform(), false);
    }
    Notify(obj, false);
    obj->SetActive(false);
}

void FastPool::Notify(GameObject* go, bool taken) {
    if (NotificationType == PoolItemNotificationType::None) return;
    std::vector<IFastPoolItem*> items;
    // Taken out of the member while handlers run: one that spawns or returns through this pool
    // re-enters Notify, which would otherwise clear the list being walked.
    items.swap(notifyScratch_);
    items.clear();
    switch (NotificationType) {
        case PoolItemNotificationType::None:
            break;
        case PoolItemNotificationType::Interface:
        case PoolItemNotificationType::SendMessage:
            go->GetComponents<IFastPoolItem>(items);
            break;
        case PoolItemNotificationType::BroadcastMessage:
            go->GetComponentsInChildren<IFastPoolItem>(items);
            break;
    }
    for (IFastPoolItem* item : items) {
        if (taken) {
            item->OnFastInstantiate();
        } else {
            item->OnFastDestroy();
        }
    }
    items.clear();
    if (items.capacity() > notifyScratch_.capacity()) items.swap(notifyScratch_);
}

void FastPool::ClearCache() {
    Entry entry;
    while (PopCopy(entry)) {
        if (GameObject* go = entry.object.Get()) Destroy(go);
    }
    cached_internal = 0;
}

Coroutine FastPool::CoClearCache() {
    // Keeps the pool alive to the end, even when it is unregistered meanwhile.
    auto self = weak_from_this().lock();
    Entry entry;
    while (!cache.empty()) {
        co_await WaitForEndOfFrame{};
        // Takes during the wait may have emptied the cache, so the pop can fail.
        if (PopCopy(entry)) {
            if (GameObject* go = entry.object.Get()) Destroy(go);
        }
    }
    cached_internal = 0;
}

}  // namespace rh
