#pragma once
// Base of every game event. A concrete event is a subclass that carries its payload in public fields.
// Publishers keep one event object per kind, refill it and raise it again: raising allocates nothing.

namespace rh {

class GameEvent {
public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = default;
    GameEvent& operator=(const GameEvent&) = default;
    virtual ~GameEvent() = default;

    // Raises this event on the game's bus (EventManager::Instance()).
    virtual void Trigger();
};

}  // namespace rh
