/*
 * Drives the bottom bar's tabs and their placeholder pages. A tab turns its index into an unlock
 * stage, compares that with the player's stage and stores the resulting lock state, which picks
 * the icon, the lock mark and the answer to a tap. Selecting a tab animates its layout size and
 * icon scale from the sizes read at Awake. Full-screen pages switch the game view's panels off as
 * they start to appear and back on as they start to leave.
 */
#include "shell/MainBottomTab.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/UIMainManager.h"

namespace rh {

void MainBottomTab::Awake() {
    TabButtonUI::Awake();
    // These sizes are the base for the enlarged and the normal state, so they are read once,
    // before an animation can change them.
    if (LayoutElement* layout = uiLayoutElement.Get()) {
        orginalWidth = layout->preferredWidth;
        originalHeight = layout->preferredHeight;
    }
}

void MainBottomTab::OnDestroy() {
    animSeq.Kill();
}

int MainBottomTab::GetUnlockStage() const {
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (!config) return 1;
    switch (index) {
        case 0:
            return config->GetWeaponGroupUnlockStage();
        case 1:
            // The tab opens with the earliest of its three modes: stages 8, 5 and 12 give 5.
            return std::min(
                {config->stageUnlockZombieCapture, config->stageUnlockExpedition, config->stageUnlockChipSocket});
        case 3:
            return config->GetBossRaidUnlockStage();
        case 4:
            return config->stageUnlockShop;
        default:
            return 1;
    }
}

void MainBottomTab::CheckUnlockState() {
    const int unlockStage = GetUnlockStage();
    if (unlockStage <= 0) {
        SetLockState(LockState::PermanentLock);
        return;
    }
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // Without a profile the player counts as being at stage 1. Reaching the stage is enough: with
    // an unlock stage of 5, stage 4 is locked and stage 5 is open.
    const int stage = player ? player->currentGameStage : 1;
    SetLockState(stage < unlockStage ? LockState::TemporaryLock : LockState::Unlock);
}

void MainBottomTab::SetLockState(LockState state) {
    lockState = state;
    const bool unlocked = state == LockState::Unlock;
    // Both kinds of lock look the same here; they differ in the tooltip that a tap brings up.
    if (GameObject* lock = lockIcon.Get()) lock->SetActive(!unlocked);
    if (Image* image = icon.Get()) image->sprite = unlocked ? unlockIconSprite : lockIconSprite;
}

void MainBottomTab::OnLockClicked() {
    switch (lockState) {
        case LockState::TemporaryLock:
            ScreenHooks::ShowTooltip(fmt::format("{} {}", Localization::Get("Text_UnlockAtStage"), GetUnlockStage()));
            break;
        case LockState::PermanentLock:
            ScreenHooks::ShowTooltipWord("Text_ComingSoon");
            break;
        case LockState::Unlock:
            break;
    }
}

void MainBottomTab::SetActiveEffect(bool isActive) {
    TabButtonUI::SetActiveEffect(isActive);
    // The running sequence is ended before a new one starts, so that quick tab changes don't leave
    // two sequences writing the same sizes.
    animSeq.Kill(true);
    Ref<LayoutElement> layout(uiLayoutElement.Get());
    Ref<RectTransform> iconRect(iconTrans.Get());
    // Targets come from the stored sizes and not from the current ones, so repeated selection
    // doesn't add up: a width of 196 goes to 294 and back to 196.
    const float width = isActive ? orginalWidth * ACTIVE_WIDTH : orginalWidth;
    const float height = isActive ? originalHeight * ACTIVE_HEIGHT : originalHeight;
    const float scale = isActive ? ACTIVE_ICON_SCALE : 1.0f;
    animSeq = Tween::NewSequence();
    if (layout) {
        // The getters and setters hold a reference and test it at each call, because the layout
        // element may be gone while the tween still runs.
        animSeq.Join(Tween::To([layout] { return layout ? layout->preferredWidth : 0.0f; },
                               [layout](float w) {
                                   if (layout) layout->preferredWidth = w;
                               },
                               width, EFFECT_SECONDS));
        animSeq.Join(Tween::To([layout] { return layout ? layout->preferredHeight : 0.0f; },
                               [layout](float h) {
                                   if (layout) layout->preferredHeight = h;
                               },
                               height, EFFECT_SECONDS));
    }
    if (iconRect) {
        animSeq.Join(Tween::To([iconRect] { return iconRect ? iconRect->transform().localScale() : Vector3(1, 1, 1); },
                               [iconRect](Vector3 s) {
                                   if (iconRect) iconRect->transform().SetLocalScale(s);
                               },
                               Vector3(scale, scale, scale), EFFECT_SECONDS));
    }
    // Ties the sequence to this component's lifetime, in addition to the kill in OnDestroy.
    animSeq.SetLink(LifeToken());
}

void MainTabPage::Show() {
    BaseUI::Show();
    if (!screenName.empty()) Log::Infof("Main tabs: the {} screen would open here (not built yet)", screenName);
}

void MainTabPage::OnInAnimationStart() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    if (fullScreen && ui) ui->ShowGameViewPanels(false);
}

void MainTabPage::OnOutAnimationStart() {
    UIMainManager* ui = UIMainManager::ExistingInstance();
    if (fullScreen && ui) ui->ShowGameViewPanels(true);
}

}  // namespace rh
