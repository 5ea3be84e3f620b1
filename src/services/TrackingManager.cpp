/*
 * Fans every analytics call out to a list of trackers built from the configured types. The
 * tracking methods are thin wrappers that hand a lambda to ForEachTracker, where the two gates
 * sit: nothing is sent before Initialize, and nothing while data collection is switched off. The
 * tracker list and both flags are shared by the whole class and not held per object, so owner_
 * records which manager set them up and may tear them down. Pausing, quitting and destroying the
 * owner flush both analytics services.
 */
#include "services/TrackingManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsBackend.h"
#include "services/PrimaryTracker.h"

namespace rh {

// With isAutoInit off, someone else must call Initialize, and events tracked until then are
// dropped with a warning.
void TrackingManager::Init() {
    if (isAutoInit) Initialize();
}

// Builds the new list on the side and swaps it in at the end. A second call therefore replaces the
// trackers and does not add to them.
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
                tracker = std::make_unique<SecondaryTracker>();
                break;
        }
        // An unknown number, for example from authored data, leaves the pointer empty; it is
        // skipped so that the list never holds a null, which ForEachTracker relies on.
        if (!tracker)
            Log::Warningf("TrackingManager: tracker type {} is unknown; it is left out", static_cast<int>(type));
        if (!tracker) continue;
        tracker->Init();
        list.push_back(std::move(tracker));
    }
    trackers_ = std::move(list);
    initialized_ = true;
    // The manager that initialised last becomes the owner, and only its destruction resets the
    // shared state.
    owner_ = this;
}

// `what` is used only in the warning. Events arriving too early are not queued, so they are lost.
template <class F>
void TrackingManager::ForEachTracker(std::string_view what, F&& send) {
    if (!initialized_) {
        Log::Warningf("TrackingManager: \"{}\" is not sent, analytics are not initialised yet", what);
        return;
    }
    // Silent on purpose of the gate: with consent off this would otherwise log on every event.
    if (!canCollectUserData_) return;
    for (const auto& tracker : trackers_)
        send(*tracker);
}

void TrackingManager::TrackScreen(sv screenName) {
    ForEachTracker(screenName, [&](ITracker& t) { t.TrackScreen(screenName); });
}

void TrackingManager::TrackEvent(sv eventName) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName); });
}

void TrackingManager::TrackEvent(sv eventName, sv parameterName, sv value) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, parameterName, value); });
}

void TrackingManager::TrackEvent(sv eventName, sv parameterName, int value) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, parameterName, value); });
}

void TrackingManager::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, name1, value1, name2, value2); });
}

void TrackingManager::TrackEvent(sv eventName, sv name1, sv value1, sv name2, int value2) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, name1, value1, name2, value2); });
}

void TrackingManager::TrackEvent(sv eventName, sv name1, int value1, sv name2, int value2) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, name1, value1, name2, value2); });
}

void TrackingManager::TrackEvent(sv eventName, sv name1, sv value1, sv name2, float value2) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, name1, value1, name2, value2); });
}

void TrackingManager::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, sv value3) {
    ForEachTracker(eventName,
                   [&](ITracker& t) { t.TrackEvent(eventName, name1, value1, name2, value2, name3, value3); });
}

void TrackingManager::TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, int value3) {
    ForEachTracker(eventName,
                   [&](ITracker& t) { t.TrackEvent(eventName, name1, value1, name2, value2, name3, value3); });
}

void TrackingManager::TrackEvent(sv eventName, const std::vector<TrackParameter>& parameterList) {
    ForEachTracker(eventName, [&](ITracker& t) { t.TrackEvent(eventName, parameterList); });
}

void TrackingManager::TrackUserProperty(sv propertyName, sv value) {
    ForEachTracker(propertyName, [&](ITracker& t) { t.TrackUserProperty(propertyName, value); });
}

// The name given here only labels the warning; each tracker picks its own event name, as
// SecondaryTracker does with "play_level".
void TrackingManager::TrackLevelStart(int level) {
    ForEachTracker("play_level", [&](ITracker& t) { t.TrackLevelStart(level); });
}

void TrackingManager::TrackLevelCompleted(int level, int playTime) {
    ForEachTracker("finish_level", [&](ITracker& t) { t.TrackLevelCompleted(level, playTime); });
}

void TrackingManager::TrackLevelFail(int level, int playTime) {
    ForEachTracker("fail_level", [&](ITracker& t) { t.TrackLevelFail(level, playTime); });
}

// Sets the gate for later events and also tells the existing trackers, so that they can switch
// their own collection.
void TrackingManager::SetEnableUserDataCollected(bool enabled) {
    canCollectUserData_ = enabled;
    for (const auto& tracker : trackers_)
        tracker->SetCollectDataEnabled(enabled);
}

void TrackingManager::OnApplicationPause(bool paused) {
    // Only going to the background flushes, because a mobile system may end a paused app without a
    // further call. Resuming does nothing.
    if (!paused) return;
    AnalyticsBackend::Service().Flush();
    SecondaryAnalytics::Service().Flush();
}

void TrackingManager::OnApplicationQuit() {
    AnalyticsBackend::Service().Flush();
    SecondaryAnalytics::Service().Flush();
}

void TrackingManager::OnDestroy() {
    // If manager B initialised after A, destroying A must not clear the trackers B is using, so A
    // leaves here. A manager that never initialised leaves the same way.
    if (owner_ != this) return;
    // The run is over: a game started again begins without trackers and with consent as at start.
    AnalyticsBackend::Service().Flush();
    SecondaryAnalytics::Service().Flush();
    trackers_.clear();
    initialized_ = false;
    canCollectUserData_ = true;
    owner_ = nullptr;
}

}  // namespace rh
