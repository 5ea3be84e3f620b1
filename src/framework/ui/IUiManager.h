#pragma once
// What an interface element asks of the panel manager above it.
namespace rh {

class BaseUI;
class UIBackground;
class UIElement;

class IUiManager {
public:
    virtual ~IUiManager() = default;
    virtual UIBackground* GetBackgroundPanel() = 0;
    virtual void HideBackgroundPanel(UIBackground* bg, bool instantAction) = 0;
    virtual void OnShowPanel(BaseUI* uiPanel, bool isInstant) = 0;
    virtual void OnHidePanel(BaseUI* uiPanel, bool isInstant) = 0;
    // An element below the manager has been hidden, by whatever path: the queue moves on when it was the
    // showing panel's.
    virtual void OnElementHidden(UIElement* element, bool isInstant) = 0;
};

}  // namespace rh
