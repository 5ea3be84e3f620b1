/*
 * Both lookups go through the existing UIMainManager on each call and cache nothing, so callers
 * should re-query too.
 */
#include "shell/MainTabs.h"

#include "framework/ui/TabsUI.h"
#include "shell/UIMainManager.h"

namespace rh::main_tabs {

TabsUI* Bar() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    return ui ? ui->mainTabs.Get() : nullptr;
}

int Current() {
    const TabsUI* bar = Bar();
    return bar ? bar->CurrentTabIndex() : BATTLE;
}

}  // namespace rh::main_tabs
