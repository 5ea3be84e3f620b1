/*
 * Lends out dimming backgrounds from a pool and decides which one panel holds the screen.
 * InitManager has to come first, since copies are made under the transform it stores. OnShowPanel
 * weighs a panel against showingPanel and shows, queues or drops it; OnHidePanel empties that slot
 * and fills it from the waiting list. OnElementHidden leads into the same path.
 */
#include "framework/ui/UIManagerSingleton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/ui/BaseUI.h"
#include "framework/ui/UIPanel.h"

namespace rh {

void UIManagerBase::InitManager(Transform& self) {
    self_ = &self;
    InitBackgroundQueue(1);
    InitPanelPriority();
}

UIBackground* UIManagerBase::MakeCopy() {
    UIBackground* original = background.Get();
    if (!original || !self_) return nullptr;
    UIBackground* copy = UIBackground::CopyOf(*original, self_);
    if (UIElement* e = copy->uiElement.Get()) e->Hide(true);
    return copy;
}

// With initCount 1 the pool holds two: the copy in front and the authored background behind it.
void UIManagerBase::InitBackgroundQueue(int initCount) {
    if (!isUseBackground) return;
    if (!background) {
        Log::Error("No background attached");
        return;
    }
    backgroundQueue.clear();
    for (int i = 0; i < initCount; ++i) {
        if (UIBackground* copy = MakeCopy()) backgroundQueue.push_back(copy);
    }
    background->Resolve();
    if (UIElement* e = background->uiElement.Get()) e->Hide(true);
    backgroundQueue.push_back(background);
}

void UIManagerBase::InitPanelPriority() {
    pendingPanels.clear();
}

UIBackground* UIManagerBase::GetBackgroundPanel() {
    // Entries destroyed while pooled are removed, so the front one can be used below without a
    // null test.
    std::erase_if(backgroundQueue, [](const Ref<UIBackground>& b) { return !b; });
    // Without an authored background there is nothing to copy: no background.
    if (backgroundQueue.empty()) {
        if (UIBackground* copy = MakeCopy()) backgroundQueue.push_back(copy);
    }
    if (backgroundQueue.empty()) return nullptr;
    UIBackground* bg = backgroundQueue.front().Get();
    backgroundQueue.pop_front();
    bg->Resolve();
    return bg;
}

void UIManagerBase::HideBackgroundPanel(UIBackground* bg, bool instantAction) {
    if (!bg) return;
    if (UIElement* e = bg->uiElement.Get()) e->Hide(instantAction);
    // It is pooled again while its hide may still be playing; joining at the back lets the others
    // be used first.
    backgroundQueue.push_back(bg);
}

void UIManagerBase::Enqueue(BaseUI* ui) {
    pendingPanels.push_back(ui);
    // The next panel is taken from the back, so among equals the last queued goes first: with 1,
    // 5, 5 it is the later 5. Empty references sort to the front.
    std::stable_sort(pendingPanels.begin(), pendingPanels.end(), [](const Ref<BaseUI>& a, const Ref<BaseUI>& b) {
        return a && b ? a->priority < b->priority : static_cast<bool>(b);
    });
}

void UIManagerBase::OnShowPanel(BaseUI* ui, bool isInstant) {
    if (!ui || !ui->UiElement()) return;
    BaseUI* showing = showingPanel.Get();
    if (!showing || !showing->UiElement()) {
        showingPanel = ui;
        ui->UiElement()->Show(isInstant);
        return;
    }
    // With a panel of priority 3 showing, -1 is dropped, 3 waits and 4 takes over.
    if (ui->priority < 0) return;
    if (ui->priority > showing->priority) {
        // The displaced panel steps aside and waits to come back once the new one is done.
        showingPanel = ui;
        Enqueue(showing);
        // showingPanel already names the new panel, so the report of this hide matches nothing in
        // OnElementHidden and pulls no panel from the queue.
        showing->UiElement()->Hide(isInstant);
        ui->UiElement()->Show(isInstant);
        return;
    }
    Enqueue(ui);
}

void UIManagerBase::OnHidePanel(BaseUI* ui, bool isInstant) {
    if (!ui || showingPanel.Get() != ui) return;
    showingPanel.Reset();
    while (!pendingPanels.empty()) {
        Ref<BaseUI> next = pendingPanels.back();
        pendingPanels.pop_back();
        if (!next || !next->UiElement()) continue;
        showingPanel = next;
        next->UiElement()->Show(isInstant);
        return;
    }
}

void UIManagerBase::OnElementHidden(UIElement* element, bool isInstant) {
    BaseUI* showing = showingPanel.Get();
    if (showing && element && showing->UiElement() == element) OnHidePanel(showing, isInstant);
}

}  // namespace rh
