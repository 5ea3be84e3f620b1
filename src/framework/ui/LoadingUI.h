#pragma once
// The cloud cover shown while something loads: two clouds close in from the sides, the load runs behind them,
// and they part again.
//
//   co_await loading->CoLoading(CoLoadMap(next, setUp));
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class RectTransform;

class LoadingUI : public BaseUI {
public:
    Ref<RectTransform> leftCloud;
    Ref<RectTransform> rightCloud;
    float cloudStartX = 1400.0f;
    // Seconds of real time each way.
    float cloudMoveTime = 1.0f;

    // Shows the cover, closes the clouds, runs `coLoadAction` to its end, parts the clouds and hides the cover.
    Coroutine CoLoading(Coroutine coLoadAction);
    // The clouds are closing, closed or parting.
    bool IsLoading() const { return loading_; }

protected:
    void Start() override;

private:
    Coroutine MoveClouds(float leftX, float rightX, Ease ease);
    bool loading_ = false;
    // Its element has set itself up (a show before that would be undone by the element's start).
    bool ready_ = false;
};

}  // namespace rh
