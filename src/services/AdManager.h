#pragma once
// The one door through which the game shows advertisements. So far: the start of the ad service with its ready
// signal, the advertising policy that start-up and the user class write, and the three events the module's
// notices turn into.
#include <map>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "framework/events/MulticastDelegate.h"
#include "framework/singleton/Singleton.h"
#include "services/AdsConfig.h"
#include "services/AdsEvents.h"
#include "services/IAdsModule.h"

namespace rh {

class AdManager : public SerializedSingleton<AdManager> {
public:
    // The template's name is spelled this way.
    static constexpr SingletonAttribute kSingleton{"AdManger", true};

    // Authored.
    bool isAutoInit = false;
    bool isFakeAds = false;
    AdsNetworkConfig adsNetworkConfig;
    AdsConfig adsConfig;
    std::map<AdsType, std::string> AndroidUnitId;
    std::map<AdsType, std::string> IOSUnitId;
    // Invoked once, when the ad module reports its service ready. Add to it before Initialize.
    MulticastDelegate<> OnInitialized;

    // Run time.
    bool noAds = false;
    DateTime lastTimeShowInter;
    float nextInterTime = 0.0f;
    float loadAdsTimer = 0.0f;
    bool isInterOrRewardShowing = false;

    // Starts the ad module; OnInitialized follows on a later frame. Runs once: a second call is logged and ignored.
    void Initialize();
    bool IsInitialized() const { return isInitialized_; }
    IAdsModule* module() const { return module_.get(); }

    void SetShouldShowInter(bool value) { adsConfig.shouldShowInter = value; }
    void SetShouldShowAppOpen(bool value) { adsConfig.shouldShowAppOpen = value; }
    void SetShouldMRec(bool value) { adsConfig.shouldShowMRec = value; }
    // Only the switch so far: showing and hiding the banner itself comes with the module's banner support.
    void SetShouldShowBanner(bool value) { adsConfig.shouldShowBanner = value; }
    // The banner at the bottom of the screen; formats arrive with the advertising features.
    void ShowBanner() { bannerShown = true; }
    void HideBanner() { bannerShown = false; }
    bool bannerShown = false;
    void SetNextInterTime(bool isAfterReward);

    // Called by the module.
    void OnAdsModuleInitialized();
    void OnInterStarted();
    void OnInterClosed();
    void OnRewardedStarted();
    void OnRewardedClosed();
    void OnAppOpenStarted();
    void OnAppOpenClose();
    void OnAdsRevPaid(const std::string& platform, const std::string& source, const std::string& placement,
                      const std::string& currency, const std::string& format, const std::string& unitId,
                      double revenue);

protected:
    void Init() override;
    void Start() override;

private:
    void RaiseStart(AdsType type);
    void RaiseClose(AdsType type);

    std::unique_ptr<IAdsModule> module_;
    bool isInitializing_ = false;
    bool isInitialized_ = false;
    AdsStartEvent adsStartEvent_;
    AdsCloseEvent adsCloseEvent_;
    AdsRevPaidEvent adsRevPaidEvent_;
};

}  // namespace rh
