/*
 * Fills the side-mode page from the mode controllers and keeps its countdown text running while
 * the page is open. Start gives each row its controller, refreshes the page and begins listening
 * for level events; a refresh then goes row by row, and each row also reports its key status to
 * the bottom bar. The countdown subscription is taken when the page animates in and released when
 * it animates out or is destroyed. A loaded level can also start the Boss Hunt tutorial from here.
 */
#include "modes/common/BossRaidPanel.h"

#include <fmt/format.h>

#include "battle/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "framework/time/TimeUtils.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "modes/IExtraModeController.h"
#include "modes/common/ExtraModeInfoPanel.h"
#include "modes/common/ModePanels.h"
#include "shell/BottomPanel.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/TutorialProfile.h"

namespace rh {

namespace {
// While one of these three tutorials runs, the page opens with vertical scrolling off, so the list
// stays where it is.
bool TutorialHoldsTheList() {
    const std::string running = ScreenHooks::RunningTutorial();
    return running == "Expedition" || running == "BossHunt" || running == "FirstTimeRescue";
}
}  // namespace

// ---- ExtraModeUiItem ----

void ExtraModeUiItem::Init() {
    GameController* battle = GameController::ExistingInstance();
    // The controller is looked up once and kept; a null one makes RefreshInfo show the row as
    // locked.
    extraModeController = battle ? battle->GetExtraModeController(gameMode) : nullptr;
}

void ExtraModeUiItem::RefreshInfo() {
    // This status stands for a locked row; only the unlocked branch replaces it.
    KeyStatus status = KeyStatus::FeatureLock;
    IExtraModeController* mode = extraModeController;
    const bool unlocked = mode && mode->IsUnlock();
    if (GameObject* keys = keyGroup.Get()) keys->SetActive(unlocked);
    if (Button* enter = enterButton.Get()) enter->gameObject()->SetActive(unlocked);
    if (GameObject* lock = lockGroup.Get()) lock->SetActive(!unlocked);
    if (unlocked) {
        const bool hasKey = mode->HasKey();
        const bool canWatch = mode->CanWatchAdsForKey();
        if (Text* key = keyTxt.Get()) key->SetText(fmt::format("{} / {}", mode->GetKeyCount(), mode->GetMaxKey()));
        if (NotiNeuralPoint* dot = notiHasKey.Get()) dot->ChangeThisStatusNoti(hasKey);
        // The ads dot appears only once the keys have run out. With 0 keys and an ad available,
        // the key dot is off, this one is on and the status is WatchAdsToGetKeyAble; with 1 key,
        // the free key wins even if an ad could be watched.
        if (GameObject* adsDot = notiHasKeyAds.Get()) adsDot->SetActive(canWatch && !hasKey);
        status = hasKey ? KeyStatus::HaveFreeKey : canWatch ? KeyStatus::WatchAdsToGetKeyAble : KeyStatus::EndAllKey;
    } else {
        if (NotiNeuralPoint* dot = notiHasKey.Get()) dot->ChangeThisStatusNoti(false);
        if (GameObject* adsDot = notiHasKeyAds.Get()) adsDot->SetActive(false);
        // A mode without a controller is treated as stage 100, and from 100 up the text says it is
        // coming soon. A stage of 30 gives the unlock text followed by 30.
        const int stage = mode ? mode->GetUnlockStage() : 100;
        if (Text* description = descriptionTxt.Get()) {
            description->SetText(stage >= 100 ? Localization::Get("Text_ComingSoon")
                                              : fmt::format("{} {}", Localization::Get("Text_UnlockAtStage"), stage));
        }
    }
    // Locked rows report too, so the bottom bar hears from each row on each refresh.
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) {
        if (auto* bottom = ui->GetPanel<BottomPanel>()) bottom->CheckShowAdsGetKey({gameMode, status});
    }
}

void ExtraModeUiItem::EnterExtraMode() {
    // The dialog is filled before the profile check, so a missing profile or config stops only the
    // tutorial triggers.
    if (auto* dialog = FindModePanel<ExtraModeInfoPanel>()) dialog->SetInfo(gameMode, this);
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    if (!tutorial || !player || !config) return;
    const int stage = player->currentGameStage;
    // These three checks look at the stage and the finished tutorials, not at this row's gameMode,
    // so one press can report several triggers.
    if (!tutorial->isCompleteBossHunt && stage >= config->stageUnlockBossHunt)
        ScreenHooks::ReportTutorialTrigger("EnterBossHunt");
    if (!tutorial->isCompleteExpedition && stage >= config->stageUnlockExpedition)
        ScreenHooks::ReportTutorialTrigger("ChooseLevelExpedition");
    if (!tutorial->isCompleteRescue && stage >= config->stageUnlockRescueCitizen)
        ScreenHooks::ReportTutorialTrigger("ChooseLevelRescue");
}

