#pragma once
// Start-up, in the splash scene: starts the platform services in a fixed order, waits until both the
// advertising service and the remote configuration are ready, applies the configuration, initialises the
// game manager, applies the advertising policy, starts the purchase store (whose answer restores what the
// player owns) and announces that start-up is finished. Lives for the whole run.
//
// Neither wait is unbounded: when a service does not answer within its wait, start-up goes on without it
// (remote configuration: with the defaults), with a logged warning. It finishes exactly once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/platform/PurchaseStore.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameEvent.h"

namespace rh {

class RemoteConfigFetched;

class GameBootstrapStatus : public GameEvent {
public:
    bool isFinished = false;
};

class GameBootstrap : public Component, public EventListenerOwner {
public:
    static bool IsBootstrapFinished() { return isBootstrapFinished_; }

    bool isGetRemoteConfigFinished = false;
    bool isAdsInitialized = false;
    // Longest waits, in real seconds, before start-up goes on without an answer.
    float remoteConfigWaitSeconds = 8.0f;
    float adsWaitSeconds = 8.0f;

    // The products registered with the store, by name; the restore looks at these.
    static std::vector<StoreProductDefinition> ProductCatalogue();
    // Applies the store's answer (public so tests can feed answers directly).
    void OnIapInitialized(bool success, const std::string& message, const std::vector<StoreProduct>& products);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAdsInitialized();
    void OnRemoteConfigFetched(RemoteConfigFetched& e);
    void RemoteConfigDone();
    void GetRemoteConfig();
    void SetAdsByConfig();
    void Finish();
    Coroutine WaitBootstrap();

    GameBootstrapStatus bootstrapStatusEvent_;
    bool subscribedToFetch_ = false;
    int adsSubscription_ = 0;
    static inline bool isBootstrapFinished_ = false;
};

}  // namespace rh
