#pragma once
// The ad module over the platform's advertising mediation service.
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "services/IAdsModule.h"

namespace rh {

class MediationAdsModule : public IAdsModule {
public:
    void Init(AdManager& manager, const std::map<AdsType, std::string>& androidUnitIds,
              const std::map<AdsType, std::string>& iosUnitIds, const std::vector<Secret>& extras) override;

    // The unit identifiers of the running platform.
    const std::map<AdsType, std::string>& unitIds() const { return unitIds_; }

private:
    void OnServiceInitialized();

    Ref<AdManager> manager_;
    std::map<AdsType, std::string> unitIds_;
};

}  // namespace rh