// ---- BossRaidPanel ----

void BossRaidPanel::Start() {
    MainTabPage::Start();
    // Rows need their controllers before the first refresh, which would otherwise show them all as
    // locked.
    for (const Ref<ExtraModeUiItem>& item : extraModeItems) {
        if (ExtraModeUiItem* row = item.Get()) row->Init();
    }
    RefreshInfo();
    EventManager::Instance().AddListener(this, &BossRaidPanel::OnNextLevel);
    EventManager::Instance().AddListener(this, &BossRaidPanel::OnCompleteLoadLevel);
}

void BossRaidPanel::OnDestroy() {
    // The countdown callback holds this panel's pointer and is not an event listener, so it has to
    // be released separately.
    Unsubscribe();
    EventManager::Instance().RemoveAllListeners(this);
}

void BossRaidPanel::RefreshInfo() {
    bool anyUnlocked = false;
    for (const Ref<ExtraModeUiItem>& item : extraModeItems) {
        ExtraModeUiItem* row = item.Get();
        if (!row) continue;
        row->RefreshInfo();
        // Read after the row's own refresh; a single unlocked mode is enough to show the time
        // left.
        if (row->extraModeController && row->extraModeController->IsUnlock()) anyUnlocked = true;
    }
    if (GameObject* time = timeGroup.Get()) time->SetActive(anyUnlocked);
}

void BossRaidPanel::ScrollToTop() {
    // A normalized position of 1 is the top of the list and 0 the bottom.
    if (ScrollView* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void BossRaidPanel::ScrollToBottom() {
    if (ScrollView* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0.0f);
}

void BossRaidPanel::OnMissionKeyCountDownUpdated(int seconds) {
    if (Text* text = countDownTxt.Get()) text->SetText(TimeUtils::FormatTime(seconds));
}

void BossRaidPanel::OnInAnimationStart() {
    MainTabPage::OnInAnimationStart();
    if (ServiceManager* services = ServiceManager::ExistingInstance()) {
        // The text is set at once, so the page does not wait for the next countdown update to show
        // a time.
        OnMissionKeyCountDownUpdated(services->GetToMidnightCountDownTime());
        // A second subscription would overwrite the stored id, and the first could then no longer
        // be released.
        if (!subscribed_) {
            countDownSubscription_ =
                services->SubscribeToMidnightCountDown([this](int seconds) { OnMissionKeyCountDownUpdated(seconds); });
            subscribed_ = true;
        }
    }
    if (ScrollView* scroll = scrollRect.Get()) scroll->vertical = !TutorialHoldsTheList();
    RefreshInfo();
}

void BossRaidPanel::OnOutAnimationStart() {
    MainTabPage::OnOutAnimationStart();
    Unsubscribe();
}

// Reached from both closing and destruction; the flag makes the second call do nothing. It is
// cleared even when the service is already gone.
void BossRaidPanel::Unsubscribe() {
    if (!subscribed_) return;
    if (ServiceManager* services = ServiceManager::ExistingInstance())
        services->UnSubscribeToMidnightCountDown(countDownSubscription_);
    subscribed_ = false;
}

void BossRaidPanel::OnNextLevel(NextLevelEvent&) {
    RefreshInfo();
}

// This repeats after each loaded level until the tutorial is complete, provided the mode is
// unlocked. Other popups are closed first so that they do not cover the tutorial.
void BossRaidPanel::OnCompleteLoadLevel(CompleteLoadLevelEvent&) {
    const TutorialProfile* tutorial = GameManager::Profile<TutorialProfile>();
    if (!tutorial || tutorial->isCompleteBossHunt) return;
    GameController* battle = GameController::ExistingInstance();
    IExtraModeController* bossHunt = battle ? battle->GetExtraModeController(GameMode::BossHunt) : nullptr;
    if (!bossHunt || !bossHunt->IsUnlock()) return;
    ScreenHooks::CloseOtherPopups();
    ScreenHooks::StartTutorial("BossHunt");
}

}  // namespace rh
