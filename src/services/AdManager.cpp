#include "services/AdManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "services/MediationAdsModule.h"

namespace rh {

void AdManager::Init() {
    if (isAutoInit) Initialize();
}

void AdManager::Start() {
    nextInterTime = adsConfig.interAdsIntervalTime;
}

void AdManager::Initialize() {
    if (isInitializing_ || isInitialized_) {
        Log::Warning("AdManager is already initialised; Initialize is ignored");
        return;
    }
    lastTimeShowInter = Clock::DeviceNow();
    if (adsNetworkConfig.adsModule != AdsModuleType::Mediation) {
        Log::Errorf("AdManager: there is no ad module of type {}", static_cast<int>(adsNetworkConfig.adsModule));
        return;
    }
    isInitializing_ = true;
    module_ = std::make_unique<MediationAdsModule>();
    module_->Init(*this, AndroidUnitId, IOSUnitId, adsNetworkConfig.extras);
    loadAdsTimer = adsConfig.checkLoadAdsInterval;
}

void AdManager::SetNextInterTime(bool isAfterReward) {
    nextInterTime = isAfterReward ? adsConfig.interAfterRewardTime : adsConfig.interAdsIntervalTime;
}

void AdManager::OnAdsModuleInitialized() {
    if (isInitialized_) return;
    isInitializing_ = false;
    isInitialized_ = true;
    Log::Info("AdManager OnAdsModuleInitialized");
    OnInitialized.Invoke();
}

void AdManager::RaiseStart(AdsType type) {
    adsStartEvent_.adsType = type;
    adsStartEvent_.Trigger();
}

void AdManager::RaiseClose(AdsType type) {
    adsCloseEvent_.adsType = type;
    adsCloseEvent_.Trigger();
}

void AdManager::OnInterStarted() {
    isInterOrRewardShowing = true;
    RaiseStart(AdsType::Interstitial);
}

void AdManager::OnInterClosed() {
    isInterOrRewardShowing = false;
    lastTimeShowInter = Clock::DeviceNow();
    nextInterTime = adsConfig.interAdsIntervalTime;
    RaiseClose(AdsType::Interstitial);
}

void AdManager::OnRewardedStarted() {
    isInterOrRewardShowing = true;
    RaiseStart(AdsType::Rewarded);
}

void AdManager::OnRewardedClosed() {
    isInterOrRewardShowing = false;
    RaiseClose(AdsType::Rewarded);
}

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
