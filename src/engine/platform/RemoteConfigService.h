#pragma once
// The platform's remote-configuration service: it holds default values (as texts) for a set of keys, fetches
// fresh values from the remote side, and makes the fetched values current when asked to activate them.
//
// Every completion is delivered on the main thread, on a later frame than the call, never inside the call.
// A completion is dropped when its service goes away first.
//
// Two implementations:
// - LocalRemoteConfigService: the game's stand-in. A fetch reads an optional JSON file of key -> value
//   overrides in the data folder after a short delay of real time.
// - ScriptedRemoteConfigService: for tests; every answer is scripted.
// RemoteConfigService::Create() makes the one the game uses (the local one unless a factory was set).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace rh {

enum class RemoteConfigDependencyStatus {
    Available = 0,
    UnavailableMissing = 1,
    UnavailableDisabled = 2,
    UnavailableOutdated = 3,
    UnavailableOther = 4,
};

// How a fetch request ended.
enum class RemoteFetchOutcome { Success = 0, Canceled = 1, Error = 2 };

// The state of the last fetch.
enum class RemoteLastFetchStatus { Success = 0, Failure = 1, Pending = 2 };

// Why the last fetch failed.
enum class RemoteFetchFailureReason { Throttled = 0, Error = 1, Other = 2 };

std::string_view ToString(RemoteConfigDependencyStatus status);
std::string_view ToString(RemoteFetchOutcome outcome);
std::string_view ToString(RemoteLastFetchStatus status);
std::string_view ToString(RemoteFetchFailureReason reason);

struct RemoteFetchInfo {
    RemoteLastFetchStatus lastFetchStatus = RemoteLastFetchStatus::Pending;
    // Meaningful when lastFetchStatus is Failure.
    RemoteFetchFailureReason lastFetchFailureReason = RemoteFetchFailureReason::Other;
    // Meaningful when the failure reason is Throttled: no fetch reaches the remote side before this time.
    DateTime throttledEndTime;
    // Time of the last successful fetch (device clock); the epoch when there was none.
    DateTime fetchTime;
};

class IRemoteConfigService {
public:
    using DependencyCallback = std::function<void(RemoteConfigDependencyStatus)>;
    using DoneCallback = std::function<void()>;
    using FetchCallback = std::function<void(RemoteFetchOutcome)>;
    // `changed`: the activated values differ from the ones current before.
    using ActivateCallback = std::function<void(bool changed)>;

    virtual ~IRemoteConfigService() = default;

    // Checks that the service can run on this device.
    virtual void CheckDependencies(DependencyCallback done) = 0;
    // Replaces the defaults: the value of a key when no activated remote value exists.
    virtual void SetDefaults(std::map<std::string, std::string> defaults, DoneCallback done) = 0;
    // Asks for fresh values. Values fetched less than `cacheAgeSeconds` ago are reused; 0 always asks the
    // remote side. Fetched values become current only on Activate.
    virtual void Fetch(double cacheAgeSeconds, FetchCallback done) = 0;
    virtual void Activate(ActivateCallback done) = 0;
    virtual RemoteFetchInfo Info() const = 0;

    // The current value of a key: the activated remote value when there is one, else the default, else
    // empty. Surrounding blanks are ignored when a text is read as a number or a boolean; a text that does
    // not read as one gives 0 or false.
    virtual int64_t GetInt64(std::string_view key) const = 0;
    // True for "true", "1", "yes", "on", "t" and "y" in any letter case.
    virtual bool GetBool(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool HasValue(std::string_view key) const = 0;
};

// The value store and the typed reads shared by the two implementations.
class RemoteConfigServiceBase : public IRemoteConfigService {
public:
    ~RemoteConfigServiceBase() override;

