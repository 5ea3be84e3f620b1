/*
 * Shows the ladder of invitation rewards, opens the share sheet and counts an invitation when the
 * sheet reports back. Start fills the cells once; after that, a share changes them only through
 * the cell's own animation. The count in SharingProfile links the steps: the share callback reads
 * it, lets CountInvitation raise it and pay, then animates the cell at the old count.
 * CountInvitation is static, so a share that ends after the panel is gone still counts.
 */
#include "liveops/social/InviteFriendPanel.h"

#include <fmt/format.h>

#include "battle/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "liveops/SharingManager.h"
#include "liveops/social/SharingProfile.h"
#include "services/TrackingManager.h"
#include "shell/ClaimRewardCommand.h"
#include "shell/GameManager.h"
#include "shell/SheetData.h"
#include "shell/UIMainManager.h"

namespace rh {

namespace {

const std::vector<RawInviteFriendReward>* Ladder() {
    const auto* table = GameManager::Data<SheetData<RawInviteFriendRewardData>>();
    return table ? &table->Rows() : nullptr;
}

void SetAlpha(Image* image, float alpha) {
    if (image) image->color.a = alpha;
}

}  // namespace

// Sets the resting look at once. A running animation is stopped first, or its next step would
// overwrite these values; alpha and scale are set again because a stopped animation can leave them
// halfway.
void ItemReward_InviteFriendReward::SetClaimed(bool claimed) {
    claimAnimation_.Kill();
    if (Image* check = imageIconAlreadyClaimed.Get()) {
        check->gameObject()->SetActive(claimed);
        check->color.a = 1.0f;
        check->transform().SetLocalScale({1, 1, 1});
    }
    if (Image* overlay = imageBlackOverlay.Get()) {
        overlay->gameObject()->SetActive(claimed);
        overlay->color.a = InviteFriendPanel::OVERLAY_ALPHA;
    }
}

void ItemReward_InviteFriendReward::PlayClaimedAnimation() {
    claimAnimation_.Kill();
    Image* check = imageIconAlreadyClaimed.Get();
    Image* overlay = imageBlackOverlay.Get();
    if (check) {
        check->gameObject()->SetActive(true);
        SetAlpha(check, 0.0f);
        check->transform().SetLocalScale({2, 2, 1});
    }
    if (overlay) {
        overlay->gameObject()->SetActive(true);
        SetAlpha(overlay, 0.0f);
    }
    // The references are tested at each step, since an image may be gone while the tween still
    // runs.
    Ref<Image> c(check);
    Ref<Image> o(overlay);
    // One eased value t drives all the changes. At t = 0.25 the check mark has alpha 0.25 and
    // scale 1.75, and the overlay has alpha 0.25 * 150 / 255, about 0.15. At t = 1 the values
    // match those of SetClaimed(true).
    claimAnimation_ = Tween::NewSequence().Append(Tween::Value(0.0f, 1.0f, 0.5f, [c, o](float t) {
                                                      if (c) {
                                                          SetAlpha(c.Get(), t);
                                                          const float s = 2.0f - t;
                                                          c->transform().SetLocalScale({s, s, 1});
                                                      }
                                                      if (o) SetAlpha(o.Get(), t * InviteFriendPanel::OVERLAY_ALPHA);
                                                  }).SetEase(Ease::OutQuint));
    claimAnimation_.SetUpdate(true).SetLink(LifeToken());
}

void ItemReward_InviteFriendReward::OnDestroy() {
    claimAnimation_.Kill();
}

// ---------------------------------------------------------------------------------------------------------

void InviteFriendPanel::Start() {
    BaseUI::Start();
    Ref<InviteFriendPanel> self(this);
    if (Button* b = buttonClose.Get())
        b->onClick.AddListener([self] {
            if (self) self->Hide();
        });
    if (Button* b = buttonShareViaShareSheet.Get())
        b->onClick.AddListener([self] {
            if (self) self->OnShareClicked();
        });
    FitBanner();
    FillCells();
}

// Cuts one side of the banner's rectangle to reach the art's aspect and keeps the other side. With
// aspect 2, a 1080 x 600 rectangle has ratio 1.8, so its height drops to 540; a 1200 x 500 one has
// ratio 2.4, so its width drops to 1000.
void InviteFriendPanel::FitBanner() {
    Image* banner = imageBanner.Get();
    if (!banner) return;
    RectTransform* rect = banner->rectTransform();
    const Vector2 size = rect->Size();
    Vector2 drawn = size;
    // The height is tested first to avoid a division by zero.
    if (size.y > 0 && bannerAspect > size.x / size.y) {
        drawn.y = size.x / bannerAspect;
        rect->anchoredPosition.y += (size.y - drawn.y) * rect->pivot.y;
    } else {
        drawn.x = bannerAspect * size.y;
        rect->anchoredPosition.x += (size.x - drawn.x) * rect->pivot.x;
    }
    rect->sizeDelta += drawn - size;
    imageBannerTrueSize = drawn;
    // The list and the "more friends" strip take the banner's width.
    const float inset = std::max(0.0f, (canvasWidth - drawn.x) / 2.0f);
    for (RectTransform* node :
         {scrollView ? scrollView->GetComponent<RectTransform>() : nullptr, bgBonusExceededFriend.Get()}) {
        if (!node) continue;
        // Only the left and right offsets change. A banner 1000 wide on a canvas of 1080 gives an
        // inset of 40 on each side; one wider than the canvas gives 0.
        node->SetOffsetMin({inset, node->offsetMin().y});
        node->SetOffsetMax({-inset, node->offsetMax().y});
    }
    // A tall screen shows every rung at once: the content takes the list's whole height.
    RectTransform* list = scrollView ? scrollView->GetComponent<RectTransform>() : nullptr;
    RectTransform* content = scrollView ? scrollView->content.Get() : nullptr;
    // With the default height the limit is 3 * 240 = 720; a list of 720 or less keeps its content
    // as laid out.
    if (list && content && list->Height() > 3.0f * itemRewardMinHeight) {
        content->Stretch();
        content->SetOffsetMin({0, 0});
        content->SetOffsetMax({0, 0});
    }
}

// Cells and ladder rows are paired by position: a cell without a row is hidden, and rows beyond
// the last cell are not shown.
void InviteFriendPanel::FillCells() {
    const auto* ladder = Ladder();
    const SharingProfile* profile = GameManager::Profile<SharingProfile>();
    for (size_t i = 0; i < uiItemRewards.size(); ++i) {
        ItemReward_InviteFriendReward* cell = uiItemRewards[i].Get();
        if (!cell) continue;
        const bool hasRow = ladder && i < ladder->size();
        cell->gameObject()->SetActive(hasRow);
        if (!hasRow) continue;
        const RawInviteFriendReward& row = (*ladder)[i];
        if (Text* text = cell->textFriendCount.Get()) text->SetText(fmt::format("x{}", row.FriendInvited));
        cell->SetReward(ItemData(0, row.RewardType, BigInteger(row.Quantity), row.Rarity));
        // The row for 3 friends asks for index 2, which is claimed once the count is at least 3.
        // CountInvitation pays by row position instead, so marks and payments agree only while row
        // i asks for i + 1 friends.
        cell->SetClaimed(profile && profile->IsInviteFriendRewardAlreadyClaimed(row.FriendInvited - 1));
    }
}

void InviteFriendPanel::OnShareClicked() {
    Ref<InviteFriendPanel> self(this);
    SharingManager::ShareGameViaShareSheet([self](ShareResult result, const std::string&) {
        // Read before CountInvitation raises it, because the old count is the index of the rung
        // about to be paid: with 2 invitations made, this one belongs to cell 2, the third.
        const int before =
            GameManager::Profile<SharingProfile>() ? GameManager::Profile<SharingProfile>()->successSharingCount : 0;
        CountInvitation(result);
        const auto* ladder = Ladder();
        if (self && ladder && before < static_cast<int>(ladder->size()) &&
            before < static_cast<int>(self->uiItemRewards.size())) {
            if (ItemReward_InviteFriendReward* cell = self->uiItemRewards[static_cast<size_t>(before)].Get())
                cell->PlayClaimedAnimation();
        }
    });
    TrackingManager::TrackEvent(INVITE_EVENT);
}

void InviteFriendPanel::CountInvitation(ShareResult) {
    SharingProfile* profile = GameManager::Profile<SharingProfile>();
    if (!profile) {
        Log::Error("Invitation: no sharing profile; the invitation is not counted");
        return;
    }
    profile->successSharingCount += 1;
    const int n = profile->successSharingCount;
    const auto* ladder = Ladder();
    // n already includes this invitation, so its rung is row n - 1: the third invitation pays row
    // 2.
    if (!ladder || static_cast<int>(ladder->size()) < n) return;
    const RawInviteFriendReward& row = (*ladder)[static_cast<size_t>(n - 1)];
    ClaimRewardCommand::Execute(RawReward{row.RewardType, row.Rarity, BigInteger(row.Quantity), 1}, true,
                                REWARD_POPUP_DELAY);
}

// Whatever is switched off here must be switched on again in OnOutAnimationStart, or the game view
// stays hidden after closing. Both run as their animation starts, so the game is already drawn
// while the panel leaves.
void InviteFriendPanel::OnInAnimationStart() {
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(false);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(false);
}

void InviteFriendPanel::OnOutAnimationStart() {
    if (CameraController* camera = CameraController::ExistingInstance()) camera->SetCameraRender(true);
    if (UIMainManager* ui = UIMainManager::ExistingInstance()) ui->ShowGameViewPanels(true);
}

}  // namespace rh
