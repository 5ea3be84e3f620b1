#pragma once
// Base of everything the engine owns (game objects and components), with an instance id, a name, and a
// liveness token. Other code holds non-owning `Ref<T>`s, which read as empty once the target is destroyed.
#include <memory>
#include <string>

namespace rh {

class Object;
void Destroy(Object* object);

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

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
    void ReleaseLife() { life_.reset(); }

private:
    std::string name_;
    std::shared_ptr<int> life_;
    int instanceId_;
    bool destroyRequested_ = false;
};

// A non-owning reference that reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    // Straight from the target's token (no lock and no temporaries: references are made all the time).
    Ref(T* target) : ptr_(target) {  // NOLINT: converting on purpose
        if (target) life_ = static_cast<const Object*>(target)->life_;
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.Get()), life_(other.Token()) {}  // NOLINT

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr_ = nullptr; life_.reset(); }
    const std::weak_ptr<int>& Token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};

}  // namespace rh
