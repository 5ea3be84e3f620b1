/*
 * Drives the buttons at the side of the main screen: which are shown, which carry a notice, and
 * what a click opens. Start subscribes to the event bus and runs the refresh methods once; later
 * events rerun the refreshes they affect. The refreshes read the config, profiles and services
 * afresh and treat a missing one as a reason to hide or use a default. Clicks are passed on
 * through callbacks such as showLeaderboard, which are set from elsewhere and may be unset. The
 * wagon counter is instead pushed in through SetWagonInfo.
 */
#include "shell/LeftPanel.h"

#include "liveops/IapOfferManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "liveops/login/MonthlyLoginProfile.h"
#include "liveops/social/SharingProfile.h"
#include "liveops/IapOfferManager.h"
#include "progression/UpgradeManager.h"
#include "progression/UpgradeType.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/MainScreen.h"
#include "shell/PlayerProfile.h"
#include "shell/ServiceManager.h"
#include "shell/ShineEffect.h"

namespace rh {

using main_screen::ReportLocked;
using main_screen::SetShown;

namespace {

// Scales from the current size to a uniform `scale`. The transform is also set as the tween's
// target, which is what lets Tween::Kill find it later. The lambdas hold a raw pointer, so the
// tween must not outlive the transform.
TweenHandle ScaleTo(Transform* tf, float scale, float seconds, const std::weak_ptr<void>& link) {
    return Tween::To([tf] { return tf->localScale(); }, [tf](Vector3 s) { tf->SetLocalScale(s); },
                     Vector3(scale, scale, scale), seconds)
        .SetTarget(tf)
        .SetLink(link);
}

}  // namespace

void LeftPanel::Start() {
    BaseUI::Start();
    EventManager& bus = EventManager::Instance();
    bus.AddListener(this, &LeftPanel::OnCompleteLoadLevel);
    bus.AddListener(this, &LeftPanel::OnIap);
    bus.AddListener(this, &LeftPanel::OnTodayMidnight);
    bus.AddListener(this, &LeftPanel::OnLeaderboardChange);
    Ref<LeftPanel> self(this);
    // Skips a button that is not assigned. The handler checks the reference before calling the
    // member function, because the click comes long after Start has returned.
    const auto wire = [&](Button* button, void (LeftPanel::*click)()) {
        if (button)
            button->onClick.AddListener([self, click] {
                if (self) (self.Get()->*click)();
            });
    };
    if (addWagonBtn) wire(addWagonBtn->GetComponent<Button>(), &LeftPanel::OnWagonClick);
    wire(buttonLeaderboard.Get(), &LeftPanel::OnLeaderboardClick);
    wire(buttonInviteFriend.Get(), &LeftPanel::OnInviteFriendClick);
    wire(monthlyLoginIcon.Get(), &LeftPanel::OnMonthlyLoginClick);
    wire(buttonMembership.Get(), &LeftPanel::OnMembershipClick);
    RefreshRanking();
    RefreshLevel();
    RefreshInviteButton();
    RefreshInviteNotice();
    SetButtonMembershipState();
}

// Mirrors Start: a listener added there needs its removal here, or the bus would keep a handler
// for a destroyed panel. The two kills end the pulses that SetWagonInfo may have left running on
// raw transform pointers.
void LeftPanel::OnDestroy() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(this, &LeftPanel::OnCompleteLoadLevel);
    bus.RemoveListener(this, &LeftPanel::OnIap);
    bus.RemoveListener(this, &LeftPanel::OnTodayMidnight);
    bus.RemoveListener(this, &LeftPanel::OnLeaderboardChange);
    if (wagonCountTxt) Tween::Kill(&wagonCountTxt->transform());
    if (addWagonBtn) Tween::Kill(&addWagonBtn->transform());
}

