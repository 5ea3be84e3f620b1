#pragma once
// Starts the platform's attribution service once the ad service is ready, and sends it events by token and the
// advertising revenue. The application tokens are secrets: they reach the service and nothing else.
#include <string_view>

#include "engine/platform/AttributionBackend.h"
#include "engine/platform/Secret.h"
#include "framework/singleton/Singleton.h"
#include "services/AttributionEventData.h"

namespace rh {

class AttributionController : public SerializedSingleton<AttributionController> {
public:
    static constexpr SingletonAttribute kSingleton{"AttributionController", true};
    static constexpr const char* REVENUE_CURRENCY = "USD";

    // Authored (the tokens come from the service settings).
    Secret androidAppToken;
    Secret iOSAppToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    AttributionEventData eventData;

    // Starts the service with the running platform's token (iOS on iOS, Android elsewhere).
    void StartManual();
    // One event with that token; an empty token is not sent.
    void TrackEvent(std::string_view eventName);
    // The token for that count, when the running platform's map has one.
    void TrackInterEvent(int interCount);
    void TrackRewardEvent(int rewardCount);
    void TrackStageEvent(int stageIndex);
    // Revenue of one paid impression from the advertising mediation service, in USD.
    void TrackAdRevenue(double revenue, std::string_view network, std::string_view adUnit, std::string_view placement);

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace rh
