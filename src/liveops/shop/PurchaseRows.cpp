/*
 * Runs the shop rows, from drawing a package to handing over its rewards. SetInfo stores the
 * package and draws its rewards; RefreshInfo then asks the shop manager for the state and whether
 * it can be bought, and OnPurchaseClick acts on those two stored answers. A free package is
 * claimed at once, one for ads after the video, and a paid one through PurchasePackage, by store
 * or diamonds. These paths meet in ClaimRewards followed by RefreshInfo. Video and store answers
 * arrive through callbacks, which first check that the row still exists.
 */
#include "liveops/shop/PurchaseRows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/ui/NotiNeuralPoint.h"
#include "liveops/ShopProfile.h"
#include "liveops/shop/PackageRewardItem.h"
#include "liveops/shop/PackageRewards.h"
#include "liveops/shop/ShopGrantSink.h"
#include "services/AdManager.h"
#include "services/AttributionController.h"
#include "services/AttributionEventData.h"
#include "services/TrackingExtension.h"
#include "services/TrackingManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"
#include "shell/ShowRewardedPanel.h"

namespace rh {

namespace {

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

std::string WithoutSpaces(std::string text) {
    // The character is taken as unsigned because isspace is undefined for negative values, which
    // the bytes of UTF-8 text can have as plain char.
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    return text;
}

std::string PriceNumber(float price) {
    // Two decimals always give a point where the trimming stops, so 100 keeps its zeros: "100.00"
    // becomes "100". 4.99 stays "4.99", 0.5 gives "0.5", and a price of 0 gives an empty text.
    std::string text = fmt::format("{:.2f}", price);
    // "#.##": no trailing zeros, no lone point.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "0") text.clear();
    return text;
}

void TrackAttribution(const std::string& token) {
    if (AttributionController* a = AttributionController::ExistingInstance()) a->TrackEvent(token);
}

}  // namespace

ShopManager* BasePurchasePackageItem::Shop() {
    ServiceManager* services = ServiceManager::ExistingInstance();
    return services ? services->ShopManager.get() : nullptr;
}

void BasePurchasePackageItem::Awake() {
    if (Button* b = purchaseBut.Get()) b->onClick.AddListener([this] { OnPurchaseClick(); });
}

void BasePurchasePackageItem::OnEnable() {
    // The state may have changed while the row was hidden. A row without a package is left as it
    // is.
    if (hasData) RefreshInfo();
}

void BasePurchasePackageItem::OnDisable() {}

void BasePurchasePackageItem::SetInfo(const ShopPackageData& package) {
    // The data must be stored before the two calls below, which read it. Rewards are drawn once
    // per package, while RefreshInfo runs again after each claim.
    data = package;
    hasData = true;
    SetRewardInfo();
    RefreshInfo();
}

void BasePurchasePackageItem::RefreshInfo() {
    if (!hasData) return;
    ShopManager* shop = Shop();
    // Without a shop manager the row falls back to a paid package that can be bought.
    state = shop ? shop->GetPackageState(data) : ShopPackageState::Buy;
    SetShown(freeGo, state == ShopPackageState::Free);
    SetShown(adsGo, state == ShopPackageState::Ads);
    SetShown(priceGo, state == ShopPackageState::Buy);
    if (state == ShopPackageState::Buy) SetPrice();

    canPurchase = shop ? shop->CheckCanPurchase(data) : true;
    if (Button* b = purchaseBut.Get()) b->SetInteractable(canPurchase);
    if (!canPurchase) {
        SetShown(priceGo, false);
        if (Text* t = priceTxt.Get()) t->SetText(Localization::Get("Text_Activated"));
    }
    if (NotiNeuralPoint* noti = thisNoti.Get()) {
        // The row's position among its siblings serves as the id of its notification point, and it
        // is set before the status is changed.
        noti->idThisPoint = transform().GetSiblingIndex();
        const bool unlocked = shop && shop->IsShopUnlock();
        // The dot is lit just for a free package that can be claimed now in an unlocked shop; ads
        // and paid packages do not light it.
        noti->ChangeThisStatusNoti(unlocked && canPurchase && state == ShopPackageState::Free);
    }
    SetTitle();
    SetWeeklyBonus(data.HasWeeklyBonus && shop && shop->CheckWeeklyBonus(data.PackageId));
}

void BasePurchasePackageItem::SetTitle() {
    Text* title = titleTxt.Get();
    if (!title || !hasData) return;
    const std::string name = WithoutSpaces(Localization::Get(data.PackageName));
    ShopManager* shop = Shop();
    // The counter belongs to free and ads packages. A name "Gem Pack" with counts 1 and 3 reads
    // "GemPack (1/3)"; a paid one reads "GemPack".
    if (state == ShopPackageState::Buy || !shop) {
        title->SetText(name);
    } else {
        title->SetText(
            fmt::format("{} ({}/{})", name, shop->GetFreeBuy(data.PackageId), shop->GetMaxFreeBuy(data.PackageId)));
    }
}

void BasePurchasePackageItem::SetPrice() {
    if (Text* t = priceTxt.Get(); t && hasData) t->SetText(PriceNumber(data.Price));
}

void BasePurchasePackageItem::TrackBuy(const char* method) const {
    TrackingManager::TrackEvent("buy_in_shop", "package_id", data.PackageId, "buy_method", method);
    TrackAttribution(AttributionEventParams::BUY_IN_SHOP);
}

void BasePurchasePackageItem::OnPurchaseClick() {
    if (!hasData || !canPurchase) return;
    switch (state) {
        case ShopPackageState::Free:
            // The use is counted before RefreshInfo, so the redrawn state and counter already
            // include this claim.
            if (ShopManager* shop = Shop()) shop->UseFreeBuy(data.PackageId);
            ClaimRewards();
            RefreshInfo();
            TrackBuy("free");
            break;
        case ShopPackageState::Ads: {
            AdManager* ads = AdManager::Instance();
            // Without an ad service the click ends here, and no use is counted.
            if (!ads) return;
            ads->ShowRewardedVideo(
                [this, life = std::weak_ptr<bool>(alive_)] {
                    // The row may be destroyed while the video plays. The weak pointer expires
                    // with it, and this test must come before any use of the row's members.
                    if (life.expired()) return;
                    if (ShopManager* shop = Shop()) shop->UseFreeBuy(data.PackageId);
                    ClaimRewards();
                    RefreshInfo();
                    TrackingExtension::TrackRewardComplete(data.PackageName);
                    TrackBuy("buy_ads");
                },
                nullptr, data.PackageName);
            break;
        }
        case ShopPackageState::Buy:
            PurchasePackage();
            break;
    }
}

void BasePurchasePackageItem::ClaimRewards() {
    if (!hasData) return;
    // The true asks for the rewards pop-up. The returned entries are not needed here.
    PackageRewards::ClaimRewards(data, true);
}

// ---- store ----

void IapPackageItem::Awake() {
    // The base call connects the purchase button, so leaving it out would make clicks do nothing.
    BasePurchasePackageItem::Awake();
    EventManager::Instance().AddListener<NoAdsEvent>(this, [this](NoAdsEvent&) {
        if (hasData && data.PackageId == "RemoveAllAds") RefreshInfo();
    });
    EventManager::Instance().AddListener<RestorePurchaseSuccessEvent>(this, [this](RestorePurchaseSuccessEvent& e) {
        if (hasData && e.restoredPackageName == productName) RefreshInfo();
    });
}

void IapPackageItem::OnDestroy() {
    // Both listeners are lambdas and cannot be named again, so they are removed by their owner.
    EventManager::Instance().RemoveAllListeners(this);
}

void IapPackageItem::SetInfo(const ShopPackageData& package) {
    // The store knows every package by its identifier.
    productName = package.PackageId;
    // productName has to be set before this call, because the base reaches SetPrice, which looks
    // up the store price by that name.
    BasePurchasePackageItem::SetInfo(package);
}

void IapPackageItem::SetPrice() {
    Text* t = priceTxt.Get();
    if (!t || !canPurchase) return;
    IPurchaseStore& store = PurchaseStore::Service();
    // The store's own price and currency code are preferred. While the store is not ready or
    // returns no price, the authored price is shown, such as "4.99 $".
    const std::string price = store.IsInitialized() ? store.GetLocalizedPrice(productName) : std::string();
    if (!price.empty()) {
        t->SetText(price + " " + store.GetCurrencyCode(productName));
    } else {
        t->SetText(PriceNumber(data.Price) + " $");
    }
}

void IapPackageItem::PurchasePackage() {
    // A second click while the store is still working would start another purchase of the same
    // product.
    if (pending_) {
        Log::Warningf("Purchase of {} is already waiting for the store", productName);
        return;
    }
    // Set before the store is called: if the answer came within the call itself, OnStoreAnswer
    // would otherwise find it false and ignore a valid purchase.
    pending_ = true;
    SetShown(loadingPanel, true);
    PurchaseStore::Service().Purchase(
        productName, [this, life = std::weak_ptr<bool>(alive_)](StoreOperationStatus status, const std::string& message,
                                                                const StoreProduct& product) {
            if (!life.expired()) OnStoreAnswer(status, message, product);
        });
}

void IapPackageItem::OnStoreAnswer(StoreOperationStatus status, const std::string& message,
                                   const StoreProduct& product) {
    // One request takes one answer. A repeated success would otherwise grant the rewards a second
    // time.
    if (!pending_) {
        Log::Warningf("Store answered again for {}; ignored", productName);
        return;
    }
    pending_ = false;
    ShopManager* shop = Shop();
    // AcceptPurchase is reached just when the store reports success and a shop manager exists. If
    // it refuses, or there is no manager, the purchase is handled as failed.
    const bool accepted = status == StoreOperationStatus::Success && shop && shop->AcceptPurchase(productName, product);
    if (accepted) {
        OnPurchaseSuccess(product);
    } else {
        OnPurchaseFail();
        Log::Errorf("Purchase failed: {}", message);
    }
    SetShown(loadingPanel, false);
    iapEvent.packageId = data.PackageId;
    iapEvent.purchaseStatus = accepted ? IAPOperationStatus::Success : IAPOperationStatus::Fail;
    // Sent last, so listeners find the rewards already granted and the loading panel hidden.
    iapEvent.Trigger();
}

void IapPackageItem::OnPurchaseSuccess(const StoreProduct& product) {
    // This comes before the first-purchase reward because it may open the pop-up that
    // ClaimFirstIAPReward waits for.
    ClaimRewards();
    ClaimFirstIAPReward();
    RefreshInfo();
    TrackBuy("buy_iap");
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    // The list alternates names and values, so an entry must be added as a pair. Without a player
    // profile the level is sent as "0".
    TrackingManager::TrackEvent(
        "in_app_purchased",
        std::vector<TrackParameter>{std::string("package_id"), data.PackageId, std::string("value"), data.Price,
                                    std::string("level"), std::to_string(player ? player->currentGameStage : 0)});
    (void)product;
    TrackAttribution(AttributionEventParams::IAP_EVENT);
}

void IapPackageItem::OnPurchaseFail() {
    ScreenHooks::ShowTooltipWord("Tooltip_PurchaseFailed");
}

void IapPackageItem::ClaimFirstIAPReward() {
    const std::optional<int> head = PackageRewards::ClaimFirstIAPReward();
    if (!head) return;
    const int id = *head;
    if (ShowRewardedPanel* panel = ShowRewardedPanel::Find(); panel && panel->IsVisible()) {
        // The train screen waits until the rewards pop-up closes, so the two do not overlap. The
        // action captures the id and not the row, so it still works if the row is gone by then.
        panel->SetOnHideAction([id] { ShopGrantSink::Get().ShowNewTrainUnlock(id, true, true); });
    } else {
        ShopGrantSink::Get().ShowNewTrainUnlock(id, true, true);
    }
}

// ---- diamonds ----

void GemCurrencyPackageItem::PurchasePackage() {
    PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    if (!player) return;
    // Diamonds are whole, so a fraction in the price is dropped: 99.5 costs 99.
    const BigInteger price(static_cast<long long>(std::floor(data.Price)));
    // The payment comes before the rewards; when it is refused, nothing is granted or tracked.
    if (!player->ConsumeDiamond(price)) return;
    ClaimRewards();
    RefreshInfo();
    TrackBuy("buy_diamond");
}

// ---- preview rows ----

namespace {
constexpr float TAG_WIDTH = 110;
}  // namespace

void GemBundleItem::SetRewardInfo() {
    if (data.RewardItems.empty()) {
        Log::Warningf("Gem pack {} gives nothing to show", data.PackageId);
        return;
    }
    const RewardItemData& first = data.RewardItems.front();
    if (Image* i = gemIcon.Get()) i->sprite = first.Icon;
    if (Text* t = valueTxt.Get()) t->SetText(std::to_string(first.RewardQuantity));
}

void GemBundleItem::SetWeeklyBonus(bool isOn) {
    isWeeklyBonus = isOn;
    const std::string extra = data.RewardItems.empty() ? std::string() : data.RewardItems.front().RewardExtra;
    // The first reward's RewardExtra is the same text that ClaimRewards adds as the weekly bonus,
    // so "100" shows as "+100". Without it the label stays hidden even in an open week.
    SetShown(weeklyBonusTxt, isOn && !extra.empty());
    if (Text* t = weeklyBonusValueTxt.Get()) t->SetText("+" + extra);
}

void PackageBundle::SetInfo(const ShopPackageData& package) {
    IapPackageItem::SetInfo(package);
    const size_t tags = data.Tags.size();
    if (Image* bg = tagBg.Get()) {
        bg->gameObject()->SetActive(tags > 0);
        // Pictures are ordered by tag count: two tags use index 1. With more tags than pictures
        // the present one stays.
        if (tags > 0 && tags <= tagBgSprites.size()) bg->sprite = tagBgSprites[tags - 1];
        // Without a picture per count, the plain background fits the tags it holds.
        if (tags > 0 && tagBgSprites.empty() && !tagTxts.empty()) {
            const size_t shown = std::min(tags, tagTxts.size());
            // Three visible tags need 110 * 3 + 10 = 340. The count is limited to the texts the
            // row has, so the background does not grow for tags that cannot be shown.
            bg->rectTransform()->SetSizeWithCurrentAnchors(0, TAG_WIDTH * static_cast<float>(shown) + 10);
        }
    }
    if (tags > tagTxts.size())
        Log::Warningf("Package {} has {} tags; its row shows {}", data.PackageId, tags, tagTxts.size());
    for (size_t i = 0; i < tagTxts.size(); ++i) {
        Text* t = tagTxts[i].Get();
        if (!t) continue;
        // Texts beyond the tag count are hidden, since the row may have held a package with more
        // tags. The same test keeps the index into the tags in range.
        t->gameObject()->SetActive(i < tags);
        if (i < tags) t->SetText(data.Tags[i]);
    }
    SetShown(saleGo, !data.SaleTag.empty());
    if (Text* t = saleTxt.Get(); t && !data.SaleTag.empty()) t->SetText(data.SaleTag);
}

void PackageBundle::SetRewardInfo() {
    const size_t rewards = data.RewardItems.size();
    while (items.size() < rewards && makeItem && itemParent) {
        PackageRewardItem* item = makeItem(itemParent.Get(), static_cast<int>(items.size()));
        // Without this exit a maker that returns null would keep the loop running forever, as the
        // list would not grow.
        if (!item) break;
        items.emplace_back(item);
    }
    if (items.size() < rewards)
        Log::Errorf("Package {}: {} rewards, {} preview rows", data.PackageId, rewards, items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        PackageRewardItem* item = items[i].Get();
        if (!item) continue;
        // Rows are kept and reused: with five rows and a package of three rewards, the last two
        // are hidden and come back for a larger package.
        item->gameObject()->SetActive(i < rewards);
        if (i < rewards) item->SetInfo(data.RewardItems[i]);
    }
}

void GoldBundleItem::SetRewardInfo() {
    if (data.RewardItems.empty()) {
        Log::Warningf("Gold pack {} gives nothing to show", data.PackageId);
        return;
    }
    const RewardItemData& first = data.RewardItems.front();
    if (Image* i = gemIcon.Get()) i->sprite = first.Icon;
    if (Text* t = valueTxt.Get())
        t->SetText("<color=green>" + std::to_string(first.RewardQuantity) + "h</color> Idle Gold");
}

void GoldBundleItem::SetPrice() {
    // An inline sprite stands before the number, and no currency text follows it.
    if (Text* t = priceTxt.Get(); t && hasData) t->SetText("<sprite=9>" + PriceNumber(data.Price));
}

}  // namespace rh
