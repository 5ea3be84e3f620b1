#pragma once
// The platform's advertising mediation service: the one service through which the game's ad module loads and
// shows advertisements of every format. So far it offers its start-up and the ready notice; the formats
// (banner, interstitial, rewarded, app-open, medium rectangle) are added as operations on this interface.
//
// AdsMediation::Service() is the service in use: a LocalAdsMediation until the game or a test sets another.
// Ask for it at each use rather than keeping the reference.
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/ScriptedTiming.h"
#include "engine/platform/Secret.h"

namespace rh {

struct AdsMediationSettings {
    Secret accountKey;
    bool testMode = false;  // the service's verbose logging
};

class IAdsMediation {
public:
    using InitializedCallback = std::function<void()>;
    virtual ~IAdsMediation() = default;

    // Starts the service. `onInitialized` runs once, on the main thread on a later frame, when the service is
    // ready; when it already is, on the next frame. Calls made while it is starting each get their notice.
    virtual void Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
};

// Behaves like the real service from the caller's side: ready about 0.3 s of real time after the first call.
class LocalAdsMediation : public IAdsMediation {
public:
    static constexpr double INITIALIZE_SECONDS = 0.3;

    void Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) override;
    bool IsInitialized() const override { return initialized_; }

private:
    void OnStarted();

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<InitializedCallback> waiting_;
    int startPost_ = 0;
    bool initialized_ = false;
};

// For tests: the ready notice comes as `timing` says; a held notice comes on the frame after Release().
class ScriptedAdsMediation : public IAdsMediation {
public:
    ScriptedTiming timing = ScriptedTiming::NextFrame();

    void Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) override;
    bool IsInitialized() const override { return initialized_; }

    // Lets held notices go (on the next frame).
    void Release();

    int initializeCalls = 0;
    AdsMediationSettings lastSettings;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<InitializedCallback> held_;
    bool initialized_ = false;
};

class AdsMediation {
public:
    static IAdsMediation& Service();
    // Null goes back to a fresh LocalAdsMediation.
    static void SetService(std::shared_ptr<IAdsMediation> service);
};

}  // namespace rh
