#pragma once
// The rows that show and sell one shop package: title, price or free/advertisement badge and buy button.
// A row sells in one of four ways: free, for a rewarded advertisement (the free gem and gold packages'
// daily buys), for diamonds, or through the in-app purchase store. The shop pages and the offer pop-ups
// place these rows and call SetInfo.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/PurchaseStore.h"
#include "liveops/ShopData.h"
#include "liveops/ShopEvents.h"
#include "liveops/ShopManager.h"

namespace rh {

class Button;
class GameObject;
class Image;
class NotiNeuralPoint;
class PackageRewardItem;
class RectTransform;
class Text;

class BasePurchasePackageItem : public Component {
public:
    // Authored references.
    Ref<Text> titleTxt;
    Ref<GameObject> priceGo;
    Ref<Text> priceTxt;
    Ref<GameObject> freeGo;
    Ref<GameObject> adsGo;
    Ref<Button> purchaseBut;
    Ref<NotiNeuralPoint> thisNoti;

    ShopPackageState state = ShopPackageState::Buy;
    bool canPurchase = false;
    ShopPackageData data;
    bool hasData = false;

    virtual void SetInfo(const ShopPackageData& package);
    virtual void SetTitle();
    virtual void SetRewardInfo() {}
    virtual void PurchasePackage() = 0;
    virtual void SetWeeklyBonus(bool) {}
    virtual void OnPurchaseClick();
    virtual void RefreshInfo();
    virtual void SetPrice();
    virtual void ClaimFirstIAPReward() {}
    virtual void ClaimRewards();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static ShopManager* Shop();
    void TrackBuy(const char* method) const;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Sells through the in-app purchase store. A purchase is granted when the store answers with success and a
// receipt for this product that was not granted before; an answer that repeats is ignored.
class IapPackageItem : public BasePurchasePackageItem {
public:
    std::string productName;
    IAPEvent iapEvent;
    // Shown while the store works on a purchase.
    Ref<GameObject> loadingPanel;

    void SetInfo(const ShopPackageData& package) override;
    void SetPrice() override;
    void PurchasePackage() override;
    void ClaimFirstIAPReward() override;
    virtual void OnPurchaseSuccess(const StoreProduct& product);
    virtual void OnPurchaseFail();

    bool IsPurchasePending() const { return pending_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStoreAnswer(StoreOperationStatus status, const std::string& message, const StoreProduct& product);
    bool pending_ = false;
};

// Sells for diamonds: the price is spent whole (fraction dropped); a short wallet refuses and grants nothing.
class GemCurrencyPackageItem : public BasePurchasePackageItem {
public:
    void PurchasePackage() override;
};

// A gem pack from the store: the first reward's picture and amount, and "+" the weekly bonus while it is open.
class GemBundleItem : public IapPackageItem {
public:
    Ref<GameObject> weeklyBonusTxt;
    Ref<Text> weeklyBonusValueTxt;
    Ref<Image> gemIcon;
    Ref<Text> valueTxt;
    bool isWeeklyBonus = false;

    void SetRewardInfo() override;
    void SetWeeklyBonus(bool isOn) override;
};

// A bundle from the store: its tags, its sale label and one preview row per reward.
class PackageBundle : public IapPackageItem {
public:
    std::vector<Ref<Text>> tagTxts;
    std::vector<std::string> tagBgSprites;  // by the number of tags, one less
    Ref<Image> tagBg;
    Ref<GameObject> saleGo;
    Ref<Text> saleTxt;
    Ref<RectTransform> itemParent;
    std::vector<Ref<PackageRewardItem>> items;
    // Makes one more preview row under itemParent; the first row is copied when none is given.
    std::function<PackageRewardItem*(RectTransform* parent, int index)> makeItem;

    void SetInfo(const ShopPackageData& package) override;
    void SetRewardInfo() override;
};

// Idle gold for diamonds: "<color=green>{hours}h</color> Idle Gold" and the price behind the diamond sprite.
class GoldBundleItem : public GemCurrencyPackageItem {
public:
    Ref<Image> gemIcon;
    Ref<Text> valueTxt;

    void SetRewardInfo() override;
    void SetPrice() override;
};

}  // namespace rh
