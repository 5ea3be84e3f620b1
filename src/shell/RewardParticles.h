#pragma once
// Reward particles that fly from a reward's icon to the wallet icon of the main screen; the figure there
// refreshes when the first one arrives. The one place the reward screens ask for them.
#include "shell/ItemType.h"

namespace rh {

class RectTransform;

class RewardParticles {
public:
    // `count` particles of a gold or diamond reward from `from` to the wallet. Without the main screen's
    // particles the wallet figure is refreshed at once, so the shown total is always the credited one.
    static void CastToWallet(ItemType type, RectTransform* from, int count);
};

}  // namespace rh
