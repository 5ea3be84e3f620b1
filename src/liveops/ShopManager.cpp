/*
 * Decides what the player may buy, counts free buys, and applies the no-advertising state and
 * restored purchases. Init caches the shop profile and catalogue, and most queries go through
 * Profile and Data, which fall back to the registered objects if the cache is empty. Restores
 * arrive one product at a time through the store's callback and end in ProductRestored.
 * AcceptPurchase is a separate check on a store answer, and it remembers the transactions it has
 * accepted.
 */
#include "liveops/ShopManager.h"

#include "engine/core/Log.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/QX_DateTime.h"
#include "liveops/IapOfferManager.h"
#include "liveops/ShopData.h"
#include "liveops/ShopProfile.h"
#include "liveops/shop/PackageRewards.h"
#include "progression/TrainHeadManager.h"
#include "services/AdManager.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "shell/PlayerProfile.h"
#include "shell/ScreenHooks.h"
#include "shell/ServiceManager.h"

namespace rh {

void ShopManager::Init() {
    shopProfile_ = GameManager::Profile<ShopProfile>();
    shopData_ = GameManager::Data<ShopData>();
    Log::Info("SetNoAds ShopManager Init");
    // Ownership of the no-advertising purchase is stored in the profile, so its effects on the ad
    // manager are applied again at each start.
    if (shopProfile_ && shopProfile_->isNoAds) SetNoAds();
}

// Fetches the profile itself if Init has not cached one. The profile is updated first because
// ApplyNoAds reads the flag back from it.
void ShopManager::SetNoAds() {
    if (!shopProfile_) shopProfile_ = GameManager::Profile<ShopProfile>();
    if (!shopProfile_) {
        Log::Error("ShopManager.SetNoAds: no ShopProfile registered");
        return;
    }
    shopProfile_->SetNoAds();
    ApplyNoAds();
}

void ShopManager::ApplyNoAds() {
    const bool isNoAds = shopProfile_ && shopProfile_->isNoAds;
    // Without an AdManager this block is skipped, yet both events below are still raised so that
    // panels can react.
    if (AdManager* ads = AdManager::Instance()) {
        ads->noAds = isNoAds;
        ads->SetShouldMRec(false);
        ads->SetShouldShowBanner(false);
        ads->SetShouldShowInter(false);
        ads->SetShouldShowAppOpen(false);
        ads->HideBanner();
    }
    noAdsEvent_.isNoAds = isNoAds;
    noAdsEvent_.Trigger();
    bannerAdsChangeEvent_.showBanner = false;
    bannerAdsChangeEvent_.Trigger();
}

// Falls back to the registered profile for calls made before Init. With no profile at all, the
// package counts as not bought.
bool ShopManager::IsBoughtBefore(const std::string& packageId) const {
    const ShopProfile* p = shopProfile_ ? shopProfile_ : GameManager::Profile<ShopProfile>();
    return p && p->IsBoughtBefore(packageId);
}

// The shop opens on reaching the configured stage itself, and stays closed while the player
// profile or the configuration is missing.
bool ShopManager::IsShopUnlock() const {
    const PlayerProfile* player = GameManager::Profile<PlayerProfile>();
    const GameConfig* config = GameManager::Data<GameConfig>();
    return player && config && player->currentGameStage >= config->stageUnlockShop;
}

// The fallback result is not cached, since this method is const; it is looked up again on each
// call until Init or SetNoAds stores the profile.
ShopProfile* ShopManager::Profile() const {
    return shopProfile_ ? shopProfile_ : GameManager::Profile<ShopProfile>();
}

const ShopData* ShopManager::Data() const {
    return shopData_ ? shopData_ : GameManager::Data<ShopData>();
}

// The test is whether the last claim falls on the same day as now, not how many hours have passed
// since.
bool ShopManager::CanWeClaimMembershipRewardNow() const {
    const ShopProfile* p = Profile();
    return p && !DateTimeExtensions::IsSameDay(p->lastTimeClaimedMembershipReward, QX_DateTime::Now());
}

// Subscriptions are decided by their active period, because the general rule below would block
// them for good after the first purchase. Under that rule a consumable can always be bought again,
// while any other type can be bought once.
bool ShopManager::CheckCanPurchase(const ShopPackageData& data) const {
    if (data.PackageType == PackageType::Subscription) {
        // A membership is bought again once its period has run out.
        const ShopProfile* p = Profile();
        return !(p && IapOfferManager::IsMembershipActive(IsBoughtBefore(data.PackageId), p->membershipPurchaseDate,
                                                          QX_DateTime::Now()));
    }
    return !(IsBoughtBefore(data.PackageId) && data.PackageType != PackageType::Consumable);
}

// Free and advertisement buys share one counter that runs down, with the free ones used first.
// With 1 free and 2 advertisement buys, 3 left gives Free, 2 or 1 left gives Ads, and 0 gives Buy.
// Packages other than the free gem and gold ones are always Buy.
ShopPackageState ShopManager::GetPackageState(const ShopPackageData& data) const {
    const ShopData* shop = Data();
    if (!shop || (data.PackageId != shop->freeGemPackageId && data.PackageId != shop->freeGoldPackageId))
        return ShopPackageState::Buy;
    const int left = GetFreeBuy(data.PackageId);
    if (left > data.AdsBuyCount) return ShopPackageState::Free;
    if (left > 0) return ShopPackageState::Ads;
    return ShopPackageState::Buy;
}

// Lowers the shared counter that GetFreeBuy reads, and ignores other packages. It does not check
// that any buys are left, so callers look at GetPackageState or GetFreeBuy first, and it does not
// save the profile.
void ShopManager::UseFreeBuy(const std::string& packageId) {
    ShopProfile* p = Profile();
    const ShopData* shop = Data();
    if (!p || !shop) return;
    if (packageId == shop->freeGemPackageId) {
        p->freeGemBuyCount -= 1;
    } else if (packageId == shop->freeGoldPackageId) {
        p->freeGoldBuyCount -= 1;
    }
}

int ShopManager::GetFreeBuy(const std::string& packageId) const {
    const ShopProfile* p = Profile();
    const ShopData* shop = Data();
    if (!p || !shop) return 0;
    if (packageId == shop->freeGemPackageId) return p->freeGemBuyCount;
    if (packageId == shop->freeGoldPackageId) return p->freeGoldBuyCount;
    return 0;
}

// Gives the daily total from the catalogue, whereas GetFreeBuy gives what remains of it in the
// profile.
int ShopManager::GetMaxFreeBuy(const std::string& packageId) const {
    const ShopData* shop = Data();
    if (!shop) return 0;
    if (packageId == shop->freeGemPackageId) return shop->GetFreeGemBuyPerDay();
    if (packageId == shop->freeGoldPackageId) return shop->GetFreeGoldBuyPerDay();
    return 0;
}

// Without a profile the answer is false, so no bonus is offered when the purchase history is
// unknown.
bool ShopManager::CheckWeeklyBonus(const std::string& packageId) const {
    const ShopProfile* p = Profile();
    return p && !p->IsBoughtThisWeek(packageId);
}

void ShopManager::RestorePurchases() {
    PurchaseStore::Service().RestorePurchases(
        [this](StoreOperationStatus status, const std::string& message, const StoreProduct& product) {
            // The manager may be gone when a slow store answers.
            ServiceManager* services = ServiceManager::ExistingInstance();
            // The captured pointer is only compared here, not dereferenced, so the check itself is
            // valid even after this manager has been destroyed.
            if (services && services->ShopManager.get() == this) ProductRestored(status, message, product);
        });
}

void ShopManager::ProductRestored(StoreOperationStatus status, const std::string& message,
                                  const StoreProduct& product) {
    // On failure the product is not looked at; only the message is logged and the player is told.
    if (status != StoreOperationStatus::Success) {
        Log::Errorf("ProductRestored Failed : {}", message);
        ScreenHooks::ShowTooltipWord("Tooltip_RestorePurchaseFailed");
        return;
    }
    ShopProfile* p = Profile();
    const ShopData* shop = Data();
    const ShopPackageData* package = nullptr;
    if (shop) {
        const std::string id = shop->ConvertStoreIdToPackageId(product.storeIds.android);
        // An empty id means the conversion already logged its error, so the second lookup and its
        // error are skipped.
        if (!id.empty()) package = shop->GetPackageById(id);
    }
    if (!package || !p) {
        // Nothing of the game's was restored: no success to report.
        Log::Errorf("ProductRestored: {} is no package of the game; nothing restored", product.name);
        return;
    }
    // Only non-consumables that the store reports as owned and the profile does not yet list are
    // granted; consumables are not handed out again by a restore.
    if (package->PackageType == PackageType::NonConsumable && product.owned && !p->IsBoughtBefore(package->PackageId)) {
        PackageRewards::CheckRestoreItems(*package);
        p->AddBoughtPackage(product.storeIds.android, false);
        p->totalIapAmount += package->Price;
        // The profile is saved before the event is raised, so listeners react to a purchase that
        // is already recorded.
        p->Save();
        restorePurchaseSuccessEvent_.restoredPackageName = product.name;
        restorePurchaseSuccessEvent_.Trigger();
        const GameConfig* config = GameManager::Data<GameConfig>();
        ServiceManager* services = ServiceManager::ExistingInstance();
        constexpr int FIRST_PURCHASE_TRAIN_HEAD = 4;
        // The first-purchase train head is unlocked only if the reward is enabled, the train head
        // exists and it is still locked.
        if (config && config->enable1stTimeIAPReward && services && services->TrainHeadManager &&
            services->TrainHeadManager->GetTrainHeadInfoById(FIRST_PURCHASE_TRAIN_HEAD) &&
            !services->TrainHeadManager->IsTrainHeadUnlocked(FIRST_PURCHASE_TRAIN_HEAD)) {
            services->TrainHeadManager->UnlockTrainHead(FIRST_PURCHASE_TRAIN_HEAD);
        }
    }
    // Also reached when the block above was skipped, for instance because the package was already
    // owned.
    ScreenHooks::ShowTooltipWord("Tooltip_RestorePurchaseSuccess");
}

// Returns true at most once per transaction id during this manager's lifetime, so callers grant
// only on true.
bool ShopManager::AcceptPurchase(const std::string& productName, const StoreProduct& product) {
    if (product.name != productName) {
        Log::Errorf("Purchase of {} answered for {}; nothing granted", productName, product.name);
        return false;
    }
    if (product.receipt.empty() || product.transactionId.empty()) {
        Log::Errorf("Purchase of {} came without a receipt; nothing granted", productName);
        return false;
    }
    // The insert tests and records the id in one step. It comes last so that an answer refused for
    // a wrong name or a missing receipt does not use up its transaction id.
    if (!grantedTransactions_.insert(product.transactionId).second) {
        Log::Warningf("Purchase {} of {} was already granted", product.transactionId, productName);
        return false;
    }
    return true;
}

}  // namespace rh
