#pragma once
// A non-owning reference to an interface of an engine object (a component that implements IDamageable or
// IDamageDealer) that reads as empty once the object is destroyed, like Ref<T> does for engine types. An
// implementation that is not an engine object is held as a plain pointer.
#include "engine/core/CachedCast.h"
#include "engine/core/Object.h"

namespace rh {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}           // NOLINT
    InterfaceRef(I* target) : ptr_(target) {  // NOLINT: converting on purpose
        if (Object* object = CachedCast<Object>(target)) {
            life_ = Ref<Object>(object);
            tracked_ = true;
        }
    }

    I* Get() const { return tracked_ && life_.Get() == nullptr ? nullptr : ptr_; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const I* p) const { return Get() == p; }
    void Reset() { *this = InterfaceRef(); }

private:
    I* ptr_ = nullptr;
    // The object's liveness, read from the engine's table like any Ref (no shared block, nothing counted).
    Ref<Object> life_;
    bool tracked_ = false;
};

}  // namespace rh
