#pragma once
// The bus events through which tickables join and leave the tick manager.
#include "framework/events/GameEvent.h"
#include "framework/tick/ITickable.h"

namespace rh {

class AddTickableEvent : public GameEvent {
public:
    ITickable* tickable = nullptr;
};

class RemoveTickableEvent : public GameEvent {
public:
    ITickable* tickable = nullptr;
};

}  // namespace rh
