/*
 * Decides whether an advertisement may appear, then hands the request to the module that
 * Initialize creates. The module reports back through the On... methods, which update the shared
 * pacing state and raise the start, close and revenue events. Interstitials are paced by
 * lastTimeShowInter and nextInterTime, app-open advertisements by lastTimePause. Update asks the
 * module to check its loading at intervals, and OnApplicationPause leads to the app-open request
 * on a return. Before Initialize has run, show requests that need the module fall back to their
 * callbacks or do nothing.
 */
#include "services/AdManager.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "services/MediationAdsModule.h"

namespace rh {

namespace {
// Callers may pass no callback: invoking an empty std::function would throw.
void Run(const AdManager::Action& action) {
    if (action) action();
}
}  // namespace

void AdManager::Init() {
    if (isAutoInit) Initialize();
}

void AdManager::Start() {
    if (Platform::IsEditor()) isFakeAds = true;
    nextInterTime = adsConfig.interAdsIntervalTime;
}

void AdManager::Initialize() {
    if (isInitializing_ || isInitialized_) {
        Log::Warning("AdManager is already initialised; Initialize is ignored");
        return;
    }
    // The gap counts from here, so the first interstitial has to wait as well.
    lastTimeShowInter = Clock::DeviceNow();
    if (Platform::IsEditor()) isFakeAds = true;
    // Leaves before isInitializing_ is set, so Initialize can be called again after the type is
    // changed.
    if (adsNetworkConfig.adsModule != AdsModuleType::Mediation) {
        Log::Errorf("AdManager: there is no ad module of type {}", static_cast<int>(adsNetworkConfig.adsModule));
        return;
    }
    // Set before the module starts: if the module reported ready from inside Init, setting it
    // afterwards would leave it true for good.
    isInitializing_ = true;
    module_ = std::make_unique<MediationAdsModule>();
    module_->Init(*this, AndroidUnitId, IOSUnitId, adsNetworkConfig.extras);
    if (Platform::IsIOS()) {
        module_->InitPreBid(preBidIosAppId, preBidIosUnitId);
    } else {
        module_->InitPreBid(preBidAndroidAppId, preBidAndroidUnitId);
    }
    loadAdsTimer = adsConfig.checkLoadAdsInterval;
}

bool AdManager::ShowRewardedVideo(Action closeRewardCallback, Action skipRewardCallback, const std::string& placement) {
    (void)placement;  // the caller's position; not passed on
    // Tested before the module, so the reward is granted even when Initialize has not run.
    if (Platform::IsEditor() || isFakeAds || noAds) {
        Run(closeRewardCallback);
        return true;
    }
    if (!module_) {
        Log::Error("AdManager: no ad module; the rewarded video cannot be shown");
        Run(skipRewardCallback);
        return false;
    }
    if (module_->ShowRewardAds(closeRewardCallback, skipRewardCallback)) return true;
    if (adsConfig.isShowInterWhenNoReward && module_->IsInterstitalAdsLoaded() &&
        module_->ShowInterAds(closeRewardCallback)) {
        return true;
    }
    Run(skipRewardCallback);
    return false;
}

bool AdManager::InterGapPassed() const {
    // Strictly greater: with a gap of 30, a request at exactly 30 seconds is still refused.
    return Clock::DeviceNow().SecondsSince(lastTimeShowInter) > static_cast<double>(nextInterTime);
}

void AdManager::ShowInterstitialAds(Action closeCallback) {
    if (adsConfig.shouldShowInter && !isFakeAds && !noAds && module_ && InterGapPassed()) {
        // With a count of 5, five interstitials show and the sixth request tries a rewarded video.
        // If none is ready, an interstitial shows instead, the count goes on to 6 and the next
        // request tries again. The callback is passed twice because the module runs just one of
        // the two.
        if (interCount >= adsConfig.rewardReplaceInterCount && module_->ShowRewardAds(closeCallback, closeCallback)) {
            interCount = 0;
            lastTimeShowInter = Clock::DeviceNow();
            return;
        }
        if (module_->ShowInterAds(closeCallback)) {
            ++interCount;
            // Stamped at the request; OnInterClosed stamps it again, so the gap finally runs from
            // the close.
            lastTimeShowInter = Clock::DeviceNow();
            return;
        }
    }
    Run(closeCallback);
}

bool AdManager::ShowAppOpenAds(bool checkIntervalTime, Action closeCallback) {
    if (!adsConfig.shouldShowAppOpen) return false;
    if (checkIntervalTime &&
        Clock::DeviceNow().SecondsSince(lastTimePause) < static_cast<double>(adsConfig.appOpenAdsInterval)) {
        return false;
    }
    if (isFakeAds || noAds) {
        Run(closeCallback);
        return true;
    }
    if (module_ && module_->ShowAppOpenAds(closeCallback)) return true;
    // Here false comes after the callback has run, unlike the two early refusals above.
    Run(closeCallback);
    return false;
}

void AdManager::OnApplicationPause(bool paused) {
    // The first notification is swallowed whichever value it carries; returns count from the next
    // one on.
    if (isFirstTime) {
        isFirstTime = false;
        return;
    }
    if (!paused) OnReturnToGame();
}

namespace {
// Holds a plain pointer across the wait, so the manager must outlive it. The time is stamped only
// on success, so a refused request does not restart the interval.
Coroutine AppOpenAfterReturn(AdManager* ads) {
    co_await WaitForSeconds{AdManager::RETURN_WAIT_SECONDS};
    if (ads->ShowAppOpenAds(true, [] { Log::Info("OpenAds Closed after inter"); })) {
        ads->lastTimePause = Clock::DeviceNow();
    }
}
}  // namespace

void AdManager::OnReturnToGame() {
    if (isInterOrRewardShowing) {
        if (adsConfig.showOpenAdsAfterRewardInter) StartCoroutine(AppOpenAfterReturn(this));
        // Cleared here too, so the next return is treated as an ordinary one.
        isInterOrRewardShowing = false;
        return;
    }
    if (ShowAppOpenAds(true, [] { Log::Info("OpenAds Closed"); })) lastTimePause = Clock::DeviceNow();
}

void AdManager::Update() {
    if (!adsConfig.checkLoadAds || !module_) return;
    // The timer stands still while offline and goes on from the same value once the network is
    // back.
    if (Application::internetReachability() == NetworkReachability::NotReachable) return;
    loadAdsTimer -= Time::unscaledDeltaTime();
    if (loadAdsTimer > 0.0f) return;
    // Restarts from the full interval instead of adding to the remainder, so one long frame causes
    // one check, not several.
    loadAdsTimer = adsConfig.checkLoadAdsInterval;
    module_->CheckLoadInter();
    module_->CheckLoadReward();
    module_->CheckLoadOpenAds();
}

void AdManager::SetShouldShowBanner(bool value) {
    // Stored even without a module, so a later ShowBanner obeys it.
    adsConfig.shouldShowBanner = value;
    if (!module_) return;
    if (value && !noAds) {
        module_->ShowBanner(adsConfig.bannerPos);
    } else {
        if (value) Log::Info("AdManager: the no-advertising purchase keeps the banner hidden");
        module_->HideBanner(adsConfig.bannerPos);
    }
}

void AdManager::InitBanner() {
    if (module_) module_->InitializeBannerAds();
}

void AdManager::ShowBanner(BannerPos position) {
    if (adsConfig.shouldShowBanner && !noAds && module_) module_->ShowBanner(position);
}

// Checks neither the switch nor noAds, so a banner already on screen can be removed after either
// has changed.
void AdManager::HideBanner(BannerPos position) {
    if (module_) module_->HideBanner(position);
}

void AdManager::InitMRec() {
    if (module_) module_->InitializeBannerAds();
}

void AdManager::ShowMRec(MRecPos position) {
    if (adsConfig.shouldShowMRec && module_) module_->ShowMRec(position);
}

void AdManager::HideMRec() {
    if (adsConfig.shouldShowMRec && module_) module_->HideMRec();
}

// Answers for timing and loading alone; ShowInterstitialAds also applies shouldShowInter,
// isFakeAds and noAds.
bool AdManager::CanInterstitalAdsShow() const {
    return InterGapPassed() && IsInterstitalAdsLoaded();
}

// Changes the length of the gap but not its start, which ResetAdsParameter moves as well.
void AdManager::SetNextInterTime(bool isAfterReward) {
    nextInterTime = isAfterReward ? adsConfig.interAfterRewardTime : adsConfig.interAdsIntervalTime;
}

void AdManager::ResetAdsParameter() {
    lastTimeShowInter = Clock::DeviceNow();
    nextInterTime = adsConfig.interAfterRewardTime;
}

void AdManager::SetAdsConfig(const AdsConfig& config) {
    // nextInterTime keeps its old length until an interstitial closes or one of the two methods
    // above sets it.
    adsConfig = config;
    loadAdsTimer = adsConfig.checkLoadAdsInterval;
    if (Platform::IsEditor()) isFakeAds = true;
}

void AdManager::OnAdsModuleInitialized() {
    if (isInitialized_) return;
    isInitializing_ = false;
    // Both flags change before the listeners run, so they already see IsInitialized as true.
    isInitialized_ = true;
    Log::Info("AdManager OnAdsModuleInitialized");
    OnInitialized.Invoke();
}

void AdManager::RaiseStart(AdsType type) {
    adsStartEvent_.adsType = type;
    adsStartEvent_.Trigger();
}

void AdManager::RaiseClose(AdsType type, bool rewarded) {
    adsCloseEvent_.adsType = type;
    // Written each time because the event object is reused; a true from an earlier video would
    // otherwise carry over.
    adsCloseEvent_.isRewarded = rewarded;
    adsCloseEvent_.Trigger();
}

void AdManager::OnInterStarted() {
    isInterOrRewardShowing = true;
    RaiseStart(AdsType::Interstitial);
}

void AdManager::OnInterClosed() {
    isInterOrRewardShowing = false;
    // Viewing time is not part of the gap: closed at second 40 with a gap of 30, the next may show
    // after second 70.
    lastTimeShowInter = Clock::DeviceNow();
    nextInterTime = adsConfig.interAdsIntervalTime;
    RaiseClose(AdsType::Interstitial);
}

void AdManager::OnRewardedStarted() {
    isInterOrRewardShowing = true;
    RaiseStart(AdsType::Rewarded);
}

void AdManager::OnRewardedClosed(bool rewarded) {
    isInterOrRewardShowing = false;
    RaiseClose(AdsType::Rewarded, rewarded);
}

// Leaves isInterOrRewardShowing alone, so a return from this format is judged by the app-open
// interval.
void AdManager::OnAppOpenStarted() {
    RaiseStart(AdsType::AppOpen);
}

void AdManager::OnAppOpenClose() {
    RaiseClose(AdsType::AppOpen);
}

void AdManager::OnAdsRevPaid(const std::string& platform, const std::string& source, const std::string& placement,
                             const std::string& currency, const std::string& format, const std::string& unitId,
                             double revenue) {
    adsRevPaidEvent_.adPlatform = platform;
    adsRevPaidEvent_.adSource = source;
    adsRevPaidEvent_.adPlacement = placement;
    adsRevPaidEvent_.currency = currency;
    adsRevPaidEvent_.adFormat = format;
    adsRevPaidEvent_.adUnitId = unitId;
    adsRevPaidEvent_.value = revenue;
    adsRevPaidEvent_.Trigger();
}

}  // namespace rh
