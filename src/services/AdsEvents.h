#pragma once
// What AdManager tells the game about advertisements. AdManager keeps one object of each and refills it before
// raising it.
#include <string>

#include "framework/events/GameEvent.h"
#include "services/AdsConfig.h"

namespace rh {

// An interstitial, rewarded video or app-open advertisement has started.
class AdsStartEvent : public GameEvent {
public:
    AdsType adsType = AdsType::Interstitial;
};

// One of those has closed (or failed to display).
class AdsCloseEvent : public GameEvent {
public:
    AdsType adsType = AdsType::Interstitial;
    // A rewarded video that paid its reward; false for one skipped or failed, and for the other formats.
    bool isRewarded = false;
};

// An impression of any format has been paid.
class AdsRevPaidEvent : public GameEvent {
public:
    std::string adUnitId;
    std::string adPlatform;
    std::string adPlacement;
    std::string adFormat;
    std::string adSource;
    std::string currency;
    double value = 0.0;
};

}  // namespace rh
