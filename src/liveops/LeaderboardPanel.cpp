/*
 * Shows the leaderboard pop-up, whose three sub-panels sit on one strip that slides sideways under
 * the tab buttons. It opens either with its tabs or, after a win, on the ranking alone, and both
 * ways store a callback to run when it closes. The sub-panels are filled as the opening animation
 * starts, which also turns the game view off; the closing animation turns it back on and then runs
 * the callback. Leaderboard events refresh only the notification dots.
 */
#include "liveops/LeaderboardPanel.h"

#include "battle/BattleEvents.h"
#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "liveops/LeaderboardManager.h"
#include "liveops/leaderboard/LeaderboardSubPanels.h"
#include "shell/ServiceManager.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

// Tints the Image on the button's own object; a missing button or image is skipped.
void SetButtonColor(Button* button, Color color) {
    if (!button) return;
    if (Image* image = button->GetComponent<Image>()) image->color = color;
}

// Camera and game panels are switched together, and each is skipped when it has no instance.
void ShowGameView(bool shown) {
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(shown);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(shown);
}

}  // namespace

void LeaderboardPanel::Start() {
    BaseUI::Start();
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &LeaderboardPanel::OnStopBattle);
    bus.AddListener(this, &LeaderboardPanel::OnLeaderboardChange);
    // The click handlers outlive this call, so they hold a reference that is tested on each click
    // instead of a bare this.
    Ref<LeaderboardPanel> self(this);
    const auto wire = [&](Button* button, std::function<void(LeaderboardPanel&)> action) {
        if (button)
            button->onClick.AddListener([self, action] {
                if (self) action(*self.Get());
            });
    };
    wire(buttonClose.Get(), [](LeaderboardPanel& p) { p.Hide(); });
    wire(buttonRanking.Get(), [](LeaderboardPanel& p) { p.MoveToTab(Tab::Ranking); });
    wire(buttonReward.Get(), [](LeaderboardPanel& p) { p.MoveToTab(Tab::Reward); });
    wire(buttonAchievement.Get(), [](LeaderboardPanel& p) { p.MoveToTab(Tab::Achievement); });
    if (RectTransform* strip = containerSubPanel.Get()) {
        // The sub-panels side by side: ranking on the left, reward in the middle, achievement on the right.
        const Tab tabs[] = {Tab::Ranking, Tab::Reward, Tab::Achievement};
        // Each child is placed opposite to the strip's position for its tab. With a width of 1080
        // the ranking sits at -1080, and moving the strip to 1080 brings it to 0. The order of the
        // children must match tabs.
        for (int i = 0; i < 3; ++i) {
            if (RectTransform* sub = strip->GetChild(i)) sub->anchoredPosition.x = -StripX(tabs[i]);
        }
    }
    // Sets the dots once now, since the event may have fired before this panel was listening.
    RefreshNotifications();
}

// Undoes the registrations of Start and stops the slide, so that neither calls into a destroyed
// panel.
void LeaderboardPanel::OnDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(this, &LeaderboardPanel::OnStopBattle);
    bus.RemoveListener(this, &LeaderboardPanel::OnLeaderboardChange);
    stripMove_.Kill();
}

// The strip's x that brings a tab into view: plus one width, zero or minus one width.
float LeaderboardPanel::StripX(Tab tab) const {
    switch (tab) {
        case Tab::Ranking:
            return canvasWidth;
        case Tab::Reward:
            return 0.0f;
        case Tab::Achievement:
            break;
    }
    return -canvasWidth;
}

// Only the sign of x counts, so a strip caught in mid-slide belongs to the side it is on. Without
// a strip the answer is Reward.
LeaderboardPanel::Tab LeaderboardPanel::TabInView() const {
    const float x = containerSubPanel ? containerSubPanel->anchoredPosition.x : 0.0f;
    return x > 0.0f ? Tab::Ranking : x < 0.0f ? Tab::Achievement : Tab::Reward;
}

void LeaderboardPanel::ColourTabs(Tab selected) {
    SetButtonColor(buttonRanking.Get(), selected == Tab::Ranking ? colorSelectedTab : colorUnselectedTab);
    SetButtonColor(buttonReward.Get(), selected == Tab::Reward ? colorSelectedTab : colorUnselectedTab);
    SetButtonColor(buttonAchievement.Get(), selected == Tab::Achievement ? colorSelectedTab : colorUnselectedTab);
}

