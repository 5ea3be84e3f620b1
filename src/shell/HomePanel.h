#pragma once
// The home page of the main tabs: the battle view itself, with the upgrade buttons at its foot.
#include "framework/ui/BaseUI.h"

namespace rh {

class HomePanel : public BaseUI {
public:
    // Starts the battle: the home page gives way to the in-battle panel.
    void OnStartBattle();
};

}  // namespace rh
