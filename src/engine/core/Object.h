#pragma once
// Base of everything the engine owns (game objects and components), with an instance id, a name, and a
// liveness token. Other code holds non-owning `Ref<T>`s, which read as empty once the target is destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace rh {

class Object;
void Destroy(Object* object);

namespace object_detail {
// Liveness of every object in one dense table: each object owns a slot while it exists, and the slot's number
// changes when the object is destroyed. A reference keeps the slot and the number it saw, so checking it
// reads one word of this table (no separate block per object to visit, nothing to count on copies).
extern uint32_t* liveGenerations;
}  // namespace object_detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects start on a cache line, so that the fields every pass reads (the vtable, a component's object and
    // flags, an object's layer and transform) share as few lines as they can. They live in large blocks of their
    // own, and the parts of one object made one after the other lie side by side (see ObjectArena.h). `size` is
    // the freed type's.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_ ? *name_ : NoName(); }
    void SetName(std::string name);

    // Expires when the object is destroyed; tweens and timed sequences link to it.
    std::weak_ptr<void> LifeToken() const { return life_; }
    // True between Destroy() being requested and the object actually going away at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    friend class Engine;
    friend class GameObject;
    template <class>
    friend class Ref;
    friend void Destroy(Object* object);
    void MarkDestroyRequested() { destroyRequested_ = true; }
    void ReleaseLife();

private:
    static const std::string& NoName();

    // Every object in the world is walked over by some pass every frame: the name, which hardly any pass reads,
    // lives apart so that the hot fields of a component (its vtable, its object, its flags) share fewer lines.
    std::unique_ptr<std::string> name_;
    std::shared_ptr<int> life_;
    int instanceId_;
    uint32_t liveSlot_;
    uint32_t liveGeneration_;
    bool destroyRequested_ = false;
};

// A non-owning reference that reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* target) : ptr_(target) {  // NOLINT: converting on purpose
        if (target) {
            const Object* o = static_cast<const Object*>(target);
            slot_ = o->liveSlot_;
            generation_ = o->liveGeneration_;
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.Get()), slot_(other.slot_), generation_(other.generation_) {}  // NOLINT

    T* Get() const { return ptr_ && object_detail::liveGenerations[slot_] == generation_ ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }
    // For prefetch hints only (never to be read through): the memory Get() reads, live target or not.
    const void* TargetLine() const { return ptr_; }
    const void* GenerationLine() const { return ptr_ ? &object_detail::liveGenerations[slot_] : nullptr; }

private:
    template <class>
    friend class Ref;
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace rh
