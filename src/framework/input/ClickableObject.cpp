/*
 * Finds the visual to tint on waking, and turns an accepted tap into the animation followed by the
 * event.
 */
#include "framework/input/ClickableObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/WorldVisual.h"

namespace rh {

namespace {
// Searches depth first: the object itself, then each child's whole subtree before the next
// sibling. Null when nothing is found.
ShapeVisual* FirstShape(GameObject* go) {
    if (auto* shape = go->GetComponent<ShapeVisual>()) return shape;
    for (int i = 0; i < go->transform().childCount(); ++i) {
        if (ShapeVisual* shape = FirstShape(go->transform().GetChild(i)->gameObject())) return shape;
    }
    return nullptr;
}
}  // namespace

void ClickableObject::Awake() {
    if (!rendererComp) rendererComp = FirstShape(gameObject());
    // Runs after the search, because the colour can only be applied once rendererComp is known.
    SetInteractable(interactable);
}

void ClickableObject::OnClick(const Finger&) {
    if (!interactable) return;
    if (onClickAnimation) onClickAnimation();
    NotifyOnObjectClickEvent();
}

void ClickableObject::NotifyOnObjectClickEvent() {
    OnObjectClick.Invoke(this);
}

void ClickableObject::SetInteractable(bool value) {
    interactable = value;
    if (shouldModifyColorWhenInteractableStateChange && rendererComp)
        rendererComp->color = value ? colorInteractable : colorNonInteractable;
}

}  // namespace rh
