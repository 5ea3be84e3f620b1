#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace rh {

class RectTransform;

// Hides a "no advertising" icon once the no-advertising purchase is owned: the icon's object is deactivated,
// each of repositionTargets gets a left inset equal to its right inset (closing the gap the icon leaves), and
// the component goes.
class AutoSetAdsIconVisibility : public Component {
public:
    std::vector<RectTransform*> repositionTargets;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Hide();
};

}  // namespace rh
