#pragma once
// What the combat code reads of the battle around it: the battle controller's state and game mode, where
// the train is, the barrier's shake and the main camera's facing. The battle controller implements it and
// registers itself for as long as it lives; test fixtures register stand-ins.
//
// Without a registered context the combat code behaves as outside a battle: the state is PreBattle (kills
// pay nothing), the mode Normal, and nothing is shaken or turned towards a camera.
#include "battle/GameState.h"
#include "engine/core/Math.h"
#include "shell/GameMode.h"

namespace rh {

class IBattleContext {
public:
    virtual ~IBattleContext() = default;

    virtual GameState BattleState() const = 0;
    virtual GameMode CurrentGameMode() const = 0;
    // The train's position in the world (where bosses walk to).
    virtual Vector3 TrainPosition() const = 0;
    // A short shake of the map's barrier (a boss's blow).
    virtual void ImpactBarrier() = 0;
    // The main camera's forward axis; false when there is no camera.
    virtual bool GetCameraForward(Vector3& forward) const = 0;
};

class BattleContext {
public:
    // The registered context, or null.
    static IBattleContext* Current() { return current; }
    // Registers `context` (null unregisters). The owner unregisters before it goes away.
    static void Set(IBattleContext* context) { current = context; }
    // Unregisters `context` if it is the registered one.
    static void Clear(const IBattleContext* context) {
        if (current == context) current = nullptr;
    }

    // Shortcuts with the defaults above.
    static GameState State() { return current ? current->BattleState() : GameState::PreBattle; }
    static GameMode Mode() { return current ? current->CurrentGameMode() : GameMode::Normal; }
    static bool GetCameraForward(Vector3& forward) { return current && current->GetCameraForward(forward); }

private:
    static inline IBattleContext* current = nullptr;
};

}  // namespace rh
