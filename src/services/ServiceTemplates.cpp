/*
 * Registers the recipes for the tracking, advertising and attribution singletons and fills them
 * with the service settings. Each recipe is a callback that adds one component to a game object
 * and sets its fields; it holds its own copy of the settings. Analytics and advertising are built
 * with automatic initialisation off, so creating them does not start them. The fixed attribution
 * event tokens take another path and are applied at once during registration.
 */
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
    // The settings are captured by value because the callback outlives this call; the overload
    // without arguments even passes a temporary. A reference here would dangle by the time the
    // object is built.
    Resources::Register("AdManger", [settings](GameObject& go) {
        auto* ads = go.AddComponent<AdManager>();
        ads->isAutoInit = false;  // start-up subscribes to the ready signal first
        ads->adsNetworkConfig.adsModule = AdsModuleType::Mediation;
        ads->adsNetworkConfig.extras = {settings.adsAccountKey};
        ads->adsConfig.isTestAds = settings.testAds;
        // The units of both platforms are handed over; no choice between them is made here.
        ads->AndroidUnitId = settings.androidUnitIds;
        ads->IOSUnitId = settings.iosUnitIds;
        ads->preBidAndroidAppId = settings.preBidAndroidAppId;
        ads->preBidIosAppId = settings.preBidIosAppId;
        ads->preBidAndroidUnitId = settings.preBidAndroidUnitIds;
        ads->preBidIosUnitId = settings.preBidIosUnitIds;
        ads->localAdsBehaviour = settings.localAds;
    });
    Resources::Register("AttributionController", [settings](GameObject& go) {
        auto* attribution = go.AddComponent<AttributionController>();
        attribution->androidAppToken = settings.attributionAndroidToken;
        attribution->iOSAppToken = settings.attributionIosToken;
        attribution->environment = settings.attributionEnvironment;
        attribution->logLevel = AttributionLogLevel::Info;
        attribution->eventData.androidInterEvents = settings.androidInterEvents;
        attribution->eventData.iOSInterEvents = settings.iosInterEvents;
        attribution->eventData.androidRewardEvents = settings.androidRewardEvents;
        attribution->eventData.iOSRewardEvents = settings.iosRewardEvents;
        // The file's "stageEvents" maps end up in the normal-stage fields.
        attribution->eventData.androidNormalStageEvents = settings.androidStageEvents;
        attribution->eventData.iOSNormalStageEvents = settings.iosStageEvents;
    });
    // Runs now, not when the controller is built, so the tokens do not depend on that object
    // existing.
    AttributionEventParams::Apply(settings.attributionEvents);
}

// Reads the file anew on each call; with no file the templates are still registered, with empty
// keys.
void RegisterServiceTemplates() {
    RegisterServiceTemplates(ServiceSettings::Load());
}

}  // namespace rh
