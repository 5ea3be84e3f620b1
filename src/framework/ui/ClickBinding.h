#pragma once
// A button that calls its panel. The panel is held by a weak reference: a click that arrives after the panel
// was destroyed does nothing. A missing button (a screen built without it) binds nothing.
#include <utility>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace rh {

template <class Owner>
void BindClick(Button* button, Owner* owner, void (Owner::*method)()) {
    if (!button || !owner) return;
    Ref<Owner> self(owner);
    button->onClick.AddListener([self, method] {
        if (self) (self.Get()->*method)();
    });
}

// `action(owner)` on a click, for the buttons that pass an argument.
template <class Owner, class Action>
void BindClick(Button* button, Owner* owner, Action action) {
    if (!button || !owner) return;
    Ref<Owner> self(owner);
    button->onClick.AddListener([self, action = std::move(action)] {
        if (Owner* o = self.Get()) action(*o);
    });
}

}  // namespace rh
