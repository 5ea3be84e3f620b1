#pragma once
// The cover shown while the store works on a purchase: a dimmed screen with an icon that turns a full circle
// every six seconds, linearly and without end, on real time (it turns while a pop-up holds the game still).
// It starts from upright each time it shows and stops when hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rh {

class RectTransform;

class IapLoadingPanel : public Component {
public:
    static constexpr float DEGREES_PER_SECOND = 60.0f;

    Ref<RectTransform> loadingIcon;

    // The icon's turn so far, 0 .. 360 (degrees about its z axis, clockwise as the screen shows it).
    float Angle() const { return angle_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    float angle_ = 0;
};

}  // namespace rh
