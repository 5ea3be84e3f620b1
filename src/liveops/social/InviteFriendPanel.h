#pragma once
// The invitation screen: the ladder of invitation rewards and a share button. Every closing of the share
// sheet, whatever it reports, counts as one invitation and pays the next rung of the ladder; invitations past
// the ladder still count but pay nothing.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/SocialService.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUI.h"
#include "liveops/leaderboard/LeaderboardSubPanels.h"

namespace rh {

class Button;
class Image;
class RectTransform;
class ScrollView;
class Text;

// One rung: "x<count>", its reward, and a check mark over a dark overlay once paid.
class ItemReward_InviteFriendReward : public ItemReward_LeaderboardReward {
public:
    Ref<Text> textFriendCount;
    Ref<Image> imageIconAlreadyClaimed;
    Ref<Image> imageBlackOverlay;

    void SetClaimed(bool claimed);
    // The check mark grows in from twice its size while the overlay darkens.
    void PlayClaimedAnimation();

protected:
    void OnDestroy() override;

private:
    Sequence claimAnimation_;
};

class InviteFriendPanel : public BaseUI {
public:
    static constexpr const char* INVITE_EVENT = "invite_friend";
    static constexpr float REWARD_POPUP_DELAY = 0.75f;
    static constexpr float OVERLAY_ALPHA = 150.0f / 255.0f;

    Ref<Image> imageBanner;
    std::vector<Ref<ItemReward_InviteFriendReward>> uiItemRewards;
    Ref<Button> buttonClose;
    Ref<Button> buttonShareViaShareSheet;
    Ref<ScrollView> scrollView;
    Ref<RectTransform> bgBonusExceededFriend;
    float itemRewardMinHeight = 240.0f;
    // The banner art's width over its height.
    float bannerAspect = 2.0f;
    float canvasWidth = 1080.0f;
    Vector2 imageBannerTrueSize;

    void OnShareClicked();
    // One more invitation counted, and its rung paid when the ladder has one. Works without the screen.
    static void CountInvitation(ShareResult result);
    void FillCells();

    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void Start() override;

private:
    void FitBanner();
};

}  // namespace rh
