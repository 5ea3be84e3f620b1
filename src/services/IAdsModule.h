#pragma once
// The contract between AdManager and the module that talks to an advertising service.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Secret.h"
#include "services/AdsConfig.h"

namespace rh {

class AdManager;

class IAdsModule {
public:
    virtual ~IAdsModule() = default;
    // Starts the service; the module calls manager.OnAdsModuleInitialized() once it is ready.
    virtual void Init(AdManager& manager, const std::map<AdsType, std::string>& androidUnitIds,
                      const std::map<AdsType, std::string>& iosUnitIds, const std::vector<Secret>& extras) = 0;
};

}  // namespace rh
