#include "services/TrackingManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsBackend.h"
#include "services/PrimaryTracker.h"

namespace rh {

void TrackingManager::Init() {
    if (isAutoInit) Initialize();
}

void TrackingManager::Initialize() {
    std::vector<std::unique_ptr<ITracker>> list;
    list.reserve(trackerTypes.size());
    for (TrackerType type : trackerTypes) {
        std::unique_ptr<ITracker> tracker;
        switch (type) {
            case TrackerType::Primary:
                tracker = std::make_unique<PrimaryTracker>();
                break;
            case TrackerType::Silent:
                tracker = std::make_unique<SilentTracker>();
                break;
            case TrackerType::Secondary:
                // The second analytics service is not part of this build; its place stays silent.
                Log::Warning("TrackingManager: the secondary tracker is not available; it is left out");
                break;
        }
        if (!tracker) continue;
        tracker->Init();
        list.push_back(std::move(tracker));
    }
    trackers_ = std::move(list);
    initialized_ = true;
    owner_ = this;
}

template <class F>
void TrackingManager::ForEachTracker(std::string_view what, F&& send) {
    if (!initialized_) {
        Log::Warningf("TrackingManager: \"{}\" is not sent, analytics are not initialised yet", what);
        return;
    }
    if (!canCollectUserData_) return;
    for (const auto& tracker : trackers_)
        send(*tracker);
}

void TrackingManager::TrackEvent(std::string_view eventName) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName); });
}

void TrackingManager::TrackEvent(std::string_view eventName, std::string_view parameterName, std::string_view value) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, parameterName, value); });
}

void TrackingManager::TrackEvent(std::string_view eventName, std::string_view name1, std::string_view value1,
                                 std::string_view name2, std::string_view value2) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, name1, value1, name2, value2); });
}

void TrackingManager::TrackEvent(std::string_view eventName, const std::vector<TrackParameter>& parameterList) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, parameterList); });
}

void TrackingManager::TrackUserProperty(std::string_view propertyName, std::string_view value) {
    ForEachTracker(propertyName, [&](ITracker& t) { t.TrackUserProperty(propertyName, value); });
}

void TrackingManager::SetEnableUserDataCollected(bool enabled) {
    canCollectUserData_ = enabled;
    for (const auto& tracker : trackers_)
        tracker->SetCollectDataEnabled(enabled);
}

void TrackingManager::OnApplicationPause(bool paused) {
    if (paused) AnalyticsBackend::Service().Flush();
}

void TrackingManager::OnApplicationQuit() {
    AnalyticsBackend::Service().Flush();
}

void TrackingManager::OnDestroy() {
    if (owner_ != this) return;
    // The run is over: a game started again begins without trackers and with consent as at start.
    AnalyticsBackend::Service().Flush();
    trackers_.clear();
    initialized_ = false;
    canCollectUserData_ = true;
    owner_ = nullptr;
}

}  // namespace rh