    int64_t GetInt64(std::string_view key) const override;
    bool GetBool(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool HasValue(std::string_view key) const override;
    RemoteFetchInfo Info() const override { return info_; }

    static bool ParseInt64(std::string_view text, int64_t& out);
    static bool ParseBool(std::string_view text);

protected:
    using ValueMap = std::map<std::string, std::string, std::less<>>;

    // Runs `fn` on a later frame, after `realSeconds` of real time. Dropped when this service is destroyed.
    void DeliverLater(float realSeconds, std::function<void()> fn);
    // Makes `fetched_` the activated values; true when anything changed.
    bool ActivateFetched();

    ValueMap defaults_;
    ValueMap active_;
    ValueMap fetched_;
    bool hasFetched_ = false;
    RemoteFetchInfo info_;
};

// The game's stand-in for the remote side: a JSON object of key -> value in `remote_config.json` in the data
// folder. A missing file is a successful fetch with no overrides; a file that does not hold a JSON object is
// a failed fetch (logged); a value that is not a text, a number or a boolean is skipped with a warning.
class LocalRemoteConfigService : public RemoteConfigServiceBase {
public:
    static constexpr const char* FILE_NAME = "remote_config.json";
    static constexpr float FETCH_DELAY_SECONDS = 0.2f;

    // `overridesPath`: the file to read; empty means FILE_NAME in Application::persistentDataPath(), looked
    // up at each fetch.
    explicit LocalRemoteConfigService(std::string overridesPath = {});

    void CheckDependencies(DependencyCallback done) override;
    void SetDefaults(std::map<std::string, std::string> defaults, DoneCallback done) override;
    void Fetch(double cacheAgeSeconds, FetchCallback done) override;
    void Activate(ActivateCallback done) override;

    std::string OverridesPath() const;

private:
    // Reads the overrides into `out`; false (logged) when the file exists but cannot be used.
    bool ReadOverrides(ValueMap& out) const;
    void FinishFetch(FetchCallback done);

    std::string overridesPath_;
};

// A service whose answers a test writes beforehand.
class ScriptedRemoteConfigService : public RemoteConfigServiceBase {
public:
    enum class Step { None, CheckDependencies, SetDefaults, Fetch, Activate };

    // The script.
    RemoteConfigDependencyStatus dependencyStatus = RemoteConfigDependencyStatus::Available;
    RemoteFetchOutcome fetchOutcome = RemoteFetchOutcome::Success;
    // The last-fetch status a fetch leaves behind; with Success the remote values are the fetched ones.
    RemoteLastFetchStatus lastFetchStatus = RemoteLastFetchStatus::Success;
    RemoteFetchFailureReason failureReason = RemoteFetchFailureReason::Error;
    DateTime throttledEndTime;
    // Fetch time reported after a successful fetch.
    DateTime fetchTime = DateTime::FromCivil(2026, 1, 1, 9, 0, 0);
    // What the remote side holds.
    std::map<std::string, std::string> remoteValues;
    // Real seconds before a fetch answers (other steps answer on the next frame).
    float fetchDelaySeconds = 0.0f;
    // This step, once called, never answers.
    Step neverAnswers = Step::None;

    // What the service was asked.
    std::map<std::string, std::string> receivedDefaults;
    int dependencyChecks = 0;
    int defaultsCalls = 0;
    int fetchCalls = 0;
    double lastCacheAgeSeconds = -1;
    int activateCalls = 0;

    void CheckDependencies(DependencyCallback done) override;
    void SetDefaults(std::map<std::string, std::string> defaults, DoneCallback done) override;
    void Fetch(double cacheAgeSeconds, FetchCallback done) override;
    void Activate(ActivateCallback done) override;
};

// Chooses the service the game uses.
class RemoteConfigService {
public:
    using Factory = std::function<std::shared_ptr<IRemoteConfigService>()>;

    // A new service from the factory in use; a LocalRemoteConfigService when none is set.
    static std::shared_ptr<IRemoteConfigService> Create();
    // Replaces the factory; an empty one goes back to the local service.
    static void SetFactory(Factory factory);
    // Shortcut: Create() hands out this very service (tests keep it to script and inspect it).
    static void Use(std::shared_ptr<IRemoteConfigService> service);
};

}  // namespace rh
