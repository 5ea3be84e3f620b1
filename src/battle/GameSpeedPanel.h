#pragma once
// The double-speed pop-up: how many minutes one advertisement buys, and the button that watches it.
#include <string>

#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class Button;
class Text;

class GameSpeedPanel : public BaseUI {
public:
    static constexpr const char* AFFECTIVE_TIME_FORMAT = "Last {0} minutes";

    Ref<Text> affectiveTimeTxt;
    Ref<Button> activateBtn;
    Ref<Button> closeBtn;

    // Writes the configured minutes (as configured: 10.5 reads "10.5") and shows the pop-up.
    void SetInfo();
    // A rewarded advertisement; watched, the double speed starts and the pop-up hides.
    void OnActivateClick();
    void OnCloseClicked() { Hide(); }

    static std::string AffectiveTimeText(float minutes);

protected:
    void Awake() override;
};

}  // namespace rh
