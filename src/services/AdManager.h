#pragma once
// The one door through which the game shows advertisements: rewarded videos that pay a reward, interstitials
// between levels and screens, a banner, a medium rectangle and app-open advertisements when the player returns.
// It owns the pacing rules (the gap between interstitials, the swap of an interstitial for a rewarded video,
// when an app-open advertisement may follow a return), keeps the module loading in the background, and tells
// the game through three events when an advertisement starts, closes and earns revenue.
//
// Owning the no-advertising purchase (noAds) wins over every request to show a banner, whoever makes it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/platform/AdsMediation.h"
#include "framework/events/MulticastDelegate.h"
#include "framework/singleton/Singleton.h"
#include "services/AdsConfig.h"
#include "services/AdsEvents.h"
#include "services/IAdsModule.h"

namespace rh {

class AdManager : public SerializedSingleton<AdManager> {
public:
    using Action = std::function<void()>;
    // The template's name is spelled this way.
    static constexpr SingletonAttribute kSingleton{"AdManger", true};
    // Game seconds between a return from an interstitial or rewarded video and the app-open request.
    static constexpr float RETURN_WAIT_SECONDS = 0.4f;

    // Authored.
    bool isAutoInit = false;
    bool isFakeAds = false;
    AdsNetworkConfig adsNetworkConfig;
    AdsConfig adsConfig;
    std::map<AdsType, std::string> AndroidUnitId;
    std::map<AdsType, std::string> IOSUnitId;
    const std::map<AdsType, std::string>& IosUnitId() const { return IOSUnitId; }
    void SetIosUnitId(std::map<AdsType, std::string> ids) { IOSUnitId = std::move(ids); }
    // The pre-bid network per platform; an empty app id means no pre-bid.
    std::string preBidAndroidAppId;
    std::string preBidIosAppId;
    std::map<AdsType, std::string> preBidAndroidUnitId;
    std::map<AdsType, std::string> preBidIosUnitId;
    // How the local advertising service behaves (the real one ignores it).
    LocalAdsBehaviour localAdsBehaviour;
    // Invoked once, when the ad module reports its service ready. Add to it before Initialize.
    MulticastDelegate<> OnInitialized;

    // Run time.
    bool noAds = false;
    DateTime lastTimeShowInter;
    float nextInterTime = 0.0f;
    float loadAdsTimer = 0.0f;
    DateTime lastTimePause;  // when an app-open advertisement was last shown on a return
    bool isInterOrRewardShowing = false;
    int interCount = 0;  // interstitials shown since the last swap for a rewarded video
    bool isFirstTime = true;

    // Starts the ad module; OnInitialized follows on a later frame. Runs once: a second call is logged and ignored.
    void Initialize();
    bool IsInitialized() const { return isInitialized_; }
    IAdsModule* module() const { return module_.get(); }

    // A rewarded video. True when it shows (or the reward is granted without one); the close callback runs
    // when the video paid, the skip callback when it did not. `placement` names the caller's position.
    bool ShowRewardedVideo(Action closeRewardCallback, Action skipRewardCallback, const std::string& placement);
    // An interstitial when pacing allows; `closeCallback` always runs once, after the advertisement or at once.
    void ShowInterstitialAds(Action closeCallback);
    // An app-open advertisement. False (without the callback) when switched off or within the interval.
    bool ShowAppOpenAds(bool checkIntervalTime, Action closeCallback);

    void SetShouldShowInter(bool value) { adsConfig.shouldShowInter = value; }
    void SetShouldShowAppOpen(bool value) { adsConfig.shouldShowAppOpen = value; }
    void SetShouldMRec(bool value) { adsConfig.shouldShowMRec = value; }
    // Sets the switch, then shows the banner at bannerPos or hides it (never shows it while noAds is set).
    void SetShouldShowBanner(bool value);
    void InitBanner();
    // Only while shouldShowBanner and not noAds.
    void ShowBanner(BannerPos position);
    void HideBanner(BannerPos position);
    void HideBanner() { HideBanner(adsConfig.bannerPos); }
    void InitMRec();
    void ShowMRec() { ShowMRec(adsConfig.mRecPos); }
    void ShowMRec(MRecPos position);
    void HideMRec();

    bool IsRewardAdsLoaded() const { return module_ && module_->IsRewardAdsLoaded(); }
    bool IsRewardedVideoLoaded() const { return IsRewardAdsLoaded(); }
    bool IsInterstitalAdsLoaded() const { return module_ && module_->IsInterstitalAdsLoaded(); }
    bool IsAppOpenAdsLoaded() const { return module_ && module_->IsAppOpenAdsLoaded(); }
    // The interstitial gap has passed and one is loaded.
    bool CanInterstitalAdsShow() const;
    void SetNextInterTime(bool isAfterReward);
    // The gap after a rewarded video that paid starts now.
    void ResetAdsParameter();
    // Replaces the record and restarts background loading from its interval.
    void SetAdsConfig(const AdsConfig& config);

    // Called by the module.
    void OnAdsModuleInitialized();
    void OnInterStarted();
    void OnInterClosed();
    void OnRewardedStarted();
    // `rewarded`: the video paid its reward (a skipped or failed one did not).
    void OnRewardedClosed(bool rewarded = false);
    void OnAppOpenStarted();
    void OnAppOpenClose();
    void OnAdsRevPaid(const std::string& platform, const std::string& source, const std::string& placement,
                      const std::string& currency, const std::string& format, const std::string& unitId,
                      double revenue);

protected:
    void Init() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void RaiseStart(AdsType type);
    void RaiseClose(AdsType type, bool rewarded = false);
    bool InterGapPassed() const;
    void OnReturnToGame();

    std::unique_ptr<IAdsModule> module_;
    bool isInitializing_ = false;
    bool isInitialized_ = false;
    AdsStartEvent adsStartEvent_;
    AdsCloseEvent adsCloseEvent_;
    AdsRevPaidEvent adsRevPaidEvent_;
};

}  // namespace rh
