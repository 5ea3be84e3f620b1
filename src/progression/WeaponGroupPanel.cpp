/*
 * Runs the equipment screen's tab bar: it locks and unlocks the tabs, sets the bar up once at
 * least one tab is open, and slides a highlight to the chosen tab. CheckUnlockTabs is the centre;
 * it runs after the first frame and again on NextLevelEvent, and has each tab compare its unlock
 * stage with the player's current stage. Tab changes come back through the OnTabChange listener
 * and move the highlight. A tab's index must be set before its lock is checked, because the index
 * selects the stage.
 */
#include "progression/WeaponGroupPanel.h"

#include <fmt/format.h>

#include "battle/BattleEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "modes/RaidRewardProfile.h"
#include "progression/EquipmentScreenHooks.h"
#include "progression/TrainHeadPanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"

namespace rh {

// ---------------------------------------------------------------------------------------------------------------
// Tab button

void WeaponGroupTab::Start() {
    TakeFontSize();
}

void WeaponGroupTab::OnDestroy() {
    fontTween_.Kill();
}

// Records the resting size once, from Start or from the first SetActiveEffect, whichever comes
// first. Without the flag, a call in the middle of an animation could take a half-grown size as
// the resting one. While there is no text the flag stays false, so a later call can still record
// it.
void WeaponGroupTab::TakeFontSize() {
    if (fontSizeTaken_ || !tabTxt) return;
    fontSizeTaken_ = true;
    originFontSize = tabTxt->fontSize;
}

// A missing config or an index outside the enum gives 1, which leaves the tab open even for a
// player on the first stage.
int WeaponGroupTab::GetUnlockStage() const {
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (!config) return 1;
    switch (static_cast<WeaponGroupTabType>(index)) {
        case WeaponGroupTabType::TrainHead:
            // While the event is showing, the train head tab follows the raid profile's stage;
            // without that profile it falls back to the configured one.
            if (EquipmentScreenHooks::NewYearEventShowing()) {
                if (const RaidRewardProfile* raid = GameManager::Profile<RaidRewardProfile>()) return raid->stageShow;
            }
            return config->stageUnlockTrainHead;
        case WeaponGroupTabType::Pet:
            return config->stageEnableEquipPet;
        case WeaponGroupTabType::Weapon:
            return config->stageEnableEquipWeapon;
        case WeaponGroupTabType::Tech:
            // Any value of 0 or less becomes a permanent lock in CheckUnlockState.
            return -1;
    }
    return 1;
}

// The stage itself already opens the tab: with an unlock stage of 5, a player at 4 finds it locked
// and a player at 5 finds it open. Without a player profile the current stage counts as 1.
void WeaponGroupTab::CheckUnlockState() {
    const int stage = GetUnlockStage();
    if (stage <= 0) {
        SetLockState(LockState::PermanentLock);
        return;
    }
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const int current = player ? player->currentGameStage : 1;
    SetLockState(current < stage ? LockState::TemporaryLock : LockState::Unlock);
}

// The lock object covers both kinds of lock; only OnLockClicked tells them apart. The state is
// stored even when there is no lock object.
void WeaponGroupTab::SetLockState(LockState state) {
    lockState = state;
    if (GameObject* lock = lockGo.Get()) lock->SetActive(state != LockState::Unlock);
}

void WeaponGroupTab::OnLockClicked() {
    switch (lockState) {
        case LockState::TemporaryLock:
            // The stage is worked out again at the click, so the tooltip follows the event's
            // current state and not the one at the last check.
            ScreenHooks::ShowTooltip(fmt::format("{} {}", Localization::Get("Text_UnlockAtStage"), GetUnlockStage()));
            break;
        case LockState::PermanentLock:
            ScreenHooks::ShowTooltip(Localization::Get("Text_ComingSoon"));
            break;
        case LockState::Unlock:
            break;
    }
}

void WeaponGroupTab::SetActiveEffect(bool isActive) {
    Text* text = tabTxt.Get();
    if (!text) return;
    // Must come before the tween below, which changes the very size that is recorded here.
    TakeFontSize();
    text->color = isActive ? m_Colors.normalColor : m_Colors.disabledColor;
    // Stops a running animation so that two tweens do not write the same size. The new one starts
    // from the size the text has now, so a quick change of tabs does not jump.
    fontTween_.Kill();
    Ref<Text> target(text);
    fontTween_ = Tween::To([target] { return target ? target->fontSize : 0.0f; },
                           [target](float size) {
                               if (target) target->fontSize = size;
                           },
                           isActive ? chosenFontSize : originFontSize, EFFECT_SECONDS)
                     .SetUpdate(true)
                     .SetLink(LifeToken());
}

// ---------------------------------------------------------------------------------------------------------------
// Panel

void WeaponGroupPanel::Start() {
    BaseUI::Start();
    EventManager::Instance().AddListener<NextLevelEvent>(this, [this](NextLevelEvent&) { CheckUnlockTabs(); });
    if (TabsUI* tabs = weaponTabs.Get()) {
        Ref<WeaponGroupPanel> self(this);
        // OnDestroy does not remove this listener, so it holds a Ref and checks that the panel
        // still exists.
        tabs->OnTabChange.AddListener([self](int previous, int current) {
            if (self) self->OnTabChanged(previous, current);
        });
    }
    // The tab bar is set up once the first frame has laid the buttons out.
    StartCoroutine([](Ref<WeaponGroupPanel> me) -> Coroutine {
        // The panel is passed as a parameter and not captured: the coroutine keeps its own copy of
        // a parameter, while captures live in the temporary lambda, which is gone once this
        // statement ends. The panel may be destroyed during the wait, hence the check after it.
        co_await WaitForEndOfFrame{};
        if (me) me->CheckUnlockTabs();
    }(Ref<WeaponGroupPanel>(this)));
}

void WeaponGroupPanel::OnDestroy() {
    EventManager::Instance().RemoveAllListeners(this);
    highlightTween_.Kill();
}

// Relies on the train heads being the first tab content. Anything else there, or no content at
// all, gives null, which the callers check.
TrainHeadPanel* WeaponGroupPanel::GetTrainHeadPanel() const {
    const TabsUI* tabs = weaponTabs.Get();
    if (!tabs || tabs->tabContents.empty()) return nullptr;
    return dynamic_cast<TrainHeadPanel*>(tabs->tabContents.front().Get());
}

// Does two jobs: the locks are refreshed on every call, while the bar is set up only once, on the
// first call that finds an open tab.
void WeaponGroupPanel::CheckUnlockTabs() {
    TabsUI* tabs = weaponTabs.Get();
    if (!tabs) return;
    int firstOpen = -1;
    for (size_t i = 0; i < tabs->tabBtns.size(); ++i) {
        if (auto* tab = dynamic_cast<WeaponGroupTab*>(tabs->tabBtns[i].Get())) {
            // The index is the position in the bar. A button of another class is skipped but still
            // counted, so the tabs after it keep their true positions.
            tab->index = static_cast<int>(i);
            tab->CheckUnlockState();
            if (firstOpen < 0 && tab->lockState == LockState::Unlock) firstOpen = static_cast<int>(i);
        }
    }
    // Later calls stop here, so a new stage refreshes the locks without setting the bar up again
    // or moving the highlight.
    if (tabBarReady_) return;
    // Before any tab opens there is nothing to show; the bar is set up when the first one does.
    if (firstOpen < 0) return;
    TabButtonUI* preferred =
        tabs->defaultTabIndex >= 0 && tabs->defaultTabIndex < static_cast<int>(tabs->tabBtns.size())
            ? tabs->tabBtns[static_cast<size_t>(tabs->defaultTabIndex)].Get()
            : nullptr;
    // Done before SetInfo so that the bar does not start on a locked tab. With a default of 2
    // still locked and tab 0 open, the default becomes 0; a default that is open is kept.
    if (!preferred || preferred->lockState != LockState::Unlock) tabs->defaultTabIndex = firstOpen;
    tabs->SetInfo();
    tabBarReady_ = true;
    // Zero seconds puts the highlight in place at once, with no slide on the first showing.
    MoveHighlightTo(tabs->CurrentTabIndex(), 0.0f);
}

void WeaponGroupPanel::OnTabChanged(int previousIndex, int currentIndex) {
    (void)previousIndex;
    // Ends the previous slide first, or two tweens would pull the highlight to different tabs.
    highlightTween_.Kill();
    MoveHighlightTo(currentIndex, tabChangedDuration);
}

// Does nothing on a missing part or an index outside the bar.
void WeaponGroupPanel::MoveHighlightTo(int index, float seconds) {
    TabsUI* tabs = weaponTabs.Get();
    RectTransform* highlight = tabChosenBgTrans.Get();
    if (!tabs || !highlight || index < 0 || index >= static_cast<int>(tabs->tabBtns.size())) return;
    TabButtonUI* button = tabs->tabBtns[static_cast<size_t>(index)].Get();
    RectTransform* target = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!target) return;
    // An anchored position is relative to the node's own anchors, so the highlight lines up only
    // while it shares the buttons' parent space and anchors.
    const Vector2 end = target->anchoredPosition;
    if (seconds <= 0.0f) {
        highlight->anchoredPosition = end;
        return;
    }
    Ref<RectTransform> moved(highlight);
    highlightTween_ = Tween::To([moved] { return moved ? moved->anchoredPosition : Vector2(); },
                                [moved](Vector2 p) {
                                    if (moved) moved->anchoredPosition = p;
                                },
                                end, seconds)
                          .SetUpdate(true)
                          .SetLink(LifeToken());
}

// The train heads are told whichever tab is showing.
void WeaponGroupPanel::OnInAnimationStart() {
    if (TrainHeadPanel* heads = GetTrainHeadPanel()) {
        heads->GotoCurrentTrain();
        heads->CheckDisableScrollViewForTutorial();
    }
}

void WeaponGroupPanel::OnOutAnimationStart() {
    if (TrainHeadPanel* heads = GetTrainHeadPanel()) heads->OnOutAnimationStart();
}

}  // namespace rh
