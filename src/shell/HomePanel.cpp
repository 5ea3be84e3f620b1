/*
 * Starts the battle and swaps this page for the in-battle panel; a missing controller or panel is
 * simply skipped.
 */
#include "shell/HomePanel.h"

#include "battle/GameController.h"
#include "shell/UIMainManager.h"

namespace rh {

void HomePanel::OnStartBattle() {
    if (GameController* battle = GameController::ExistingInstance()) battle->StartBattle();
    Hide();
    UIMainManager* ui = UIMainManager::ExistingInstance();
    if (BaseUI* hud = ui ? ui->inBattlePanel.Get() : nullptr) hud->Show();
}

}  // namespace rh
