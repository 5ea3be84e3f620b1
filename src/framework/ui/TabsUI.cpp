/*
 * Runs a tab bar in which a button and a panel belong together by sharing an index in two lists.
 * SetInfo checks the lists and SetDefaultTab picks the starting tab, wires each button back to
 * OnTabButtonClicked and shows one panel. A click then swaps panels and button states and ends in
 * RaiseChanged. The current and previous indices are the state these steps share, and button
 * clicks reach the bar only after that set-up.
 */
#include "framework/ui/TabsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUI.h"

namespace rh {

void TabButtonUI::Awake() {
    // References assigned beforehand are kept; only empty ones are looked up on this object.
    if (!uiButton) uiButton = GetComponent<Button>();
    if (!uiImage) uiImage = GetComponent<Image>();
    if (!uiLayoutElement) uiLayoutElement = GetComponent<LayoutElement>();
    if (transition == SelectableTransition::Animation) {
        Log::Warning("TabButtonUI does not support Animation transition");
        transition = SelectableTransition::None;
    }
    // The tab shows its state itself.
    if (Button* b = uiButton.Get()) b->transition = SelectableTransition::None;
}

void TabButtonUI::SetInfo(int _index, std::function<void(int)> onTabButtonClicked) {
    index = _index;
    Button* b = uiButton.Get();
    if (!b) {
        Log::Errorf("{} TabButtonUI: no button", gameObject()->name());
        return;
    }
    // Clearing first lets SetInfo run again without one click calling back twice.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([onTabButtonClicked = std::move(onTabButtonClicked), i = _index] {
        if (onTabButtonClicked) onTabButtonClicked(i);
    });
}

void TabButtonUI::SetActiveTab(bool isActive) {
    if (Button* b = uiButton.Get()) b->SetInteractable(!isActive);
    SetActiveEffect(isActive);
}

void TabButtonUI::SetActiveEffect(bool isActive) {
    Image* image = uiImage.Get();
    if (!image) return;
    if (transition == SelectableTransition::SpriteSwap) {
        // The active tab's button is not interactable, yet it takes the selected sprite; the
        // clickable tabs take the disabled one.
        image->sprite = isActive ? m_SpriteState.selectedSprite : m_SpriteState.disabledSprite;
    } else if (transition == SelectableTransition::ColorTint) {
        image->color = isActive ? m_Colors.normalColor : m_Colors.disabledColor;
    }
}

// A bad index and an empty entry both come back as null, so callers need one test. With three
// buttons, -1 and 3 give null.
TabButtonUI* TabsUI::ButtonAt(int i) const {
    return i >= 0 && i < static_cast<int>(tabBtns.size()) ? tabBtns[static_cast<size_t>(i)].Get() : nullptr;
}

BaseUI* TabsUI::ContentAt(int i) const {
    return i >= 0 && i < static_cast<int>(tabContents.size()) ? tabContents[static_cast<size_t>(i)].Get() : nullptr;
}

void TabsUI::SetInfo() {
    // After this check each index names both a button and a panel. On a mismatch no tab is set up.
    if (tabBtns.empty() || tabContents.empty() || tabBtns.size() != tabContents.size()) {
        Log::Error(gameObject()->name() + " TabsUI: Number of <b>[Buttons]</b> is not the same as <b>[Contents]</b>");
        return;
    }
    SetDefaultTab();
}

int TabsUI::FindFirstUnlockTab() {
    for (int i = 0; i < static_cast<int>(tabBtns.size()); ++i) {
        if (TabButtonUI* b = ButtonAt(i); b && b->lockState == LockState::Unlock) return i;
    }
    Log::Error(gameObject()->name() + " TabsUI: no unlock tabs");
    return 0;
}

void TabsUI::SetDefaultTab() {
    int a = defaultTabIndex;
    TabButtonUI* chosen = ButtonAt(a);
    // Out of range, missing and locked defaults are treated alike: default 5 in a bar of three,
    // with tab 0 locked and tab 1 unlocked, becomes 1.
    if (!chosen || chosen->lockState != LockState::Unlock) {
        Log::Error(gameObject()->name() + " TabsUI: default tab index is invalid");
        a = FindFirstUnlockTab();
    }
    current = previous = a;
    for (int i = 0; i < static_cast<int>(tabBtns.size()); ++i) {
        if (TabButtonUI* b = ButtonAt(i)) {
            // The listener may be called after the bar is gone, so it tests the reference before
            // using this.
            b->SetInfo(i, [this, self = Ref<TabsUI>(this)](int index) {
                if (self) OnTabButtonClicked(index);
            });
            b->SetActiveTab(i == current);
        }
        if (BaseUI* content = ContentAt(i)) {
            if (i == current)
                content->Show();
            else
                content->Hide();
        }
    }
    RaiseChanged();
}

void TabsUI::OnTabButtonClicked(int tabIndex) {
    TabButtonUI* button = ButtonAt(tabIndex);
    if (!button) {
        Log::Errorf("{} TabsUI: there is no tab {}", gameObject()->name(), tabIndex);
        return;
    }
    if (button->lockState != LockState::Unlock) {
        Log::Infof("{0} TabsUI: tab {1} is locked", gameObject()->name(), tabIndex);
        button->OnLockClicked();
        return;
    }
    // Going on would hide and show the same panel and report a switch that did not happen.
    if (tabIndex == current) return;
    // Listeners run while current still holds the old index. Going from 1 to 2 passes (1, 2) while
    // CurrentTabIndex still returns 1.
    OnTabChange.Invoke(current, tabIndex);
    previous = current;
    current = tabIndex;
    if (BaseUI* old = ContentAt(previous)) old->Hide();
    if (BaseUI* now = ContentAt(current)) now->Show();
    if (TabButtonUI* old = ButtonAt(previous)) old->SetActiveTab(false);
    button->SetActiveTab(true);
    // Comes last so that listeners find the indices, panels and buttons already switched.
    RaiseChanged();
}

void TabsUI::HideCurrentTab() {
    if (BaseUI* content = ContentAt(current)) content->Hide();
}

// What is measured is fixed by index: the panel itself for tabs 0 and 3, its first child for tab
// 2, and 0 for others. Reordering the panels changes the result.
float TabsUI::CalculateTabContentHeight(int tabIndex) const {
    const BaseUI* content = ContentAt(tabIndex);
    if (!content) return 0;
    const RectTransform* rect = nullptr;
    switch (tabIndex) {
        case 0:
        case 3:
            rect = content->GetComponent<RectTransform>();
            break;
        case 2: {
            Transform* first = content->transform().GetChild(0);
            rect = first ? first->gameObject()->GetComponent<RectTransform>() : nullptr;
            break;
        }
        default:
            return 0;
    }
    return rect ? rect->Height() : 0.0f;
}

void TabsUI::RaiseChanged() {
    tabChangedEvent.tabName = tabName;
    tabChangedEvent.previous = previous;
    tabChangedEvent.current = current;
    tabChangedEvent.Trigger();
}

}  // namespace rh
