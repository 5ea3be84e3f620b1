#pragma once
// Tab bars: one button per tab and one content panel per button. Exactly one tab is current once the bar is
// set up; a locked tab is never made current by a click.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "framework/events/GameEvent.h"
#include "framework/ui/TabChangedEvent.h"

namespace rh {

class BaseUI;
class Button;
class Image;
class LayoutElement;

enum class LockState { PermanentLock = 0, TemporaryLock = 1, Unlock = 2 };

class TabButtonUI : public Component {
public:
    Ref<Button> uiButton;
    Ref<Image> uiImage;
    Ref<LayoutElement> uiLayoutElement;
    LockState lockState = LockState::Unlock;
    // How the active state shows: colour tint or sprite swap (an animation transition is not supported).
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock m_Colors;
    SpriteState m_SpriteState;
    int index = 0;

    // Stores the index and makes the button's only click listener call `onTabButtonClicked(index)`.
    void SetInfo(int _index, std::function<void(int)> onTabButtonClicked);
    // The button is clickable only while its tab is not the current one.
    void SetActiveTab(bool isActive);
    virtual void SetLockState(LockState state) { lockState = state; }
    virtual void SetActiveEffect(bool isActive);
    virtual void OnLockClicked() {}

protected:
    void Awake() override;
};

class TabsUI : public Component {
public:
    // Raised before a switch with the old and the new index.
    UiEvent<int, int> OnTabChange;
    std::string tabName;
    std::vector<Ref<TabButtonUI>> tabBtns;
    std::vector<Ref<BaseUI>> tabContents;
    int defaultTabIndex = 0;
    TabChangedEvent tabChangedEvent;

    int CurrentTabIndex() const { return current; }
    int PreviousTabIndex() const { return previous; }
    const std::vector<Ref<TabButtonUI>>& Tabs() const { return tabBtns; }
    const std::vector<Ref<BaseUI>>& Contents() const { return tabContents; }

    // Checks the buttons against the contents and shows the default tab; the owner calls it when the screen is
    // set up.
    void SetInfo();
    void SetDefaultTab();
    void OnTabButtonClicked(int tabIndex);
    // The first tab whose button is unlocked; 0 (with an error) when there is none.
    int FindFirstUnlockTab();
    void HideCurrentTab();
    float CalculateTabContentHeight(int tabIndex) const;

private:
    void RaiseChanged();
    TabButtonUI* ButtonAt(int i) const;
    BaseUI* ContentAt(int i) const;
    int current = 0;
    int previous = 0;
};

}  // namespace rh
