/*
 * Runs a state's four action lists through one shared loop. Entering and leaving pass a dt of 0,
 * while the two update calls pass on what the runner gives them. Neither the runner's status nor
 * the interval is looked at here; the runner settles both before it calls.
 */
#include "framework/fsm/FsmState.h"

#include "engine/core/Log.h"

namespace rh {

namespace {

// missingText is joined straight to the state's name: a state called Walk logs "[FSM] Walk's Entry
// Actions list has a null element".
void RunActions(const FsmState& state, const std::vector<std::shared_ptr<FsmAction>>& actions,
                FsmBehaviour& fsmBehaviour, float dt, const char* missingText) {
    // The caller holds the state, so the list stays put even if an action moves the runner elsewhere.
    for (size_t i = 0; i < actions.size(); ++i) {
        if (FsmAction* action = actions[i].get()) {
            action->Execute(fsmBehaviour, dt);
        } else {
            Log::Error("[FSM] " + state.name + missingText);
        }
    }
}

}  // namespace

void FsmState::Enter(FsmBehaviour& fsmBehaviour) {
    RunActions(*this, enterActions, fsmBehaviour, 0.0f, "'s Entry Actions list has a null element");
}

void FsmState::Exit(FsmBehaviour& fsmBehaviour) {
    RunActions(*this, exitActions, fsmBehaviour, 0.0f, "'s Exit Actions list has a null element");
}

void FsmState::OnUpdate(FsmBehaviour& fsmBehaviour, float dt) {
    RunActions(*this, updateActions, fsmBehaviour, dt, "'s Update Actions list has a null element");
}

void FsmState::OnFixUpdate(FsmBehaviour& fsmBehaviour, float dt) {
    RunActions(*this, fixUpdateActions, fsmBehaviour, dt, "'s FixUpdate Actions list has a null element");
}

}  // namespace rh
