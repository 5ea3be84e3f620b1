#include "services/ServiceTemplates.h"

#include "engine/core/Prefab.h"
#include "services/AdManager.h"
#include "services/AttributionController.h"
#include "services/TrackingManager.h"

namespace rh {

void RegisterServiceTemplates(const ServiceSettings& settings) {
    Resources::Register("TrackingManager", [](GameObject& go) {
        auto* tracking = go.AddComponent<TrackingManager>();
        tracking->isAutoInit = false;  // start-up initialises analytics once the remote configuration is in
        tracking->trackerTypes = {TrackerType::Primary};
    });
    Resources::Register("AdManger", [key = settings.adsAccountKey](GameObject& go) {
        auto* ads = go.AddComponent<AdManager>();
        ads->isAutoInit = false;  // start-up subscribes to the ready signal first
        ads->adsNetworkConfig.adsModule = AdsModuleType::Mediation;
        ads->adsNetworkConfig.extras = {key};
    });
    Resources::Register("AttributionController", [settings](GameObject& go) {
        auto* attribution = go.AddComponent<AttributionController>();
        attribution->androidAppToken = settings.attributionAndroidToken;
        attribution->iOSAppToken = settings.attributionIosToken;
        attribution->environment = settings.attributionEnvironment;
        attribution->logLevel = AttributionLogLevel::Info;
    });
}

void RegisterServiceTemplates() {
    RegisterServiceTemplates(ServiceSettings::Load());
}

}  // namespace rh
