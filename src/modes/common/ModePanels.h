#pragma once
// Panel look-ups and the main-screen switches the side modes share.
#include <concepts>

#include "framework/ui/BaseUI.h"
#include "shell/UIMainManager.h"

namespace rh {

// The canvas's panel of exactly that type; null (logged by the registry) when it is missing, and null without
// a main screen (tools, unit tests).
template <class T>
requires std::derived_from<T, BaseUI> T* FindModePanel() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    return ui ? ui->GetPanel<T>() : nullptr;
}

// Shows or hides the left and right columns of the main screen.
void SetLeftAndRightPanels(bool shown);
// The main screen as the normal level has it: the default tab, the bottom bar, the in-battle panel and both
// columns shown.
void ShowNormalModePanels();

}  // namespace rh
