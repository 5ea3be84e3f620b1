#pragma once
// The platform's attribution service: started once with the application token, then sent events by token and
// reports of advertising revenue. The application token is a Secret: it never reaches a log or a file.
//
// AttributionBackend::Service() is the service in use: a LocalAttributionBackend until the game or a test sets
// another. Ask for it at each use rather than keeping the reference.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JsonLinesFile.h"
#include "engine/platform/Secret.h"

namespace rh {

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel { Verbose = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Assert = 5, Suppress = 6 };

struct AttributionConfig {
    Secret appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool allowSuppressLogLevel = false;
    bool sendInBackground = false;
};

struct AdRevenueReport {
    std::string source;  // which ad service the revenue comes from (AD_REVENUE_SOURCE_MEDIATION for ours)
    double revenue = 0.0;
    std::string currency;
    std::string network;  // the network that served the advertisement
    std::string adUnit;
    std::string placement;
};

class IAttributionBackend {
public:
    // The service's name for revenue that comes from the advertising mediation service.
    static constexpr const char* AD_REVENUE_SOURCE_MEDIATION = "ad_mediation";

    virtual ~IAttributionBackend() = default;
    // Starts the service; a second start is ignored. Without an application token the service does not start.
    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    // Before the start, events and reports are dropped (the first drop is logged).
    virtual void TrackEvent(std::string_view token) = 0;
    virtual void TrackAdRevenue(const AdRevenueReport& report) = 0;
    virtual std::string Version() const = 0;
    virtual void Flush() = 0;
};

// Writes the start, every event and every revenue report as one JSON line to attribution.jsonl in the data
// folder ("t" is seconds on the game clock; the application token is never written):
//   {"t": 1772445600.25, "start": {"environment": "sandbox", "log_level": "info", "send_in_background": true}}
//   {"t": 1772445601.0, "event": "q7mx2e"}
//   {"t": 1772445602.5, "ad_revenue": {"source": "ad_mediation", "revenue": 0.0012, "currency": "USD", ...}}
class LocalAttributionBackend : public IAttributionBackend {
public:
    static constexpr const char* FILE_NAME = "attribution.jsonl";
    static constexpr const char* VERSION = "local-1.0";

    explicit LocalAttributionBackend(std::string fileName = FILE_NAME) : file_(std::move(fileName), "attribution") {}
    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return started_; }
    void TrackEvent(std::string_view token) override;
    void TrackAdRevenue(const AdRevenueReport& report) override;
    std::string Version() const override { return VERSION; }
    void Flush() override { file_.Flush(); }

private:
    bool Accepts(std::string_view what);

    JsonLinesFile file_;
    bool started_ = false;
    bool dropLogged_ = false;
};

// For tests: keeps everything in memory, the configuration it was started with included.
class ScriptedAttributionBackend : public IAttributionBackend {
public:
    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return started; }
    void TrackEvent(std::string_view token) override;
    void TrackAdRevenue(const AdRevenueReport& report) override { revenues.push_back(report); }
    std::string Version() const override { return "scripted"; }
    void Flush() override { ++flushes; }

    bool started = false;
    int startCalls = 0;
    AttributionConfig startConfig;
    std::vector<std::string> events;
    std::vector<AdRevenueReport> revenues;
    int flushes = 0;
};

class AttributionBackend {
public:
    static IAttributionBackend& Service();
    // Null goes back to a fresh LocalAttributionBackend (what was waiting in the one replaced is written first).
    static void SetService(std::shared_ptr<IAttributionBackend> service);
};

std::string_view ToString(AttributionEnvironment environment);
std::string_view ToString(AttributionLogLevel level);

}  // namespace rh
