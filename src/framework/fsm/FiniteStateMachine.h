#pragma once
// A state machine asset: its initial state and the outgoing transitions of each state, in authored order.
// One machine serves every runner (FsmBehaviour) that runs it; it is read-only while the game runs. Code
// that stands in for the authored assets builds it once and shares it.
#include <memory>
#include <string>
#include <vector>

#include "framework/fsm/FsmState.h"
#include "framework/fsm/FsmTransition.h"

namespace rh {

class FsmBehaviour;

class FiniteStateMachine {
public:
    FiniteStateMachine() = default;
    explicit FiniteStateMachine(std::string machineName) : name(std::move(machineName)) {}

    // The state entered at start.
    const std::shared_ptr<FsmState>& InitialState() const { return initialState; }
    void SetInitialState(std::shared_ptr<FsmState> state) { initialState = std::move(state); }
    // A placeholder state for authoring; the machine itself never enters it.
    const std::shared_ptr<FsmState>& EmptyState() const { return emptyState; }
    void SetEmptyState(std::shared_ptr<FsmState> state) { emptyState = std::move(state); }

    // The outgoing transitions of a state, in the order they are tried (replaces any earlier ones).
    void SetTransitions(std::shared_ptr<FsmState> state, std::vector<FsmTransition> stateTransitions);
    // Null when none are stored for the state.
    const std::vector<FsmTransition>* Transitions(const FsmState* state) const;

    // The state to move to from currentState, or null to stay: the transitions are tried in order, a
    // transition without a condition is skipped, and the first one whose outcome (trueState when its
    // condition holds, else falseState) names a state wins.
    std::shared_ptr<FsmState> CheckTransitions(FsmBehaviour& fsmBehaviour, const FsmState* currentState) const;

    std::string name;

private:
    struct Outgoing {
        std::shared_ptr<FsmState> state;  // keeps the key alive
        std::vector<FsmTransition> transitions;
    };

    std::shared_ptr<FsmState> initialState;
    std::shared_ptr<FsmState> emptyState;
    struct Entry {
        const FsmState* key;
        std::unique_ptr<Outgoing> outgoing;  // stays put while states are added
    };
    // In the order the states were first given transitions. A machine has a handful of states and every runner
    // looks its state up here each frame: a search along the keys costs less than hashing one.
    std::vector<Entry> transitions;
};

}  // namespace rh
