/*
 * Switches the main screen's shared panels through the UIMainManager; without one both functions
 * do nothing, and a missing panel is skipped without stopping the rest.
 */
#include "modes/common/ModePanels.h"

#include "battle/InBattlePanel.h"
#include "framework/ui/TabsUI.h"
#include "shell/BottomPanel.h"
#include "shell/LeftPanel.h"
#include "shell/RightPanel.h"

namespace rh {

void SetLeftAndRightPanels(bool shown) {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    if (!ui) return;
    // Each column is tested on its own, so the right one still switches when the left one is
    // missing.
    for (BaseUI* column : {ui->leftColumn.Get(), ui->rightColumn.Get()}) {
        if (!column) continue;
        if (shown)
            column->Show();
        else
            column->Hide();
    }
}

void ShowNormalModePanels() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    if (!ui) return;
    if (TabsUI* tabs = ui->mainTabs.Get()) tabs->SetDefaultTab();
    if (auto* bottom = ui->GetPanel<BottomPanel>()) bottom->Show();
    if (auto* hud = ui->GetPanel<InBattlePanel>()) hud->Show();
    SetLeftAndRightPanels(true);
}

}  // namespace rh
