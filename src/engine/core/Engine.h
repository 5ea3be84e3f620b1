#pragma once
// The frame loop. One Engine runs at a time; it drives the components' lifecycle, the timed sequences,
// fixed steps, the callbacks posted to the main thread (MainThreadDispatcher) and the end-of-frame work, and
// delivers the application notices.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rh {

class Component;
class GameObject;
class Object;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Instance() { return instance_; }
    // A number that differs for every engine made in this run (0: there is none now), for parts that hook
    // themselves into whichever engine is running and must tell a new one from an old one at the same address.
    static uint64_t InstanceSerial() { return instance_ ? instance_->serial_ : 0; }

    // Runs one frame that took `unscaledDelta` real seconds.
    void Step(float unscaledDelta);
    // Hooks that other engine parts (physics, tweens, rendering) add to the frame.
    using Hook = std::function<void()>;
    int AddAfterFixedStepHook(Hook hook);    // after each fixed step's FixedUpdate
    int AddAfterUpdateHook(Hook hook);       // after Update, the timed sequences and the tweens
    int AddBeforeEndOfFrameHook(Hook hook);  // after LateUpdate (rendering runs here)
    void RemoveHook(int id);

    // Application notices, sent to every active component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    bool IsQuitting() const { return quitting_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Most fixed steps run in one frame (a long frame is not caught up beyond this).
    int maxFixedStepsPerFrame = 8;

    // Internal, for GameObject and Component.
    void Register(Component* c);
    void Unregister(Component* c);
    // Keeps a destroyed component allocated until the lists no longer point at it.
    void Bury(std::unique_ptr<Component> c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* o);
    static void CallAwake(Component* c);
    static void CallEnable(Component* c);
    static void CallDisable(Component* c);
    static void CallDestroy(Component* c);
    static void DestroyGameObject(GameObject* go);
    // The per-frame hooks. A component whose hook is the empty default says so on its first call and is not
    // called for that phase again.
    enum Phase : uint8_t { PHASE_FIXED_UPDATE = 1, PHASE_UPDATE = 2, PHASE_LATE_UPDATE = 4 };
    static void MarkIdle(Component* c, Phase phase);

private:
    struct HookEntry {
        int id;
        Hook fn;
    };
    void RunStarts();
    void MergePending();
    void FlushDestroys();
    void CollectDestroyed();
    // A component in a phase list, with the keys it was sorted by (so that the list is kept in order and
    // searched without touching the components).
    struct Slot {
        int order;
        uint64_t sequence;
        Component* component;  // null: left the list, removed at the next compaction
        const void* pose;      // the component's object's pose, asked for a few calls ahead
        const void* extra;     // its UpdatePrefetchHint(), asked for with it
    };
    template <class F>
    void ForEachBehaviour(int phase, F&& f);
    static int PhaseIndex(int phase) { return phase == PHASE_FIXED_UPDATE ? 0 : (phase == PHASE_UPDATE ? 1 : 2); }
    void Unlist(Component* c, int phaseIndex);
    static void RunHooks(std::vector<HookEntry>& hooks);

    static Engine* instance_;
    static uint64_t lastSerial_;
    uint64_t serial_ = ++lastSerial_;
    std::vector<Component*> pendingAdd_;
    std::vector<Component*> pendingStart_;
    std::vector<Object*> pendingDestroy_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    std::vector<Component*> unregistered_;
    bool needsCompact_ = false;
    // The components of each phase (fixed update, update, late update) sorted by execution order, then
    // creation; one whose hook turns out to be the default leaves that phase's list.
    std::vector<Slot> phaseLists_[3];
    std::vector<HookEntry> afterFixed_, afterUpdate_, beforeEnd_;
    double fixedAccumulator_ = 0;
    uint64_t nextSequence_ = 1;
    int nextHookId_ = 1;
    bool quitting_ = false;
    bool quitRequested_ = false;
    bool iterating_ = false;
};

// Destroys a game object (with its children) or a component at the end of the frame.
void Destroy(Object* object);
// Destroys it now. Not for use on an object whose hooks are running.
void DestroyImmediate(Object* object);

}  // namespace rh
