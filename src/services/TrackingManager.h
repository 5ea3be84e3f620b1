#pragma once
// The one entry point for analytics: every event and user property goes to each tracker in list order.
// The sending operations are static and can be called from anywhere; before Initialize there is no tracker,
// so nothing is sent (and each such call is logged).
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

    static void TrackEvent(std::string_view eventName);
    static void TrackEvent(std::string_view eventName, std::string_view parameterName, std::string_view value);
    static void TrackEvent(std::string_view eventName, std::string_view name1, std::string_view value1,
                           std::string_view name2, std::string_view value2);
    // A flat list: name, value, name, value, ... (values: 32- or 64-bit integers, floats, doubles, texts).
    static void TrackEvent(std::string_view eventName, const std::vector<TrackParameter>& parameterList);
    static void TrackUserProperty(std::string_view propertyName, std::string_view value);

    // Consent: while off, events and user properties are not sent.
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
