#pragma once
// Raises the wagon limit after a rewarded advertisement: the current limit, the limit it would become, the
// advertisement button and a close button.
#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class Button;
class RectTransform;
class Text;

class WagonLimitPanel : public BaseUI {
public:
    static constexpr const char* AD_POSITION = "add_wagon_limit";

    Ref<Text> currentLimitTxt;
    Ref<Text> nextLimitTxt;
    Ref<Button> adsButton;
    Ref<Button> closeButton;

    // Lays the pop-up out under `canvas` (node "WagonLimitPanel").
    static WagonLimitPanel* Create(RectTransform* canvas, int sortingOrder);

    // The left panel's wagon button: fills the limits and shows the pop-up.
    void SetInfo();
    void OnAdsClicked();

private:
    bool adPending_ = false;
};

}  // namespace rh
