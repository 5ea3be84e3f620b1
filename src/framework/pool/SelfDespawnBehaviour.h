#pragma once
// A pooled component that remembers its pool and returns its own object to it.
#include "engine/core/Component.h"
#include "framework/pool/FastPool.h"
#include "framework/pool/PoolItem.h"

namespace rh {

// Returns `go` to `pool`; with no pool (never pooled, or the pool went with its manager) it is destroyed
// instead, with a warning. Shared by every self-returning component.
void ReturnToPool(const FastPool::Handle& pool, GameObject* go);

class SelfDespawnBehaviour : public Component, public ISelfDespawn {
public:
    void SetPool(FastPool* pool) override;
    // Returns the object to its pool. With no pool (never pooled, or the pool went with its manager) the
    // object is destroyed instead, with a warning.
    virtual void SelfDespawn();
    // The pool, or null when it is gone.
    FastPool* Pool() const { return pool.lock().get(); }

protected:
    FastPool::Handle pool;
};

}  // namespace rh