void LeaderboardPanel::MoveToTab(Tab tab) {
    // An earlier slide must end first, or two tweens would write the same x. The new one starts
    // from wherever the strip stands.
    stripMove_.Kill();
    ColourTabs(tab);
    RectTransform* strip = containerSubPanel.Get();
    if (!strip) return;
    stripMove_ = Tween::Value(strip->anchoredPosition.x, StripX(tab), TAB_MOVE_SECONDS,
                              [strip](float x) { strip->anchoredPosition.x = x; })
                     .SetEase(Ease::OutSine)
                     .SetUpdate(true)
                     .SetLink(strip->LifeToken());
}

void LeaderboardPanel::SetTabButtonsShown(bool shown) {
    for (Button* b : {buttonClose.Get(), buttonRanking.Get(), buttonReward.Get(), buttonAchievement.Get()}) {
        if (b) b->gameObject()->SetActive(shown);
    }
}

// The strip is not moved, so the panel opens on the tab that was last in view.
void LeaderboardPanel::ShowNormally(std::function<void()> onHide) {
    OnHide = std::move(onHide);
    SetTabButtonsShown(true);
    // Must precede Show, because the opening handler scrolls to the player when the post-win view
    // is on.
    if (UILeaderboardSubPanel_Ranking* ranking = panelRanking.Get()) ranking->StopPostWin();
    Show();
}

// Jumps to the ranking without a slide and hides the close button along with the tabs, so these
// buttons cannot end or leave the post-win view.
void LeaderboardPanel::ShowLeaderboardRankingOnly(std::function<void()> onHide) {
    OnHide = std::move(onHide);
    // A slide still running would pull the strip away from the position set next.
    stripMove_.Kill();
    if (RectTransform* strip = containerSubPanel.Get()) strip->anchoredPosition.x = StripX(Tab::Ranking);
    SetTabButtonsShown(false);
    if (UILeaderboardSubPanel_Ranking* ranking = panelRanking.Get()) {
        ranking->Fill();
        ranking->ShowPostWin();
    }
    Show();
    if (!IsVisible()) {
        // The pop-up could not show: the chain must not wait for a hide that never comes.
        if (UILeaderboardSubPanel_Ranking* ranking = panelRanking.Get()) ranking->StopPostWin();
        std::function<void()> next = std::move(OnHide);
        // OnHide is cleared before the call, so a callback that opens the panel again can store a
        // new one without losing it.
        OnHide = nullptr;
        if (next) next();
    }
}

void LeaderboardPanel::UpdateUIAchievement() {
    if (UILeaderboardSubPanel_Achievement* achievement = panelAchievement.Get()) achievement->Fill();
}

void LeaderboardPanel::OnInAnimationStart() {
    if (UILeaderboardSubPanel_Ranking* ranking = panelRanking.Get()) {
        ranking->Fill();
        // Filling comes first, so the scroll works on the current rows.
        if (ranking->IsPostWinShown()) ranking->ScrollToPlayer();
    }
    if (UILeaderboardSubPanel_Reward* reward = panelReward.Get()) reward->Fill();
    UpdateUIAchievement();
    // Neither way of opening colours the tabs, so the selection is taken from where the strip
    // stands.
    ColourTabs(TabInView());
    ShowGameView(false);
}

// The callback goes last: if it opens another screen that hides the game view, this handler no
// longer turns the view back on.
void LeaderboardPanel::OnOutAnimationStart() {
    std::function<void()> next = std::move(OnHide);
    OnHide = nullptr;
    if (UILeaderboardSubPanel_Ranking* ranking = panelRanking.Get()) ranking->StopPostWin();
    ShowGameView(true);
    if (next) next();
}

// Without the services or the manager both dots are switched off.
void LeaderboardPanel::RefreshNotifications() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    const LeaderboardManager* manager = services ? services->LeaderboardManager.get() : nullptr;
    if (GameObject* dot = imageNotifyButtonReward.Get())
        dot->SetActive(manager && manager->CanWeClaimDailyRankingRewardNow());
    if (GameObject* dot = imageNotifyButtonAchievement.Get())
        dot->SetActive(manager && manager->IsThereAnyAchievementRewardToClaim());
}

void LeaderboardPanel::OnStopBattle(StopBattleEvent&) {
    if (IsVisible()) Hide();
}

// The rows are not refilled here; they are brought up to date when the panel next opens.
void LeaderboardPanel::OnLeaderboardChange(LeaderboardChangeEvent&) {
    RefreshNotifications();
}

}  // namespace rh
