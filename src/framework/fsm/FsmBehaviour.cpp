/*
 * Drives one runner through shared states: starting picks the initial state, the frame and fixed
 * passes hand over to the current state's lists, and the late pass makes the move. A change of
 * current state is followed by RefreshIdlePasses, so that the tick manager knows which passes to
 * skip. Actions and conditions may replace the state or the machine in mid-call, so the methods
 * take their own hold on a state before running its actions.
 */
#include "framework/fsm/FsmBehaviour.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/tick/TickManager.h"

namespace rh {

void FsmBehaviour::StartFsm() {
    if (!stateMachine) {
        Log::Errorf("[FSM] {} has no state machine to start", gameObject() ? gameObject()->name() : TypeName());
        return;
    }
    if (!stateMachine->InitialState()) {
        Log::Error("<b><color=white>" + stateMachine->name +
                   "</color></b> has no initial state attached to it, the state machine can't be initialized.");
        return;
    }
    currentState = stateMachine->InitialState();
    // The time gathered belongs to the state it was gathered in.
    updateTimer = 0.0f;
    fixUpdateTimer = 0.0f;
    RefreshIdlePasses();
    // Held for the call: an enter action may start the runner again, which replaces currentState
    // while this state's list is still being walked.
    std::shared_ptr<FsmState> entered = currentState;
    entered->Enter(*this);
    // Set after the enter actions, so those of a first start still see Stop.
    status = FsmStatus::Playing;
}

void FsmBehaviour::OnTickableEnabled() {
    TickableBehaviour::OnTickableEnabled();
    RefreshIdlePasses();
}

// Nothing can be told before the runner is added to the manager, which is why OnTickableEnabled
// asks again. An interval state counts as busy in both passes even with empty lists, because its
// timers gather there. A plain state with one frame action and no fixed-step action is idle for
// PASS_FIXED_UPDATE only; no state at all is idle for both.
void FsmBehaviour::RefreshIdlePasses() {
    TickManager* manager = TickManager::Current();
    if (!manager || !IsAdded()) return;
    const FsmState* state = currentState.get();
    uint8_t idle = 0;
    if (!state || (!state->useCustomUpdateTime && state->updateActions.empty())) idle |= TickManager::PASS_UPDATE;
    if (!state || (!state->useCustomUpdateTime && state->fixUpdateActions.empty()))
        idle |= TickManager::PASS_FIXED_UPDATE;
    manager->SetIdlePasses(this, idle);
}

void FsmBehaviour::SetFSM(std::shared_ptr<FiniteStateMachine> fsm) {
    // Only the first machine replaced during a check is kept, since that is the one being looped
    // over; later replacements in the same check leave it alone.
    if (checkingTransitions && !machineHeld) {
        machineInCheck = std::move(stateMachine);
        machineHeld = machineInCheck != nullptr;
    }
    stateMachine = std::move(fsm);
}

void FsmBehaviour::StartFsm(std::shared_ptr<FiniteStateMachine> fsm) {
    SetFSM(std::move(fsm));
    StartFsm();
}

void FsmBehaviour::PauseFsm() {
    if (status == FsmStatus::Playing) status = FsmStatus::Pause;
}

void FsmBehaviour::UnPauseFsm() {
    if (status == FsmStatus::Pause) status = FsmStatus::Playing;
}

void FsmBehaviour::OnTickableUpdated(float dt) {
    if (status != FsmStatus::Playing || !currentState) return;
    // Most states of a walking crowd have nothing to run each frame.
    if (!currentState->useCustomUpdateTime && currentState->updateActions.empty()) return;
    // Held for the call: an action may restart the runner on another machine.
    std::shared_ptr<FsmState> state = currentState;
    if (!state->useCustomUpdateTime) {
        state->OnUpdate(*this, dt);
        return;
    }
    // With an interval of 0.5 and frames of 0.2, the third frame brings 0.6 and the actions run
    // with dt 0.6. The timer then drops to 0, so the extra 0.1 is not carried over.
    updateTimer += dt;
    if (updateTimer > state->customUpdateTime) {
        state->OnUpdate(*this, updateTimer);
        updateTimer = 0.0f;
    }
}

void FsmBehaviour::OnTickableFixedUpdated(float dt) {
    if (status != FsmStatus::Playing || !currentState) return;
    if (!currentState->useCustomUpdateTime && currentState->fixUpdateActions.empty()) return;
    std::shared_ptr<FsmState> state = currentState;
    if (!state->useCustomUpdateTime) {
        state->OnFixUpdate(*this, dt);
        return;
    }
    // Gathers apart from updateTimer, so the two lists of an interval state come due
    // independently.
    fixUpdateTimer += dt;
    if (fixUpdateTimer > state->customUpdateTime) {
        state->OnFixUpdate(*this, fixUpdateTimer);
        fixUpdateTimer = 0.0f;
    }
}

void FsmBehaviour::OnTickableLateUpdated() {
    if (status != FsmStatus::Playing || !currentState || !stateMachine) return;
    const bool outerCheck = std::exchange(checkingTransitions, true);
    std::shared_ptr<FsmState> next = stateMachine->CheckTransitions(*this, currentState.get());
    checkingTransitions = outerCheck;
    // A nested call sees the flag already set and leaves the held machine to the outermost one,
    // whose loop may still need it.
    if (!outerCheck && machineHeld) {
        machineInCheck.reset();
        machineHeld = false;
    }
    if (!next) return;
    std::shared_ptr<FsmState> previous = currentState;
    previous->Exit(*this);
    currentState = next;
    // Comes before Enter: if an enter action starts the runner afresh, the nested StartFsm
    // refreshes last and its answer stands.
    RefreshIdlePasses();
    next->Enter(*this);
    OnStateChanged.Invoke(previous.get(), next.get());
    updateTimer = 0.0f;
    fixUpdateTimer = 0.0f;
}

}  // namespace rh
