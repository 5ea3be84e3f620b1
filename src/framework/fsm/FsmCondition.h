#pragma once
// The test of a transition. Shared by every runner of its machine, like FsmAction: it keeps no state of its
// own for a runner.
#include <string>

namespace rh {

class FsmBehaviour;

class FsmCondition {
public:
    FsmCondition() = default;
    explicit FsmCondition(std::string conditionName) : name(std::move(conditionName)) {}
    virtual ~FsmCondition() = default;

    virtual bool Verify(FsmBehaviour& fsmBehaviour) = 0;

    std::string name;
};

}  // namespace rh
