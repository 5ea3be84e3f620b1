/*
 * Shows the result of a lost battle and leads to at most one retry per pop-up. SetInfosAndShow
 * stores the retry action, fills the goal rows and schedules the show. The opening animation
 * starts the countdown, which Update writes on the button and which ends in the same handler as a
 * press. That handler requests the advertisement, and its callback runs the stored action and
 * hides the panel.
 */
#include "battle/LosePanel.h"

#include <cmath>

#include "battle/BattleContext.h"
#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/UIPanel.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PanelNodes.h"
#include "shell/PlayerProfile.h"

namespace rh {

namespace {

// Only the value stands inside the colour tag: 3 of 10 gives a red 3 followed by "/10" in the
// label's own colour.
std::string RedOver(int value, int total) {
    return "<color=#FF0000>" + std::to_string(value) + "</color>/" + std::to_string(total);
}

}  // namespace

LosePanel* LosePanel::Create(RectTransform* canvas, int sortingOrder) {
    UIPanel* element = PanelNodes::Popup("LosePanel", canvas, sortingOrder);
    RectTransform* root = element->rectTransform();
    auto* ui = root->gameObject()->AddComponent<LosePanel>();
    ui->uiPanel = element;

    Image* frame = PanelNodes::Picture("Frame", root, {0.5f, 0.5f}, {900, 1000}, {}, Color(0.25f, 0.1f, 0.12f, 1));
    RectTransform* f = frame->rectTransform();
    ui->panel = f;
    PanelNodes::Label("Title", f, {0.5f, 1}, {800, 140}, {0, -30}, 84, {}, "Text_Defeat");

    RectTransform* zombies = PanelNodes::Node("GroupZombieGoal", f, {0.5f, 0.5f}, {760, 90}, {0, 160});
    PanelNodes::Label("Label", zombies, {0, 0.5f}, {500, 90}, {20, 0}, 44, {}, "Text_GoalKillZombie");
    ui->zombieGoalValue = PanelNodes::Label("Value", zombies, {1, 0.5f}, {220, 90}, {-20, 0}, 48);
    ui->groupZombieGoal = zombies->gameObject();

    RectTransform* boss = PanelNodes::Node("GroupBossGoal", f, {0.5f, 0.5f}, {760, 90}, {0, 60});
    PanelNodes::Label("Label", boss, {0, 0.5f}, {500, 90}, {20, 0}, 44, {}, "Text_GoalKillBoss");
    // The boss row's value is fixed text, so no reference to this label is kept.
    PanelNodes::Label("Value", boss, {1, 0.5f}, {220, 90}, {-20, 0}, 48, "<color=#FF0000>0</color>/1");
    ui->groupBossGoal = boss->gameObject();

    RectTransform* rescue = PanelNodes::Node("GroupRescueGoal", f, {0.5f, 0.5f}, {760, 90}, {0, -40});
    PanelNodes::Label("Label", rescue, {0, 0.5f}, {500, 90}, {20, 0}, 44, {}, "Text_GoalRescue");
    ui->rescueGoalValue = PanelNodes::Label("Value", rescue, {1, 0.5f}, {220, 90}, {-20, 0}, 48);
    ui->groupRescueGoal = rescue->gameObject();

    ui->retryButton = PanelNodes::MakeButton("RetryButton", f, {0.5f, 0}, {480, 150}, {0, 80},
                                             Color(0.9f, 0.5f, 0.1f, 1), "Btn_Retry");
    // The button's own label is kept because the countdown is written into it.
    ui->textRetry = ui->retryButton->gameObject()->GetComponentInChildren<Text>();
    Ref<LosePanel> self(ui);
    ui->retryButton->onClick.AddListener([self] {
        if (self) self->OnRetryClicked();
    });
    return ui;
}

std::string LosePanel::RetryWord(GameMode mode) {
    switch (mode) {
        case GameMode::Normal:
        case GameMode::ZombieCapture:
        case GameMode::Raid:
        case GameMode::SurvivalCamp:
            return "Btn_Retry";
        case GameMode::BossHunt:
        case GameMode::RescueCitizen:
            return "Text_Continue";
        default:
            return {};
    }
}

// Kills are not capped: 7 of 10 has a red 7, 10 of 10 is plain, and 12 of 10 reads "12/10".
std::string LosePanel::KillGoalText(int kills, int target) {
    if (kills < target) return RedOver(kills, target);
    return std::to_string(kills) + "/" + std::to_string(target);
}

void LosePanel::Start() {
    BaseUI::Start();
    if (RectTransform* f = panel.Get()) {
        // One factor for width and height keeps the frame's proportions; the root itself is not
        // scaled.
        const float s = PanelNodes::FrameScale(TABLET_SCALE);
        f->transform().SetLocalScale({s, s, 1});
    }
}

void LosePanel::OnDestroy() {
    pendingShow_.Kill();
}

void LosePanel::SetInfosAndShow(std::function<void()> retryAction, int targetEnemy, float, bool isBossLevel,
                                int recueNum) {
    _retryAction = std::move(retryAction);
    // Opens OnRetryClicked again for this pop-up; it stays closed after a retry until this point.
    retryPending_ = false;
    // Any negative target hides the row, while 0 still counts as a goal.
    if (GameObject* g = groupZombieGoal.Get()) g->SetActive(targetEnemy >= 0);
    if (Text* t = zombieGoalValue.Get(); t && targetEnemy >= 0) {
        const GameController* controller = GameController::ExistingInstance();
        t->SetText(KillGoalText(controller ? controller->killZombieCount : 0, targetEnemy));
    }
    if (GameObject* g = groupBossGoal.Get()) g->SetActive(isBossLevel);
    // The rescued number is red whatever its value, unlike the kills, which turn plain once the
    // target is met.
    if (GameObject* g = groupRescueGoal.Get()) g->SetActive(recueNum >= 0);
    if (Text* t = rescueGoalValue.Get(); t && recueNum >= 0)
        t->SetText(RedOver(recueNum, totalCitizenCount ? totalCitizenCount() : 0));
    const std::string word = RetryWord(BattleContext::Mode());
    if (Text* t = textRetry.Get(); t && !word.empty()) t->SetText(Localization::Get(word));
    // The loss is counted at once, not when the panel appears after waitTime.
    if (PlayerProfile* player = GameManager::Profile<PlayerProfile>()) player->AddLoseTimeCountForShowOfferBooster(1);

    Ref<LosePanel> self(this);
    // A second call during the wait replaces the first, so the panel is shown once, with the
    // latest values.
    pendingShow_.Kill();
    pendingShow_ = Tween::DelayedCall(waitTime, [self] {
                       if (!self) return;
                       self->Show();
                       PanelNodes::MainTabsBackToDefault();
                   }).SetLink(LifeToken());
}

void LosePanel::OnInAnimationStart() {
    autoCloseTimer = delayAutoClose;
    const std::string word = RetryWord(BattleContext::Mode());
    // Kept apart from the label's text so that Update adds the seconds to the bare word, not to
    // what it wrote a frame earlier.
    baseLabel_ = word.empty() ? std::string() : Localization::Get(word);
    countingDown_ = true;
}

void LosePanel::OnOutAnimationStart() {
    // Without this, the countdown could still run out and call the handler while the panel closes.
    countingDown_ = false;
}

void LosePanel::Update() {
    if (!countingDown_) return;
    // Tested before the subtraction, so the frame that reaches zero still shows "(0)" and the
    // retry follows on the next Update.
    if (autoCloseTimer <= 0.0f) {
        countingDown_ = false;
        OnRetryClicked();
        return;
    }
    // Unscaled time keeps the countdown running when the game's time scale is zero.
    autoCloseTimer -= Time::unscaledDeltaTime();
    // Rounded to the nearest second: 4.6 left reads "(5)" and 4.4 reads "(4)". The clamp keeps a
    // last step below zero from showing a negative number.
    if (Text* t = textRetry.Get())
        t->SetText(baseLabel_ + "(" + std::to_string(std::lround(std::max(autoCloseTimer, 0.0f))) + ")");
}

// Both the button and the countdown end here. A call while the panel is not visible does nothing
// and keeps the action.
void LosePanel::OnRetryClicked() {
    // One retry per pop-up: the countdown and a press (or two presses) while the advertisement plays must not
    // start the level twice.
    if (retryPending_ || !IsVisible()) return;
    // Set before the request, so the guard holds however soon or late the callback comes.
    retryPending_ = true;
    countingDown_ = false;
    Ref<LosePanel> self(this);
    AdRequests::ShowInterstitialAds([self] {
        if (!self) return;
        // Taken out and cleared before it runs: the action may call SetInfosAndShow again, and the
        // new action stored then must survive.
        std::function<void()> retry = std::move(self->_retryAction);
        self->_retryAction = nullptr;
        if (retry) retry();
        self->Hide();
    });
}

}  // namespace rh
