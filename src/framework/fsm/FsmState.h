#pragma once
// A state of a machine: the actions it runs on entering, on leaving, on frames and on fixed steps. An
// interval state (useCustomUpdateTime) runs its frame and fixed-step actions only once more than
// customUpdateTime seconds have gathered, with the gathered time as their dt (the runner keeps the timers).
//
// Shared by every runner of its machine and read-only while the game runs.
#include <memory>
#include <string>
#include <vector>

#include "framework/fsm/FsmAction.h"

namespace rh {

class FsmBehaviour;

class FsmState {
public:
    FsmState() = default;
    explicit FsmState(std::string stateName) : name(std::move(stateName)) {}

    // Each runs its list in order; a missing entry is reported with the state and list and skipped.
    void Enter(FsmBehaviour& fsmBehaviour);
    void Exit(FsmBehaviour& fsmBehaviour);
    void OnUpdate(FsmBehaviour& fsmBehaviour, float dt);
    void OnFixUpdate(FsmBehaviour& fsmBehaviour, float dt);

    std::string name;
    bool useCustomUpdateTime = false;
    float customUpdateTime = 0.0f;
    std::vector<std::shared_ptr<FsmAction>> enterActions;
    std::vector<std::shared_ptr<FsmAction>> exitActions;
    std::vector<std::shared_ptr<FsmAction>> fixUpdateActions;
    std::vector<std::shared_ptr<FsmAction>> updateActions;
};

}  // namespace rh
