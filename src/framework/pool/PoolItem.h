#pragma once
// What pooled objects may implement.
namespace rh {

class FastPool;

// How a pool tells a copy that it was taken or returned.
//   Interface / SendMessage: the IFastPoolItem components of the copy's own object.
//   BroadcastMessage: the IFastPoolItem components of the copy and of its active children.
enum class PoolItemNotificationType { None = 0, Interface = 1, SendMessage = 2, BroadcastMessage = 3 };

// A component that wants to hear when its object is taken from or returned to a pool.
class IFastPoolItem {
public:
    virtual ~IFastPoolItem() = default;
    virtual void OnFastInstantiate() = 0;
    virtual void OnFastDestroy() = 0;
};

// A component that returns its own object to the pool it came from.
class ISelfDespawn {
public:
    virtual ~ISelfDespawn() = default;
    virtual void SetPool(FastPool* pool) = 0;
};

}  // namespace rh
