#pragma once
#include <memory>

#include "framework/fsm/FsmCondition.h"

namespace rh {

class FsmState;

// One outgoing transition of a state: go to trueState when the condition holds, else to falseState. A
// missing target means no move on that outcome (the next transition decides); a transition without a
// condition is skipped.
struct FsmTransition {
    std::shared_ptr<FsmCondition> condition;
    std::shared_ptr<FsmState> trueState;
    std::shared_ptr<FsmState> falseState;
};

}  // namespace rh
