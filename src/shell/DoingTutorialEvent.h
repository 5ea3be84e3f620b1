#pragma once
// A step the player made that a running tutorial may be waiting for. One event object serves every report:
//
//     DoingTutorialEvent::Trigger(EventTutorialTrigger::BuyWagon);
#include "framework/events/GameEvent.h"
#include "shell/tutorial/EventTutorialTrigger.h"

namespace rh {

class DoingTutorialEvent : public GameEvent {
public:
    EventTutorialTrigger eventType = EventTutorialTrigger::TapOnScreen;

    // The shared event, made on first use.
    static DoingTutorialEvent& Instance();
    // Sets the shared event's trigger and raises it on the game's bus.
    static void Trigger(EventTutorialTrigger eventType);
    using GameEvent::Trigger;
};

}  // namespace rh
