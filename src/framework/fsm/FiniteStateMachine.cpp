/*
 * Stores the outgoing transitions of each state and picks the next state for a runner. Setting
 * transitions replaces a known state's list or appends an entry; choosing fetches the list through
 * Transitions and asks each condition in turn through Verify.
 */
#include "framework/fsm/FiniteStateMachine.h"

namespace rh {

void FiniteStateMachine::SetTransitions(std::shared_ptr<FsmState> state, std::vector<FsmTransition> stateTransitions) {
    if (!state) return;
    // Taken before `state` is moved from; the shared_ptr kept in Outgoing holds this address
    // valid.
    const FsmState* key = state.get();
    for (Entry& entry : transitions) {
        if (entry.key == key) {
            *entry.outgoing = Outgoing{std::move(state), std::move(stateTransitions)};
            return;
        }
    }
    transitions.push_back(
        Entry{key, std::make_unique<Outgoing>(Outgoing{std::move(state), std::move(stateTransitions)})});
}

const std::vector<FsmTransition>* FiniteStateMachine::Transitions(const FsmState* state) const {
    for (const Entry& entry : transitions) {
        if (entry.key == state) return &entry.outgoing->transitions;
    }
    return nullptr;
}

std::shared_ptr<FsmState> FiniteStateMachine::CheckTransitions(FsmBehaviour& fsmBehaviour,
                                                               const FsmState* currentState) const {
    const std::vector<FsmTransition>* outgoing = Transitions(currentState);
    if (outgoing == nullptr) return nullptr;
    for (const FsmTransition& transition : *outgoing) {
        if (!transition.condition) continue;
        const std::shared_ptr<FsmState>& candidate =
            transition.condition->Verify(fsmBehaviour) ? transition.trueState : transition.falseState;
        // A null outcome does not end the search: if the first condition fails and its falseState
        // is null, the second transition is tried.
        if (candidate) return candidate;
    }
    return nullptr;
}

}  // namespace rh
