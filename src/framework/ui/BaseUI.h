#pragma once
// The base of every panel: it drives its UIPanel and, with usePriority, takes part in its manager's
// one-at-a-time priority queue.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class UIPanel;

class BaseUI : public Component {
public:
    Ref<UIPanel> uiPanel;
    bool usePriority = false;
    // Higher shows first; below 0 never waits in the queue.
    int priority = 0;
    // Connect the four animation hooks to the element's events when the panel starts.
    bool connectAnimationHooks = true;

    UIPanel* UiElement() const { return uiPanel.Get(); }
    // By priority, ascending.
    int CompareTo(const BaseUI* other) const;

    virtual void OnInAnimationStart() {}
    virtual void OnInAnimationFinish() {}
    virtual void OnOutAnimationStart() {}
    virtual void OnOutAnimationFinish() {}
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const;

protected:
    void Awake() override;
    void Start() override;
};

// A panel that shows and hides its element directly, never through a queue.
class BaseUISerialize : public Component {
public:
    Ref<UIPanel> uiPanel;
    UIPanel* UiElement() const { return uiPanel.Get(); }
    bool IsVisible() const;
    virtual void Show();
    virtual void Hide();

protected:
    void Awake() override;
};

}  // namespace rh
