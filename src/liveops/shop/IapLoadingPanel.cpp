/*
 * Keeps one angle moving with unscaled time and writes it to the icon's rotation, starting again
 * from zero at each enable.
 */
#include "liveops/shop/IapLoadingPanel.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace rh {

void IapLoadingPanel::OnEnable() {
    angle_ = 0;
    Apply();
}

void IapLoadingPanel::Update() {
    // The remainder wraps 359.5 plus 1 to 0.5.
    angle_ = std::fmod(angle_ + DEGREES_PER_SECOND * Time::unscaledDeltaTime(), 360.0f);
    Apply();
}

void IapLoadingPanel::Apply() {
    if (RectTransform* icon = loadingIcon.Get()) icon->transform().SetLocalEulerAngles({0, 0, -angle_});
}

}  // namespace rh
