#pragma once
// A ticked component that comes from an object pool and returns its own object to it (projectiles, agents).
#include "framework/pool/FastPool.h"
#include "framework/pool/PoolItem.h"
#include "framework/pool/SelfDespawnBehaviour.h"
#include "framework/tick/TickableBehaviour.h"

namespace rh {

class SelfDespawnTickableBehaviour : public TickableBehaviour, public ISelfDespawn {
public:
    void SetPool(FastPool* p) override { pool = p ? p->weak_from_this() : FastPool::Handle{}; }
    virtual void SelfDespawn() { ReturnToPool(pool, gameObject()); }
    FastPool* Pool() const { return pool.lock().get(); }

protected:
    FastPool::Handle pool;
};

}  // namespace rh
