#pragma once
// Events of the shop.
#include <string>

#include "framework/events/GameEvent.h"

namespace rh {

// The no-advertising purchase was applied.
class NoAdsEvent : public GameEvent {
public:
    bool isNoAds = false;
};

// The banner's new state; panels that keep clear of it re-read GameConfig::showBannerAds.
class BannerAdsChangeEvent : public GameEvent {
public:
    bool showBanner = false;
};

// A non-consumable package that a restore brought back and that was not owned before.
class RestorePurchaseSuccessEvent : public GameEvent {
public:
    std::string restoredPackageName;
};

enum class IAPOperationStatus { Success = 0, Fail = 1 };

// Raised after every store purchase attempt.
class IAPEvent : public GameEvent {
public:
    std::string packageId;
    IAPOperationStatus purchaseStatus = IAPOperationStatus::Fail;
};

}  // namespace rh
