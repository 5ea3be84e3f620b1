#pragma once
// Behaviour attached to a game object. The engine calls the lifecycle hooks:
//   Awake once when the object is first active; OnEnable / OnDisable whenever the component becomes
//   active-and-enabled or stops being so; Start once before its first Update; Update, FixedUpdate and
//   LateUpdate every frame / fixed step / after the frame while active-and-enabled; OnDestroy once when the
//   component or its object is destroyed; and the application notices (pause, focus, quit).
// Components run their hooks in ExecutionOrder() order (lower first), then in order of creation.
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace rh {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // Defined with GameObject (GameObject.h), which holds it.
    inline Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return enabledNow_; }
    bool CompareTag(std::string_view tag) const;

    // Lower runs first. Scene-wide managers that must run before ordinary components return negative values.
    virtual int ExecutionOrder() const { return 0; }
    // Memory beyond the component and its object's pose that its per-frame hooks read first (a body it moves),
    // which the update lists ask for a few calls ahead; null for none. Asked once, when it is listed.
    virtual const void* UpdatePrefetchHint() const { return nullptr; }

    template <class T>
    T* GetComponent() const;

    // Starts a timed sequence owned by this component; it stops when the component is destroyed or its
    // object is deactivated, like every sequence of its owner.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // The class name, for logs.
    std::string TypeName() const;

    // Called for every component as it is destroyed, after its OnDestroy (layers above the engine use this
    // to drop what they hold for it, such as event listeners).
    static void AddDestroyedHook(void (*hook)(Component*));
    static void RunDestroyedHooks(Component* c);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults do nothing, and the frame loop stops calling a component for a phase once its hook turns out
    // to be the default: an override must not call these base versions (there is nothing in them to call).
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    // Stops its sequences, skipping the scheduler when it never started one (deactivation, destruction).
    void StopOwnCoroutines();

    // The object and the flags share the header's cache line with the vtable; the rest follows.
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNow_ = false;
    bool destroyed_ = false;
    // Frame phases (Engine::Phase bits) whose hook is the empty default.
    uint8_t idlePhases_ = 0;
    // In the engine's phase lists, under this execution order.
    bool listed_ = false;
    // Set once it has started a timed sequence; until then there is nothing of its own to stop.
    bool startedCoroutine_ = false;
    uint64_t sequence_ = 0;
    int listedOrder_ = 0;
};

}  // namespace rh
