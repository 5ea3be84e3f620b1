#pragma once
// Runs a shared state machine for one agent: holds its current state and status, and is driven by the tick
// manager in its own group. Each frame it runs the current state's frame actions, each fixed step its
// fixed-step actions (interval states gather the time and run once more than their interval has gathered),
// and after the frame it tries the state's transitions: at most one move per frame, after all frame
// actions, exit actions then enter actions, then OnStateChanged; the interval timers start again from 0.
//
// Stop -> Playing (StartFsm) <-> Pause (PauseFsm / UnPauseFsm) -> Stop (StopFsm). Only while Playing do
// actions run and transitions get tried. Starting again re-enters the initial state, whatever was current.
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/events/MulticastDelegate.h"
#include "framework/fsm/FiniteStateMachine.h"
#include "framework/fsm/FsmStatus.h"
#include "framework/tick/TickableBehaviour.h"

namespace rh {

class FsmBehaviour : public TickableBehaviour {
public:
    // (previous state, new state), after each transition.
    using StateChangedCallback = MulticastDelegate<FsmState*, FsmState*>;

    int GetId() const override { return TickGroupKey<FsmBehaviour>(); }

    // Sets the machine to run; it does not start it.
    void SetFSM(std::shared_ptr<FiniteStateMachine> fsm);
    // Enters the machine's initial state (its enter actions run) and plays. A machine with no initial state
    // is reported and the runner stays as it was.
    void StartFsm();
    void StartFsm(std::shared_ptr<FiniteStateMachine> fsm);
    // Playing -> Pause; otherwise nothing.
    void PauseFsm();
    // Pause -> Playing; otherwise nothing.
    void UnPauseFsm();
    // Stops at once: no exit actions run and the current state stays.
    void StopFsm() { status = FsmStatus::Stop; }

    // The agent's component of type T: looked up once, then served from the cache while it lives. A missing
    // component is not cached (the next call looks again) and gives null.
    template <class T>
    T* GetComponent() const;

    // Where the agent's values that its states read first lie (set by the agent before the runner is enabled),
    // asked for with the runner a few calls ahead.
    void SetTickPrefetchExtra(const void* at) { tickPrefetchExtra_ = at; }
    const void* TickPrefetchExtra() const override { return tickPrefetchExtra_; }

    // The runner's object (gameObject()), read from the line its frame reads anyway.
    GameObject* Owner() const {
        if (owner == nullptr) owner = gameObject();
        return owner;
    }

    const std::shared_ptr<FsmState>& CurrentState() const { return currentState; }
    const std::shared_ptr<FiniteStateMachine>& StateMachine() const { return stateMachine; }
    FsmStatus Status() const { return status; }

    void OnTickableUpdated(float dt) override;
    void OnTickableFixedUpdated(float dt) override;
    void OnTickableLateUpdated() override;
    void OnTickableEnabled() override;

private:
    // Tells the tick manager whether the current state has frame or fixed-step actions: a crowd's runners are
    // not called for the passes their states have nothing in.
    void RefreshIdlePasses();

    // What each frame reads comes first, together: the status, the state, the machine, the first cached
    // components.
    FsmStatus status = FsmStatus::Stop;
    // While the transitions are tried (see machineInCheck).
    bool checkingTransitions = false;
    // Whether machineInCheck holds a machine: read here, so that a frame does not touch its line.
    bool machineHeld = false;
    mutable uint8_t cachedComponentCount = 0;
    mutable uint32_t cachedSerial = 0;
    std::shared_ptr<FsmState> currentState;
    std::shared_ptr<FiniteStateMachine> stateMachine;
    // The runner's object (a component's object never changes), kept on this line once looked up, so that a
    // frame's component lookups do not read the runner's first line.
    mutable GameObject* owner = nullptr;
    // A few entries per runner, searched in order by the address of their type object (cheaper than hashing),
    // kept in the runner itself. They hold while no component of the agent has been destroyed since they were
    // found (the object's ComponentsSerial, read next to its pose); then they are all looked up again. Types
    // beyond the last slot are looked up each time.
    static constexpr int CACHED_COMPONENT_SLOTS = 4;
    struct CachedComponent {
        const std::type_info* type = nullptr;
        Component* component = nullptr;
    };
    mutable CachedComponent cachedComponents[CACHED_COMPONENT_SLOTS];
    // Time gathered for an interval state's frame actions and fixed-step actions.
    float updateTimer = 0.0f;
    float fixUpdateTimer = 0.0f;

public:
    StateChangedCallback OnStateChanged;

private:
    // While the transitions are tried, the machine they belong to is kept here if a condition replaces it, so
    // that it outlives the loop over them (a counted copy for every runner every frame would cost more).
    std::shared_ptr<FiniteStateMachine> machineInCheck;
    // Read only when the runner registers.
    const void* tickPrefetchExtra_ = nullptr;
};

template <class T>
T* FsmBehaviour::GetComponent() const {
    GameObject* go = Owner();
    if (!go) return nullptr;
    if (go->ComponentsSerial() != cachedSerial) {
        cachedSerial = go->ComponentsSerial();
        cachedComponentCount = 0;
    }
    const std::type_info& type = typeid(T);
    for (int i = 0; i < cachedComponentCount; ++i) {
        // Identity of the type object only: a type that were to have two would just be looked up again.
        if (cachedComponents[i].type == &type) return static_cast<T*>(cachedComponents[i].component);
    }
    T* found = go->GetComponent<T>();
    if (found && cachedComponentCount < CACHED_COMPONENT_SLOTS)
        cachedComponents[cachedComponentCount++] = {&type, found};
    return found;
}

}  // namespace rh
