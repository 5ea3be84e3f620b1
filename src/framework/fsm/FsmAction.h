#pragma once
// A piece of behaviour that states run on entering, on leaving, each frame or each fixed step. One action
// object serves every runner of its machine at once, so it keeps no state of its own for a runner: what a
// runner needs lives on the runner's components (FsmBehaviour::GetComponent).
#include <string>

namespace rh {

class FsmBehaviour;

class FsmAction {
public:
    FsmAction() = default;
    explicit FsmAction(std::string actionName) : name(std::move(actionName)) {}
    virtual ~FsmAction() = default;

    // dt is the frame time or fixed step (the gathered time in interval states); 0 on entering and leaving.
    virtual void Execute(FsmBehaviour& fsmBehaviour, float dt) = 0;

    std::string name;
};

}  // namespace rh
