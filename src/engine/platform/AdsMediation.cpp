#include "engine/platform/AdsMediation.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

namespace rh {

namespace {

std::shared_ptr<IAdsMediation>& Slot() {
    static std::shared_ptr<IAdsMediation> service;
    return service;
}

// A notice that is dropped when its service has gone.
MainThreadDispatcher::Callback Guarded(const std::shared_ptr<bool>& alive, std::function<void()> fn) {
    return [life = std::weak_ptr<bool>(alive), fn = std::move(fn)] {
        if (!life.expired()) fn();
    };
}

}  // namespace

IAdsMediation& AdsMediation::Service() {
    auto& s = Slot();
    if (!s) s = std::make_shared<LocalAdsMediation>();
    return *s;
}

void AdsMediation::SetService(std::shared_ptr<IAdsMediation> service) {
    Slot() = std::move(service);
}

void LocalAdsMediation::Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) {
    if (initialized_) {
        if (onInitialized) MainThreadDispatcher::Post(Guarded(alive_, std::move(onInitialized)));
        return;
    }
    if (startPost_ != 0 && !MainThreadDispatcher::IsPending(startPost_)) {
        // A start cut short by an engine shutdown: its callers belonged to that run.
        waiting_.clear();
        startPost_ = 0;
    }
    if (onInitialized) waiting_.push_back(std::move(onInitialized));
    if (startPost_ != 0) return;  // starting already
    if (settings.accountKey.Empty()) Log::Warning("Ad mediation: no account key is set");
    Log::Infof("Ad mediation starting (account key {}{})", settings.accountKey, settings.testMode ? ", test mode" : "");
    startPost_ = MainThreadDispatcher::PostAfter(INITIALIZE_SECONDS, Guarded(alive_, [this] { OnStarted(); }));
}

void LocalAdsMediation::OnStarted() {
    initialized_ = true;
    startPost_ = 0;
    Log::Info("Ad mediation ready");
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& callback : waiting)
        callback();
}

void ScriptedAdsMediation::Initialize(const AdsMediationSettings& settings, InitializedCallback onInitialized) {
    ++initializeCalls;
    lastSettings = settings;
    auto notice = [this, onInitialized = std::move(onInitialized)] {
        initialized_ = true;
        if (onInitialized) onInitialized();
    };
    if (!timing.Deliver(Guarded(alive_, notice))) held_.push_back(std::move(notice));
}

void ScriptedAdsMediation::Release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& notice : held)
        MainThreadDispatcher::Post(Guarded(alive_, std::move(notice)));
}

}  // namespace rh
