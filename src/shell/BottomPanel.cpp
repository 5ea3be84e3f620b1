/*
 * Keeps the tab locks and the side-mode key notice current. Start subscribes to the next-level and
 * purchase events; both lead to the same lock check that Start also runs once, and OnDestroy
 * removes both subscriptions. The notice works from a table of key states seeded by the
 * constructor.
 */
#include "shell/BottomPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "framework/ui/TabsUI.h"
#include "shell/MainBottomTab.h"
#include "shell/UIMainManager.h"

namespace rh {

BottomPanel::BottomPanel() {
    // CheckShowAdsGetKey only overwrites rows that exist, so a mode without a row here has its
    // reports ignored.
    for (GameMode mode : {GameMode::BossHunt, GameMode::RescueCitizen, GameMode::Expedition})
        gameModeKeyStatuses.push_back({mode, KeyStatus::FeatureLock});
}

void BottomPanel::Start() {
    BaseUI::Start();
    EventManager::Instance().AddListener(this, &BottomPanel::OnNextLevel);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) {
        if (TabsUI* tabs = ui->mainTabs.Get()) tabs->SetInfo();
    }
    CheckUnlockTabs();
    EventManager::Instance().AddListener(this, &BottomPanel::OnIap);
    if (GameObject* noti = notiHasAdsGetKey.Get()) noti->SetActive(false);
}

void BottomPanel::OnDestroy() {
    EventManager::Instance().RemoveListener(this, &BottomPanel::OnNextLevel);
    EventManager::Instance().RemoveListener(this, &BottomPanel::OnIap);
}

void BottomPanel::OnNextLevel(NextLevelEvent&) {
    CheckUnlockTabs();
}

void BottomPanel::OnIap(IAPEvent&) {
    CheckUnlockTabs();
}

void BottomPanel::CheckUnlockTabs() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    TabsUI* tabs = ui ? ui->mainTabs.Get() : nullptr;
    if (!tabs) return;
    for (const Ref<TabButtonUI>& button : tabs->Tabs()) {
        // The cast skips empty entries and tabs of another kind.
        if (auto* tab = dynamic_cast<MainBottomTab*>(button.Get())) tab->CheckUnlockState();
    }
}

void BottomPanel::CheckShowAdsGetKey(GameModeKeyStatus status) {
    for (GameModeKeyStatus& entry : gameModeKeyStatuses) {
        if (entry.gameMode == status.gameMode) entry.keyStatus = status.keyStatus;
    }
    const auto any = [this](KeyStatus key) {
        return std::any_of(gameModeKeyStatuses.begin(), gameModeKeyStatuses.end(),
                           [key](const GameModeKeyStatus& s) { return s.keyStatus == key; });
    };
    // The whole table decides, not just the row that changed: with BossHunt at
    // WatchAdsToGetKeyAble and RescueCitizen at HaveFreeKey the notice stays hidden until
    // RescueCitizen leaves that state.
    const bool show = any(KeyStatus::WatchAdsToGetKeyAble) && !any(KeyStatus::HaveFreeKey);
    if (GameObject* noti = notiHasAdsGetKey.Get()) noti->SetActive(show);
}

}  // namespace rh
