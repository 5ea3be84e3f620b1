/*
 * Carries the pop-up from opening to the interstitial that follows it, with the tutorial's
 * time-scale hold in between. Show marks it as opened, the end of the opening animation fills the
 * rows and starts them listening, and the end of the closing animation stops them and requests the
 * advertisement. The hold lives in two members: the pending delayed call and the flag set once
 * time has stopped. ReleaseGame clears both and is reached from Hide, from the start of the
 * closing animation and from destruction, so it has to tolerate repeated calls.
 */
#include "battle/BoosterPanel.h"

#include <fmt/format.h>

#include "battle/BoosterItem.h"
#include "battle/BoosterManager.h"
#include "battle/GameSpeedManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "services/TrackingManager.h"
#include "shell/AdRequests.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"

namespace rh {

namespace {

ServiceManager* Services() {
    return ServiceManager::ExistingInstance();
}

}  // namespace

void BoosterPanel::RaiseTutorialTrigger(const std::string& trigger) {
    if (tutorialTrigger) {
        tutorialTrigger(trigger);
    } else {
        Log::Debugf("Tutorial trigger {}", trigger);
    }
}

void BoosterPanel::Awake() {
    BaseUI::Awake();
    Ref<BoosterPanel> self(this);
    if (Button* b = closeBtn.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnCloseClicked();
        });
}

void BoosterPanel::OnDestroy() {
    holdCall_.Kill();
    ReleaseGame();
}

void BoosterPanel::SetInfosAndShow() {
    Show();
}

void BoosterPanel::RefreshRows() {
    ServiceManager* services = Services();
    BoosterManager* boosters = services ? services->BoosterManager.get() : nullptr;
    if (!boosters) {
        Log::Error("BoosterPanel: no booster manager; the rows stay as they are");
        return;
    }
    for (const Ref<BoosterItem>& ref : boosterItems) {
        BoosterItem* item = ref.Get();
        if (!item) continue;
        item->SetInfos(boosters->ShowItemBoosterInfos(item->type));
        item->StartListening();
    }
    if (ScreenHooks::RunningTutorial() == TUTORIAL_NAME) RaiseTutorialTrigger(TRIGGER_OPEN_PANEL);
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // Stage and level are joined, so stage 3, level 7 is sent as "3-7"; without a profile the
    // event still goes out, as "1-1".
    const std::string level =
        player ? fmt::format("{}-{}", player->currentGameStage, player->currentGameLevel) : std::string("1-1");
    TrackingManager::TrackEvent(OPEN_EVENT, "level", level);
}

// Tests the time scale itself rather than holdingGame_, so closing also restarts a game that
// something else had stopped. The flag is cleared before Hide, which keeps ReleaseGame from
// restoring the speed a second time; it still cancels a pending hold.
void BoosterPanel::OnCloseClicked() {
    if (Time::timeScale() == 0.0f) {
        if (ServiceManager* services = Services(); services && services->GameSpeedManager) {
            services->GameSpeedManager->RestoreTimeScale();
        } else {
            Time::SetTimeScale(1.0f);
        }
    }
    holdingGame_ = false;
    Hide();
}

void BoosterPanel::HoldGameAfterTutorialActivation() {
    // A second activation within the delay restarts the wait instead of leaving two calls pending.
    holdCall_.Kill();
    Ref<BoosterPanel> self(this);
    holdCall_ = Tween::DelayedCall(
                    TUTORIAL_HOLD_DELAY,
                    [self] {
                        // Closed meanwhile: nothing would give the game its speed back.
                        if (!self || !self->IsVisible()) return;
                        self->holdingGame_ = true;
                        Time::SetTimeScale(0.0f);
                    },
                    true)
                    .SetLink(LifeToken());
}

void BoosterPanel::ReleaseGame() {
    holdCall_.Kill();
    // The pending call is cancelled before this test, because a pop-up closed during the delay has
    // no hold to undo but must not get one later.
    if (!holdingGame_) return;
    holdingGame_ = false;
    ServiceManager* services = Services();
    if (services && services->GameSpeedManager) {
        services->GameSpeedManager->RestoreTimeScale();
    } else if (Time::timeScale() == 0.0f) {
        Time::SetTimeScale(1.0f);
    }
}

void BoosterPanel::Show() {
    opened_ = true;
    BaseUI::Show();
}

void BoosterPanel::Hide() {
    ReleaseGame();
    BaseUI::Hide();
}

void BoosterPanel::OnInAnimationFinish() {
    RefreshRows();
}

void BoosterPanel::OnOutAnimationStart() {
    // Hidden by another path than Hide (the pop-ups cleared at once): the hold ends here.
    ReleaseGame();
}

void BoosterPanel::OnOutAnimationFinish() {
    // A pop-up shown again before its closing animation finished is visible here, so its rows keep
    // listening and no advertisement is requested. Clearing opened_ makes a repeated finish do
    // nothing.
    if (!opened_ || IsVisible()) return;
    opened_ = false;
    for (const Ref<BoosterItem>& ref : boosterItems) {
        if (BoosterItem* item = ref.Get()) item->StopListening();
    }
    AdRequests::ShowInterstitialAds({});
}

}  // namespace rh
