#pragma once
// The platform's analytics service: named events with typed parameters, and user properties.
//
// AnalyticsBackend::Service() is the service in use: a LocalAnalyticsBackend until the game or a test sets another.
// Ask for it at each use rather than keeping the reference.
#include <cstdint>
#include <memory>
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

}  // namespace rh
