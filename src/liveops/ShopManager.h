#pragma once
// The shop: packages, purchases and the no-advertising switch.
// Created and set up by the service manager.
#include <set>
#include <string>

#include "engine/platform/PurchaseStore.h"
#include "liveops/ShopEvents.h"

namespace rh {

class ShopProfile;
class ShopData;
struct ShopPackageData;

// How a package can be taken right now: free, for a rewarded advertisement, or for its price.
enum class ShopPackageState { Free = 0, Ads = 1, Buy = 2 };

class ShopManager {
public:
    // Binds the shop profile and table; an owned no-advertising purchase is applied at once.
    void Init();
    // Records the no-advertising purchase and applies it.
    void SetNoAds();
    // Switches every advertisement format off and tells the screens.
    void ApplyNoAds();
    bool IsBoughtBefore(const std::string& packageId) const;
    bool IsShopUnlock() const;
    bool CanWeClaimMembershipRewardNow() const;
    // False for a package bought before that is not consumable, and for a membership while it runs.
    bool CheckCanPurchase(const ShopPackageData& data) const;

    // The free gem and gold packages: the first FreeBuyCount buys of a day are free, the next AdsBuyCount
    // cost an advertisement each, then the price. Any other package is always Buy.
    ShopPackageState GetPackageState(const ShopPackageData& data) const;
    void UseFreeBuy(const std::string& packageId);
    int GetFreeBuy(const std::string& packageId) const;
    int GetMaxFreeBuy(const std::string& packageId) const;
    // True while the package was not bought this week.
    bool CheckWeeklyBonus(const std::string& packageId) const;

    // Asks the store for every owned product; each report goes to ProductRestored.
    void RestorePurchases();
    // One restored product: a non-consumable the player owns and has not recorded gets its permanent
    // rewards back, is recorded and counted in the spent total, and RestorePurchaseSuccessEvent is raised.
    void ProductRestored(StoreOperationStatus status, const std::string& message, const StoreProduct& product);

    // A store purchase is granted once per transaction: false for a report without a receipt, for another
    // product than the one asked for, or for a transaction already granted (recorded when true).
    bool AcceptPurchase(const std::string& productName, const StoreProduct& product);

private:
    ShopProfile* Profile() const;
    const ShopData* Data() const;
    std::set<std::string> grantedTransactions_;

    ShopProfile* shopProfile_ = nullptr;
    ShopData* shopData_ = nullptr;
    RestorePurchaseSuccessEvent restorePurchaseSuccessEvent_;
    NoAdsEvent noAdsEvent_;
    BannerAdsChangeEvent bannerAdsChangeEvent_;
};

}  // namespace rh
