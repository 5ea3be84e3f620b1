#pragma once
// The platform's analytics service: named events with typed parameters, and user properties.
//
// AnalyticsBackend::Service() is the service in use: a LocalAnalyticsBackend until the game or a test sets another.
// Ask for it at each use rather than keeping the reference.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/JsonLinesFile.h"

namespace rh {

using AnalyticsValue = std::variant<int64_t, double, std::string>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
    friend bool operator==(const AnalyticsParam&, const AnalyticsParam&) = default;
};

class IAnalyticsBackend {
public:
    virtual ~IAnalyticsBackend() = default;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // Sends what is waiting (the game calls it when it goes to the background and when it quits).
    virtual void Flush() = 0;
};

// Writes every event and user property as one JSON line to analytics.jsonl in the data folder:
//   {"t": 1772445600.25, "event": "enter_game", "params": {"level": "7"}}
//   {"t": 1772445600.25, "user_property": "is_developer", "value": "False"}
// "t" is seconds on the game clock; parameters keep their order.
class LocalAnalyticsBackend : public IAnalyticsBackend {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit LocalAnalyticsBackend(std::string fileName = FILE_NAME) : file_(std::move(fileName), "analytics") {}
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void Flush() override { file_.Flush(); }
    size_t BufferedLines() const { return file_.BufferedLines(); }

private:
    JsonLinesFile file_;
};

// For tests: keeps everything in memory.
class ScriptedAnalyticsBackend : public IAnalyticsBackend {
public:
    struct Event {
        double t = 0;
        std::string name;
        std::vector<AnalyticsParam> params;
    };
    struct UserProperty {
        double t = 0;
        std::string name;
        std::string value;
    };

    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void Flush() override { ++flushes; }

    // The events of that name, in order.
    std::vector<Event> EventsNamed(std::string_view name) const;

    std::vector<Event> events;
    std::vector<UserProperty> userProperties;
    int flushes = 0;
};

class AnalyticsBackend {
public:
    static IAnalyticsBackend& Service();
    // Null goes back to a fresh LocalAnalyticsBackend (what was waiting in the one replaced is written first).
    static void SetService(std::shared_ptr<IAnalyticsBackend> service);
};

// The second analytics service: its own initialisation, an app-activity report, and events with an optional
// value to sum. While it puts a screen of its own over the game it says so (covered true, then false).
class ISecondaryAnalytics {
public:
    using Completed = std::function<void()>;
    using Covered = std::function<void(bool covered)>;
    virtual ~ISecondaryAnalytics() = default;
    // `onCompleted` runs on a later frame when the attempt ends (IsInitialized tells how).
    virtual void Initialize(Completed onCompleted, Covered onCovered) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ReportAppActive() = 0;
    virtual void LogEvent(std::string_view name, std::optional<double> valueToSum,
                          const std::vector<AnalyticsParam>& params) = 0;
    virtual void Flush() = 0;
};

// Writes every event as one JSON line to analytics_secondary.jsonl in the data folder:
//   {"t": 1772445600.25, "event": "play_level", "value_to_sum": null, "params": {"level": "7"}}
// Ready half a second of real time after Initialize.
class LocalSecondaryAnalytics : public ISecondaryAnalytics {
public:
    static constexpr const char* FILE_NAME = "analytics_secondary.jsonl";
    static constexpr double INITIALIZE_SECONDS = 0.5;

    explicit LocalSecondaryAnalytics(std::string fileName = FILE_NAME) : file_(std::move(fileName), "analytics") {}
    void Initialize(Completed onCompleted, Covered onCovered) override;
    bool IsInitialized() const override { return initialized_; }
    void ReportAppActive() override;
    void LogEvent(std::string_view name, std::optional<double> valueToSum,
                  const std::vector<AnalyticsParam>& params) override;
    void Flush() override { file_.Flush(); }

private:
    JsonLinesFile file_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    bool starting_ = false;
};

// For tests: keeps everything in memory; initialisation ends when and how the test says.
class ScriptedSecondaryAnalytics : public ISecondaryAnalytics {
public:
    struct Event {
        std::string name;
        std::optional<double> valueToSum;
        std::vector<AnalyticsParam> params;
    };
    void Initialize(Completed onCompleted, Covered onCovered) override;
    bool IsInitialized() const override { return initialized; }
    void ReportAppActive() override { ++activeReports; }
    void LogEvent(std::string_view name, std::optional<double> valueToSum,
                  const std::vector<AnalyticsParam>& params) override {
        events.push_back({std::string(name), valueToSum, params});
    }
    void Flush() override {}

    // Ends the initialisation (on the next frame).
    void Complete(bool success);
    // The service covers or uncovers the game.
    void Cover(bool covered) {
        if (onCovered_) onCovered_(covered);
    }

    bool initialized = false;
    int initializeCalls = 0;
    int activeReports = 0;
    std::vector<Event> events;

private:
    Completed onCompleted_;
    Covered onCovered_;
};

class SecondaryAnalytics {
public:
    static ISecondaryAnalytics& Service();
    // Null goes back to a fresh LocalSecondaryAnalytics.
    static void SetService(std::shared_ptr<ISecondaryAnalytics> service);
};

}  // namespace rh
