#pragma once
// The small pop-up that shows how the total power changed: the new figure, and the difference in the rise
// or fall colour, with a pulse. It closes itself after `showTime` seconds of real time; each new change
// restarts that wait. It takes no touches: the screen below stays usable while it shows.
//
// It installs PowerScreenHooks::showPowerChange while it exists.
#include "engine/core/BigInteger.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"

namespace rh {

class RectTransform;
class Text;

class TotalPowerPanel : public BaseUI {
public:
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr float PULSE_SECONDS = 0.15f;

    Ref<Text> oldPowerTxt;
    Ref<RectTransform> newPowerGroup;
    Ref<Text> newPowerTxt;
    Color upColor{0.35f, 1.0f, 0.35f, 1.0f};
    Color downColor{1.0f, 0.3f, 0.3f, 1.0f};
    float showTime = 2.0f;
    // Off for a copy that serves another screen as a number notice: it then leaves the power-change hook to
    // the main one. Set before the panel wakes.
    bool installsPowerHook = true;
    Sequence closeSequence;

    void SetInfo(const BigInteger& totalPower, const BigInteger& newTotalPower);
    bool IsPulsing() const { return pulse_.IsActive(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static TotalPowerPanel* hookOwner_;
    TweenHandle pulse_;
};

}  // namespace rh
