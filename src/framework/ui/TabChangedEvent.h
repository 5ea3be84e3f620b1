#pragma once
// Raised by a tab bar when it settles on a tab: once when it is set up (previous = current = the first tab)
// and after every switch. `tabName` names the bar ("MainBottom" for the main screen's bottom bar).
#include <string>

#include "framework/events/GameEvent.h"

namespace rh {

class TabChangedEvent : public GameEvent {
public:
    std::string tabName;
    int previous = 0;
    int current = 0;
};

}  // namespace rh
