#include "liveops/RateGamePanel.h"

namespace rh {

void RateGamePanel::TryShow(std::function<void()> onHide) {
    if (onHide) onHide();
}

}  // namespace rh
