#pragma once
// A world object that can be tapped (see InputManager). An accepted tap restarts its click animation and tells
// the OnObjectClick subscribers; taps on a non-interactable object are ignored. With
// shouldModifyColorWhenInteractableStateChange, its first shape visual (on it or below it) takes the colour of
// its state.
#include <functional>

#include "engine/core/Math.h"
#include "framework/events/MulticastDelegate.h"
#include "framework/tick/TickableBehaviour.h"

namespace rh {

class ShapeVisual;
struct Finger;

class ClickableObject : public TickableBehaviour {
public:
    // Restarts the click animation (authored); may be empty.
    std::function<void()> onClickAnimation;
    bool interactable = true;
    bool shouldModifyColorWhenInteractableStateChange = true;
    Color colorInteractable{1, 1, 1, 1};
    Color colorNonInteractable{0.5f, 0.5f, 0.5f, 1};
    MulticastDelegate<ClickableObject*> OnObjectClick;
    ShapeVisual* rendererComp = nullptr;

    virtual void OnClick(const Finger& finger);
    virtual void NotifyOnObjectClickEvent();
    virtual void SetInteractable(bool value);

protected:
    void Awake() override;
};

}  // namespace rh