void LeftPanel::SetWagonInfo(int count, int limit) {
    wagonCount = count;
    maxWagonCount = limit;
    const std::weak_ptr<void> link = LifeToken();
    if (Text* text = wagonCountTxt.Get()) {
        text->SetText(fmt::format("{}/{}", count, limit));
        // Used for green and blue: 3/5 gives 1 and white text, while 5/5 or more gives 0 and red.
        const float x = count < limit ? 1.0f : 0.0f;
        text->color = Color(1, x, x, 1);
        Transform* tf = &text->transform();
        // Ends a pulse still running from an earlier call, so that quick successive updates do not
        // pile up on the label.
        Tween::Kill(tf, true);
        // Two yoyo loops are one swell and one return; the completion handler then sets the scale
        // to exactly 1.
        ScaleTo(tf, PULSE_SCALE, TEXT_PULSE_SECONDS, link).SetLoops(2, LoopType::Yoyo).OnComplete([tf] {
            tf->SetLocalScale({1, 1, 1});
        });
    }
    Transform* button = addWagonBtn ? &addWagonBtn->transform() : nullptr;
    if (button) {
        Tween::Kill(button, true);
        // A pulse cut short could leave the button enlarged, and the early return below would not
        // correct it.
        button->SetLocalScale({1, 1, 1});
    }
    if (GameObject* noti = addWagonNoti.Get()) noti->SetActive(false);

    ServiceManager* services = ServiceManager::ExistingInstance();
    const UpgradeManager* upgrades = services ? services->UpgradeManager.get() : nullptr;
    const int bonus = upgrades ? upgrades->GetCurrentUpgradeBonus(UpgradeType::BuyWagon) : 1;
    // The hint appears once the count is within one upgrade bonus of the limit, and not at all for
    // limits above HINT_MAX_LIMIT. With a limit of 10 under that cap and a bonus of 2, a count of
    // 7 gives no hint and 8 does. The notice was already hidden above, so returning here leaves it
    // off.
    if (limit > HINT_MAX_LIMIT || count < limit - bonus) {
        if (wagonShiny) wagonShiny->Stop();
        return;
    }
    if (wagonShiny) wagonShiny->Play();
    if (GameObject* noti = addWagonNoti.Get()) noti->SetActive(true);
    if (button) {
        Ref<GameObject> noti(addWagonNoti.Get());
        ScaleTo(button, PULSE_SCALE, BUTTON_PULSE_SECONDS, link)
            .SetEase(Ease::OutSine)
            .SetLoops(BUTTON_PULSE_LOOPS, LoopType::Yoyo)
            .OnComplete([noti, button] {
                // When the pulses run out the notice goes away, but the shine keeps playing until
                // a later call finds the hint no longer due.
                if (noti) noti->SetActive(false);
                button->SetLocalScale({1, 1, 1});
            });
    }
}

// The sparkle and shine are started on every call; just the notice depends on whether a reward can
// be claimed, and it is off when the offer manager is missing.
void LeftPanel::SetButtonMembershipState() {
    if (GameObject* sparkle = vfxMembershipSparkle.Get()) sparkle->SetActive(true);
    if (vfxMembershipShiny) vfxMembershipShiny->Play();
    ServiceManager* services = ServiceManager::ExistingInstance();
    const IapOfferManager* offers = services ? services->IapOfferManager.get() : nullptr;
    if (GameObject* noti = notifyMembershipClaimableReward.Get())
        noti->SetActive(offers && offers->CanClaimMembershipReward());
}

void LeftPanel::OnCompleteLoadLevel(CompleteLoadLevelEvent&) {
    RefreshLevel();
}

void LeftPanel::OnIap(IAPEvent& e) {
    // Other packages and unsuccessful purchases leave the membership button as it is.
    if (e.purchaseStatus == IAPOperationStatus::Success && e.packageId == MEMBERSHIP_PACKAGE)
        SetButtonMembershipState();
}

void LeftPanel::OnTodayMidnight(TodayMidnightEvent&) {
    // A new day may open the member's daily reward: the notice follows the same check as at start, so a
    // player who is not a member is not told of a reward.
    SetButtonMembershipState();
    // A new day opens the leaderboard's daily reward.
    RefreshRanking();
}

void LeftPanel::OnLeaderboardChange(LeaderboardChangeEvent&) { RefreshRanking(); }

void LeftPanel::RefreshRanking() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    const LeaderboardManager* board = services ? services->LeaderboardManager.get() : nullptr;
    // Either kind of reward is enough to light the notice; without a leaderboard service it stays
    // off.
    const bool claimable =
        board && (board->CanWeClaimDailyRankingRewardNow() || board->IsThereAnyAchievementRewardToClaim());
    if (GameObject* noti = imageIconNotifyLeaderboard.Get()) noti->SetActive(claimable);
}

