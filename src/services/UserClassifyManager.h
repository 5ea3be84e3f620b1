#pragma once
// Sorts the player into an advertising class by purchase total and rewarded videos watched per interval, and
// applies the class's advertising settings (banner, interstitials, their gap). The class is re-evaluated at the
// class's interval of game time and after every purchase or restore, saved, and reported to analytics as the
// user property "user_class". The settings apply only while the policy is on (remote configuration), from the
// configured stage, and never for a player who owns the no-advertising package.
//
// Only a rewarded video that paid its reward counts as watched; one skipped or failed does not.
// Created and set up by the service manager.
#include "framework/events/EventManager.h"
#include "liveops/ShopEvents.h"
#include "services/AdsEvents.h"
#include "services/UserClassifyData.h"

namespace rh {

class UserClassifyManager : public EventListenerOwner {
public:
    static constexpr const char* USER_CLASS = "user_class";

    int watchedAdsCount = 0;
    float timer = 0.0f;

    UserClassifyManager() = default;
    void Init();
    // Shows the banner when the configuration wants it, and tells the screens.
    void CheckShowAds();
    // Every frame, with the frame's game time.
    void CheckUpdateUserClass(float dt);
    bool IsActive() const;
    void UpdateUserClass();
    void UpdateAdsInfoByClass(const UserClassData& classData);

private:
    void OnAdsClose(AdsCloseEvent& e);
    void OnIap(IAPEvent& e);
    void OnRestore(RestorePurchaseSuccessEvent& e);
    void SetClass(int classIndex);

    BannerAdsChangeEvent bannerAdsChangeEvent_;
};

}  // namespace rh
