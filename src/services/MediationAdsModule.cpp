#include "services/MediationAdsModule.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/AdsMediation.h"
#include "services/AdManager.h"

namespace rh {

void MediationAdsModule::Init(AdManager& manager, const std::map<AdsType, std::string>& androidUnitIds,
                              const std::map<AdsType, std::string>& iosUnitIds, const std::vector<Secret>& extras) {
    manager_ = &manager;
    unitIds_ = Platform::IsIOS() ? iosUnitIds : androidUnitIds;
    Log::Info("MediationAdsModule Init");
    AdsMediationSettings settings;
    if (!extras.empty()) settings.accountKey = extras.front();
    settings.testMode = manager.adsConfig.isTestAds;
    // The module belongs to the manager; the manager's reference tells whether both are still there.
    AdsMediation::Service().Initialize(settings, [this, manager = manager_] {
        if (manager) OnServiceInitialized();
    });
}

void MediationAdsModule::OnServiceInitialized() {
    if (AdManager* manager = manager_.Get()) manager->OnAdsModuleInitialized();
}

}  // namespace rh
