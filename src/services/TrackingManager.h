#pragma once
// The one entry point for analytics: every event, screen view and user property goes to each tracker in list
// order. The sending operations are static and can be called from anywhere; before Initialize there is no
// tracker, so nothing is sent (and each such call is logged). Once the player has withdrawn consent
// (SetEnableUserDataCollected(false)) nothing at all is sent, screen views included.
#include <memory>
#include <string_view>
#include <vector>

#include "framework/singleton/Singleton.h"
#include "services/ITracker.h"

namespace rh {

class TrackingManager : public Singleton<TrackingManager> {
public:
    static constexpr SingletonAttribute kSingleton{"TrackingManager", true};
    int ExecutionOrder() const override { return -5000; }

    // Authored.
    bool isAutoInit = false;
    std::vector<TrackerType> trackerTypes{TrackerType::Primary};

    // Builds the tracker list from trackerTypes, in order; a type listed twice makes two trackers.
    void Initialize();

    using sv = std::string_view;
    static void TrackScreen(sv screenName);
    static void TrackEvent(sv eventName);
    static void TrackEvent(sv eventName, sv parameterName, sv value);
    static void TrackEvent(sv eventName, sv parameterName, int value);
    static void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2);
    static void TrackEvent(sv eventName, sv name1, sv value1, sv name2, int value2);
    static void TrackEvent(sv eventName, sv name1, int value1, sv name2, int value2);
    static void TrackEvent(sv eventName, sv name1, sv value1, sv name2, float value2);
    static void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, sv value3);
    static void TrackEvent(sv eventName, sv name1, sv value1, sv name2, sv value2, sv name3, int value3);
    // A flat list: name, value, name, value, ... (values: 32- or 64-bit integers, floats, doubles, texts).
    static void TrackEvent(sv eventName, const std::vector<TrackParameter>& parameterList);
    static void TrackUserProperty(sv propertyName, sv value);
    static void TrackLevelStart(int level);
    static void TrackLevelCompleted(int level, int playTime);
    static void TrackLevelFail(int level, int playTime);

    // Consent: while off, nothing is sent.
    static void SetEnableUserDataCollected(bool enabled);
    static bool CanCollectUserData() { return canCollectUserData_; }

    static const std::vector<std::unique_ptr<ITracker>>& trackers() { return trackers_; }

protected:
    void Init() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    template <class F>
    static void ForEachTracker(std::string_view what, F&& send);

    static inline std::vector<std::unique_ptr<ITracker>> trackers_;
    static inline bool canCollectUserData_ = true;
    static inline bool initialized_ = false;
    static inline const TrackingManager* owner_ = nullptr;
};

}  // namespace rh
