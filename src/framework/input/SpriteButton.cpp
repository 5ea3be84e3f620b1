/*
 * Turns presses heard from a WorldPointerTrigger into the look of the button. Awake finds or adds
 * the trigger, listens to it and then applies the authored interactable flag. The trigger listened
 * to is kept in listened_ apart from the public eventTrigger, so that unsubscribing reaches the
 * one actually subscribed to even if eventTrigger has been changed since.
 */
#include "framework/input/SpriteButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/WorldVisual.h"
#include "framework/input/WorldPointerTrigger.h"

namespace rh {

void SpriteButton::Awake() {
    if (!eventTrigger) eventTrigger = gameObject()->GetComponent<WorldPointerTrigger>();
    if (!eventTrigger) eventTrigger = gameObject()->AddComponent<WorldPointerTrigger>();
    // Must come before SetInteractable, which reaches the trigger through listened_.
    Listen(eventTrigger);
    SetInteractable(interactable);
}

void SpriteButton::OnDestroy() {
    StopListening();
}

void SpriteButton::Listen(WorldPointerTrigger* trigger) {
    // Dropping the old handlers first means that listening again to the same trigger does not
    // double them. A null trigger leaves the button hearing nothing.
    StopListening();
    listened_ = trigger;
    if (!trigger) return;
    trigger->OnPointerDown.Add(this, [this](const Finger&) { OnPointerDown(); });
    trigger->OnPointerUp.Add(this, [this](const Finger&) { OnPointerUp(); });
}

void SpriteButton::StopListening() {
    if (WorldPointerTrigger* trigger = listened_.Get()) {
        trigger->OnPointerDown.RemoveAll(this);
        trigger->OnPointerUp.RemoveAll(this);
    }
    listened_.Reset();
}

void SpriteButton::SetTrigger(WorldPointerTrigger* value) {
    eventTrigger = value;
    Listen(value);
    // The new trigger takes on the button's state; the old one keeps whatever enabled state it
    // had.
    if (value) value->SetEnabled(interactable);
}

void SpriteButton::SetInteractable(bool value) {
    interactable = value;
    // A trigger disabled under a held finger gives no up report, so the look is set directly below
    // rather than left to OnPointerUp.
    if (WorldPointerTrigger* trigger = listened_.Get()) trigger->SetEnabled(value);
    SetTransitionState(value ? ButtonState::Normal : ButtonState::Disable);
}

// Changes the look only and does not consult interactable; the pointer handlers check that before
// they call.
void SpriteButton::SetTransitionState(ButtonState state) {
    switch (transitionType) {
        case SpriteButtonTransition::SpriteSwap: {
            if (!spriteRenderer) return;
            switch (state) {
                case ButtonState::Normal:
                    spriteRenderer->sprite = spriteState.highlightedSprite;
                    break;
                case ButtonState::Pressed:
                    spriteRenderer->sprite = spriteState.pressedSprite;
                    break;
                case ButtonState::Disable:
                    spriteRenderer->sprite = spriteState.disabledSprite;
                    break;
            }
            return;
        }
        case SpriteButtonTransition::ColorTint: {
            // Normal is the starting value, replaced for the other two states.
            Color tint = colorState.normalColor;
            if (state == ButtonState::Pressed) tint = colorState.pressedColor;
            if (state == ButtonState::Disable) tint = colorState.disabledColor;
            for (ShapeVisual* shape : spriteList) {
                if (shape) shape->color = tint;
            }
            return;
        }
        case SpriteButtonTransition::None:
            return;
    }
}

void SpriteButton::OnPointerDown() {
    if (interactable) SetTransitionState(ButtonState::Pressed);
}

void SpriteButton::OnPointerUp() {
    if (interactable) SetTransitionState(ButtonState::Normal);
}

}  // namespace rh
