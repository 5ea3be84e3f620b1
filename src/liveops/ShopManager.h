#pragma once
// The shop: packages, purchases and the no-advertising switch.
// Created and set up by the service manager.
#include <string>

#include "liveops/ShopEvents.h"

namespace rh {

class ShopProfile;
class ShopData;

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

private:
    ShopProfile* shopProfile_ = nullptr;
    ShopData* shopData_ = nullptr;
    RestorePurchaseSuccessEvent restorePurchaseSuccessEvent_;
    NoAdsEvent noAdsEvent_;
    BannerAdsChangeEvent bannerAdsChangeEvent_;
};

}  // namespace rh
