#pragma once
// The panel manager: a pool of dimming backgrounds and a one-at-a-time priority queue of panels.
//
// Queue: a panel shows at once when none is showing. Otherwise a panel below priority 0 is dropped; a panel of
// higher priority than the showing one takes its place, and the displaced panel waits in the queue to come
// back; any other panel waits. When the showing panel hides (through its BaseUI, or its element hidden
// directly), the waiting panel of highest priority shows.
#include <deque>
#include <vector>

#include "engine/core/Object.h"
#include "framework/singleton/Singleton.h"
#include "framework/ui/IUiManager.h"

namespace rh {

class BaseUI;
class Transform;
class UIBackground;

class UIManagerBase : public IUiManager {
public:
    bool isUseBackground = true;
    // The authored background, also the first one in the pool.
    Ref<UIBackground> background;
    std::deque<Ref<UIBackground>> backgroundQueue;
    // Sorted by ascending priority.
    std::vector<Ref<BaseUI>> pendingPanels;
    Ref<BaseUI> showingPanel;

    UIBackground* GetBackgroundPanel() override;
    void HideBackgroundPanel(UIBackground* bg, bool instantAction) override;
    void OnShowPanel(BaseUI* uiPanel, bool isInstant) override;
    void OnHidePanel(BaseUI* uiPanel, bool isInstant) override;
    void OnElementHidden(UIElement* element, bool isInstant) override;
    virtual void InitBackgroundQueue(int initCount);
    void InitPanelPriority();

protected:
    // The manager's set-up: one pooled copy of the background, and an empty queue.
    void InitManager(Transform& self);

private:
    UIBackground* MakeCopy();
    void Enqueue(BaseUI* ui);
    Transform* self_ = nullptr;
};

template <class T>
class UIManagerSingleton : public Singleton<T>, public UIManagerBase {
protected:
    void Init() override { InitManager(this->transform()); }
};

}  // namespace rh
