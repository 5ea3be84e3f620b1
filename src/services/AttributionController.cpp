/*
 * Passes the game's attribution events and advertising revenue to the platform service.
 * StartManual builds the configuration and starts that service. The count-based methods look up a
 * token in eventData and send it through TrackEvent, while revenue goes out as its own report.
 * Pausing and quitting both flush the service.
 */
#include "services/AttributionController.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace rh {

void AttributionController::StartManual() {
    Log::Info("AttributionController: starting the attribution service manually");
    AttributionConfig config;
    config.appToken = Platform::IsIOS() ? iOSAppToken : androidAppToken;
    config.environment = environment;
    config.logLevel = logLevel;
    // The suppress level needs this permission as well, so it is derived from logLevel and the two
    // cannot disagree.
    config.allowSuppressLogLevel = logLevel == AttributionLogLevel::Suppress;
    config.sendInBackground = true;
    IAttributionBackend& service = AttributionBackend::Service();
    service.Start(config);
    Log::Warningf("Attribution service version: {}", service.Version());
}

void AttributionController::TrackEvent(std::string_view eventName) {
    // Lets the count methods below pass on a failed lookup: a count without a token ends here
    // unsent.
    if (eventName.empty()) return;
    AttributionBackend::Service().TrackEvent(eventName);
}

void AttributionController::TrackInterEvent(int interCount) {
    TrackEvent(eventData.GetInterEventId(interCount));
}

void AttributionController::TrackRewardEvent(int rewardCount) {
    TrackEvent(eventData.GetRewardEventId(rewardCount));
}

void AttributionController::TrackStageEvent(int stageIndex) {
    TrackEvent(eventData.GetNormalStageEventId(stageIndex));
}

void AttributionController::TrackAdRevenue(double revenue, std::string_view network, std::string_view adUnit,
                                           std::string_view placement) {
    AdRevenueReport report;
    report.source = IAttributionBackend::AD_REVENUE_SOURCE_MEDIATION;
    report.revenue = revenue;
    report.currency = REVENUE_CURRENCY;
    report.network = network;
    report.adUnit = adUnit;
    report.placement = placement;
    AttributionBackend::Service().TrackAdRevenue(report);
}

void AttributionController::OnApplicationPause(bool paused) {
    // A mobile system may end a suspended application without a quit notification, so pausing may
    // be the last chance to flush.
    if (paused) AttributionBackend::Service().Flush();
}

void AttributionController::OnApplicationQuit() {
    AttributionBackend::Service().Flush();
}

}  // namespace rh
