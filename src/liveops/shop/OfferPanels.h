#pragma once
// The pop-up offers: train-head packages (Santa, New Year, Big Boy), the removal of advertisements, the
// legendary pet and weapon packages, and the membership with its daily member rewards. Each offer sells
// through the shop's purchase rows.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/ui/BaseUI.h"
#include "liveops/ShopCategory.h"
#include "liveops/shop/PackageRewardItem.h"
#include "liveops/shop/ShopScreens.h"

namespace rh {

class Button;
class GameObject;
class IAPEvent;
class MembershipChangedEvent;
class RectTransform;
class TodayMidnightEvent;
class Text;

// An offer showing every package of one category, one row each.
class TempleteOfferPackagePanel : public BaseUI {
public:
    Ref<Text> eventTimeRemainingTxt;
    ShopCategory thisPackageCategory = ShopCategory::SpecialOffer;
    ShopRowList packageItems;
    Ref<Button> closeBtn;

    virtual void BuildRows();
    void ShowThisPanel();
    virtual void CloseThisPanel();
    // "Time left: <d>d <h>h"; hidden when nothing is left.
    void UpdateTimeEventAbleRemaining(int days, int hours);

protected:
    void Awake() override;
};

class OfferSantaPackPanel : public TempleteOfferPackagePanel {};
class OfferNewYearPackPanel : public TempleteOfferPackagePanel {};
class OfferBigBoyPackagePanel : public TempleteOfferPackagePanel {};

// An offer of one package of a category; the other packages of the category are not shown.
class SinglePackageOfferPanel : public TempleteOfferPackagePanel {
public:
    std::string packageId;
    void BuildRows() override;
};

class OfferNoADSPanel : public SinglePackageOfferPanel {
public:
    void CloseThisPanel() override;
};

class OfferZombieCapturePanel : public SinglePackageOfferPanel {
public:
    void CloseThisPanel() override;
};

// Closes itself when its package was bought while it was on screen.
class ClosingPackageOfferPanel : public SinglePackageOfferPanel {
public:
    void OnInAnimationStart() override;
    void OnOutAnimationStart() override;

protected:
    void OnDestroy() override;

private:
    void OnIap(IAPEvent& e);
};

class OfferPetPakagePanel : public ClosingPackageOfferPanel {
public:
    void CloseThisPanel() override;
};

class OfferWeaponPackagePanel : public ClosingPackageOfferPanel {
public:
    void CloseThisPanel() override;
};

class OfferMembershipSubscriptionPanel : public BaseUI {
public:
    std::string packageId = "MembershipSubscription";
    Ref<Text> textTimeRemaining;
    Ref<GameObject> buttonPurchase;
    Ref<Button> buttonClaimAllReward;
    Ref<GameObject> notiClaimAllReward;
    Ref<BasePurchasePackageItem> packageItem;
    Ref<Button> closeBtn;
    std::vector<Ref<MembershipPackageRewardItem>> membershipRewardItems;

    void Fill();
    void RefreshButtons();
    void ClaimAllReward();
    void ShowThisPanel();
    void CloseThisPanel();
    void OnInAnimationStart() override;
    // "Time remaining: <color=#FE4547>...</color>" for the seconds left.
    static std::string RemainingText(int64_t seconds);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnMembershipChanged(MembershipChangedEvent&);
    void OnMidnight(TodayMidnightEvent&);
    int64_t shownSeconds_ = -1;
};

// Builds the offer pop-ups on the canvas and connects the hooks and side-column buttons that open them.
void BuildOfferScreens(RectTransform* canvas, GameObject* loading);

}  // namespace rh
