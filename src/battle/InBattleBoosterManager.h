#pragma once
// The booster offers made during a battle.
// Created and set up by the service manager; the feature's own rules arrive with the feature.
namespace rh {

class InBattleBoosterManager {
public:
    void Init() {}
    void OnUpdate(float dt) {}
};

}  // namespace rh
