/*
 * Passes show and hide requests from a panel component to its UIPanel element. With usePriority
 * set and a manager found, BaseUI leaves the showing to the manager's OnShowPanel; otherwise it
 * shows the element directly. Start wires the element's four animation events to the virtual
 * hooks, while BaseUISerialize has neither queue nor hooks.
 */
#include "framework/ui/BaseUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/ui/IUiManager.h"
#include "framework/ui/UIPanel.h"

namespace rh {

void BaseUI::Awake() {
    if (!uiPanel) uiPanel = GetComponent<UIPanel>();
}

void BaseUI::Start() {
    UIPanel* panel = uiPanel.Get();
    if (!connectAnimationHooks || !panel) return;
    // The listeners hold a weak reference, so an event raised after this component is destroyed
    // calls nothing.
    Ref<BaseUI> self(this);
    panel->OnInAnimationsStart.AddListener([self] {
        if (self) self->OnInAnimationStart();
    });
    panel->OnInAnimationsFinish.AddListener([self] {
        if (self) self->OnInAnimationFinish();
    });
    panel->OnOutAnimationsStart.AddListener([self] {
        if (self) self->OnOutAnimationStart();
    });
    panel->OnOutAnimationsFinish.AddListener([self] {
        if (self) self->OnOutAnimationFinish();
    });
}

// Any panel ranks above null. Priority 2 against 5 gives -1, and equal priorities give 0.
int BaseUI::CompareTo(const BaseUI* other) const {
    if (!other) return 1;
    return priority < other->priority ? -1 : priority > other->priority ? 1 : 0;
}

void BaseUI::Show() {
    UIPanel* panel = uiPanel.Get();
    if (!panel) {
        Log::Errorf("{} has no panel element to show", gameObject()->name());
        return;
    }
    if (usePriority) {
        if (IUiManager* m = panel->Manager()) {
            // The manager decides when the panel appears, so the element may still be hidden when
            // Show returns.
            m->OnShowPanel(this, false);
            return;
        }
        // Without a manager the panel is not lost: control falls through to the direct show below.
        Log::Error("Cannot find UiManager");
    }
    panel->Show(false);
}

void BaseUI::Hide() {
    UIPanel* panel = uiPanel.Get();
    if (!panel) {
        Log::Errorf("{} has no panel element to hide", gameObject()->name());
        return;
    }
    // A hide that goes ahead tells the manager itself (see UIElement::Hide); the queue is moved on here only
    // when the element did not hide now.
    const bool hid = panel->Hide(false, panel->disableWhenHidden);
    if (usePriority && !hid) {
        if (IUiManager* m = panel->Manager()) m->OnHidePanel(this, false);
    }
}

bool BaseUI::IsVisible() const {
    const UIPanel* panel = uiPanel.Get();
    return panel && panel->isVisible;
}

void BaseUISerialize::Awake() {
    if (!uiPanel) uiPanel = GetComponent<UIPanel>();
}

bool BaseUISerialize::IsVisible() const {
    const UIPanel* panel = uiPanel.Get();
    return panel && panel->isVisible;
}

// Unlike BaseUI::Show, a missing element is ignored here without a log entry.
void BaseUISerialize::Show() {
    if (UIPanel* panel = uiPanel.Get()) panel->Show(false);
}

void BaseUISerialize::Hide() {
    if (UIPanel* panel = uiPanel.Get()) panel->Hide(false);
}

}  // namespace rh
