#pragma once
// The main screen's left column: the wagon counter against the wagon limit (with a hint to buy more while the
// train is nearly full), and the leaderboard, invite, monthly login and membership buttons, each shown by the
// player's progress. A button whose screen is not part of this build shows locked; a tap names what it would
// open.
#include <functional>

#include "battle/GameController.h"
#include "engine/core/Object.h"
#include "framework/events/EventManager.h"
#include "framework/ui/BaseUI.h"
#include "liveops/ShopEvents.h"
#include "shell/ServiceManager.h"

namespace rh {

class Button;
class GameObject;
class RectTransform;
class ShineEffect;
class Text;

class LeftPanel : public BaseUI, public EventListenerOwner {
public:
    static constexpr int HINT_MAX_LIMIT = 13;
    static constexpr float TEXT_PULSE_SECONDS = 0.1f;
    static constexpr float BUTTON_PULSE_SECONDS = 0.4f;
    static constexpr int BUTTON_PULSE_LOOPS = 10;
    static constexpr float PULSE_SCALE = 1.2f;
    static constexpr const char* MEMBERSHIP_PACKAGE = "MembershipSubscription";

    Ref<Text> wagonCountTxt;
    Ref<ShineEffect> wagonShiny;
    Ref<RectTransform> addWagonBtn;
    Ref<GameObject> addWagonNoti;
    Ref<Button> buttonLeaderboard;
    Ref<GameObject> imageIconNotifyLeaderboard;
    Ref<Button> buttonInviteFriend;
    Ref<GameObject> imageIconNotifyInviteFriend;
    Ref<Button> monthlyLoginIcon;
    Ref<Button> buttonMembership;
    Ref<GameObject> vfxMembershipSparkle;
    Ref<ShineEffect> vfxMembershipShiny;
    Ref<GameObject> notifyMembershipClaimableReward;

    // The figures last shown.
    int wagonCount = 0;
    int maxWagonCount = 0;

    // The wagon limit pop-up, installed by that pop-up.
    std::function<void()> showWagonLimit;
    // The login calendar, installed by it; `loadStartInfos` when the calendar should first reload its rows.
    std::function<void(bool loadStartInfos)> showMonthlyLogin;
    // The leaderboard and invitation screens, installed by their builder.
    std::function<void()> showLeaderboard;
    std::function<void()> showInviteFriend;
    static constexpr int INVITE_MIN_STAGE = 3;        // the invitation is offered beyond this stage
    static constexpr int INVITE_NOTICE_SHARES = 15;  // the invitation's dot shows until this many shares
    // Opens the membership pop-up; installed where the offers are built.
    std::function<void()> showMembership;

    // The counter "count/limit", red when full, and the add-wagon hint.
    void SetWagonInfo(int wagonCount, int maxWagonCount);
    void SetButtonMembershipState();

    void OnWagonClick();
    void OnLeaderboardClick();
    void OnInviteFriendClick();
    void OnMonthlyLoginClick();
    void OnMembershipClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCompleteLoadLevel(CompleteLoadLevelEvent& e);
    void OnIap(IAPEvent& e);
    void OnTodayMidnight(TodayMidnightEvent& e);
    void OnLeaderboardChange(LeaderboardChangeEvent& e);
    void RefreshRanking();
    void RefreshLevel();
    void RefreshInviteButton();
    void RefreshInviteNotice();
    void RefreshMonthlyLogin();
    bool monthlyLoginOpening_ = false;
};

}  // namespace rh
