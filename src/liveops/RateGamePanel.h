#pragma once
// The rating prompt. What the post-win chain needs of it: try to show, and run the action when it closes,
// at once when it does not show. When it is due comes with the sharing and rating feature; until then it is
// never due.
#include <functional>

#include "framework/ui/BaseUI.h"

namespace rh {

class RateGamePanel : public BaseUI {
public:
    void TryShow(std::function<void()> onHide);
};

}  // namespace rh