void LeftPanel::RefreshLevel() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const int stage = player ? player->currentGameStage : 1;
    // Only stage 1, level 1 counts as the first level, so the leaderboard can appear from stage 1,
    // level 2. A missing profile is treated as the first level.
    const bool firstLevel = !player || (player->currentGameStage == 1 && player->currentGameLevel == 1);
    SetShown(buttonLeaderboard.Get(), config && config->enableLeaderboardFunction && !firstLevel);
    RefreshMonthlyLogin();
    RefreshInviteButton();
    SetShown(buttonMembership.Get(), config && stage >= config->stageShowIAPMembership);
}

void LeftPanel::RefreshMonthlyLogin() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    MonthlyLoginProfile* login = GameManager::Profile<MonthlyLoginProfile>();
    const int stage = player ? player->currentGameStage : 1;
    const bool shown = config && login && showMonthlyLogin && config->showMonthlyLoginEvent &&
                       stage >= config->stageShowMonthlyLoginEvent && login->eventOnProgress;
    SetShown(monthlyLoginIcon.Get(), shown);
    // `shown` implies that `login` is set, so testing it first guards the dereference. The profile
    // flag stops a calendar that has already opened by itself, and monthlyLoginOpening_ stops a
    // second timer when another refresh arrives during the one-second wait.
    if (!shown || login->loadOnPlayFirsttimeOpen || monthlyLoginOpening_) return;
    // The first time the calendar is in progress it opens by itself, a second after the level has loaded.
    monthlyLoginOpening_ = true;
    Ref<LeftPanel> self(this);
    Tween::DelayedCall(
        1.0f,
        [self] {
            if (!self) return;
            // Cleared before the checks, so that an opening abandoned here can be scheduled again
            // by a later refresh. The profile is fetched anew because a second has passed since
            // the timer was set.
            self->monthlyLoginOpening_ = false;
            MonthlyLoginProfile* profile = GameManager::Profile<MonthlyLoginProfile>();
            if (!profile || profile->loadOnPlayFirsttimeOpen || !self->showMonthlyLogin) return;
            // True marks the automatic opening; a click on the icon passes false.
            self->showMonthlyLogin(true);
            profile->loadOnPlayFirsttimeOpen = true;
        },
        true)
        .SetLink(LifeToken());
}

void LeftPanel::RefreshInviteButton() {
    const GameConfig* config = GameManager::Data<GameConfig>();
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const SharingProfile* sharing = GameManager::Profile<SharingProfile>();
    // The stage test is strict, unlike the config thresholds in RefreshLevel: the button is still
    // hidden at INVITE_MIN_STAGE itself and appears from the stage after it.
    SetShown(buttonInviteFriend.Get(), config && config->enableInviteFriendFunction && sharing &&
                                           sharing->ShouldShowButtonInviteFriendOutside() && player &&
                                           player->currentGameStage > INVITE_MIN_STAGE);
}

void LeftPanel::RefreshInviteNotice() {
    const SharingProfile* sharing = GameManager::Profile<SharingProfile>();
    // A missing profile counts as no successful shares.
    const int shares = sharing ? sharing->successSharingCount : 0;
    if (GameObject* noti = imageIconNotifyInviteFriend.Get()) noti->SetActive(shares < INVITE_NOTICE_SHARES);
}

// With no callback set, the click is reported as locked instead of calling an empty function; the
// other click handlers follow the same pattern.
void LeftPanel::OnWagonClick() {
    if (showWagonLimit) {
        showWagonLimit();
    } else {
        ReportLocked("the wagon limit pop-up");
    }
}

void LeftPanel::OnLeaderboardClick() {
    if (showLeaderboard) {
        showLeaderboard();
    } else {
        ReportLocked("the leaderboard");
    }
}

void LeftPanel::OnInviteFriendClick() {
    // Hidden before the callback is checked, so the notice goes even if no panel opens. The click
    // is not recorded here: RefreshInviteNotice goes by the share count and can show it again at
    // the next start.
    if (GameObject* noti = imageIconNotifyInviteFriend.Get()) noti->SetActive(false);
    if (showInviteFriend) {
        showInviteFriend();
    } else {
        ReportLocked("the invite-friend panel");
    }
}

void LeftPanel::OnMonthlyLoginClick() {
    if (showMonthlyLogin) {
        showMonthlyLogin(false);
    } else {
        ReportLocked("the monthly login panel");
    }
}

// Leaves the claim notice untouched; that follows SetButtonMembershipState.
void LeftPanel::OnMembershipClick() {
    if (showMembership) {
        showMembership();
    } else {
        ReportLocked("the membership offer");
    }
}

}  // namespace rh
