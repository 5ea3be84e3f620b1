#pragma once
// Remote configuration: the game's policy values (feature unlock stages, advertising switches, table variant
// indexes, event end times) with authored defaults that the remote side may replace at start-up.
//
// Start-up subscribes to RemoteConfigFetched, then calls Initialize(). The defaults become the current values
// at once. With fetching on, the platform service gets the same defaults, fetches and activates, and the
// current values are replaced by what it returns. Either way RemoteConfigFetched is raised once, on a later
// frame, after which the readers (IRemoteConfigGetter) copy the values they need.
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/RemoteConfigService.h"
#include "framework/events/GameEvent.h"
#include "framework/singleton/Singleton.h"
#include "services/RemoteConfigData.h"
#include "services/RemoteConfigKeys.h"

namespace rh {

class RemoteConfigFetched : public GameEvent {
public:
    bool IsSuccess = false;
};

// The back end of the manager.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    virtual void Init() = 0;
    virtual int GetIntValue(std::string_view key) = 0;
    virtual std::string GetStringValue(std::string_view key) = 0;
    virtual bool GetBoolValue(std::string_view key) = 0;
};

class RemoteConfigManager;

// The back end over the platform's remote-configuration service: checks its dependencies, hands it the
// defaults, fetches (always from the remote side) and activates, then tells the manager how it went.
class RemoteConfigModule : public IRemoteConfig {
public:
    RemoteConfigModule(RemoteConfigManager& manager, std::shared_ptr<IRemoteConfigService> service);
    ~RemoteConfigModule() override;

    void Init() override;
    // The service's current value: the activated remote value, else the handed-over default. A value outside
    // the 32-bit range is clamped to it (with a warning).
    int GetIntValue(std::string_view key) override;
    std::string GetStringValue(std::string_view key) override;
    bool GetBoolValue(std::string_view key) override;

    IRemoteConfigService& service() { return *service_; }

private:
    void OnDependencies(RemoteConfigDependencyStatus status);
    void OnDefaultsTaken();
    void FetchDataAsync();
    void OnFetchEnded(RemoteFetchOutcome outcome);
    void OnActivated();
    void Finish(bool isSuccess);

    RemoteConfigManager& manager_;
    std::shared_ptr<IRemoteConfigService> service_;
    RemoteConfigDependencyStatus dependencyStatus_ = RemoteConfigDependencyStatus::UnavailableOther;
    bool isInitialized_ = false;
    // Continuations check it, so that none reaches a module that is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
public:
    static constexpr SingletonAttribute kSingleton{"RemoteConfigManager", true};
    static constexpr int EXECUTION_ORDER = -4999;

    // Authored.
    bool autoInit = false;
    RemoteConfigData remoteConfigData;

    RemoteFetchStatus FetchStatus = RemoteFetchStatus::NotFetch;
    // Made by Initialize when fetching is on.
    std::unique_ptr<IRemoteConfig> remoteConfigModule;

    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    // Registers the template the singleton is built from: the manager with the authored entry list read from
    // the content folder, and autoInit off (start-up calls Initialize itself).
    static void RegisterTemplate();

    // Builds the current values from the defaults, then starts the fetch when it is switched on. Without
    // fetching the status goes straight to FetchFinish and RemoteConfigFetched (not a success) is raised on
    // the next frame.
    void Initialize();
    // The end of the attempt: on success every entry takes the service's value; then RemoteConfigFetched.
    void OnRemoteConfigFetched(bool isSuccess);

    // The current value of a key; a missing key is logged and gives 0, false or the empty text.
    int GetInt(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    // The module's value of a key, logged.
    int GetAndTrackInt(std::string_view key);
    bool GetAndTrackBool(std::string_view key);
    std::string GetAndTrackString(std::string_view key);

protected:
    void Init() override;

private:
    // Raises RemoteConfigFetched (not a success) on the next frame.
    void AnnounceFailureLater();
    const RemoteConfigValue* Find(std::string_view key) const;

    RemoteConfigFetched remoteConfigFetched_;
};

}  // namespace rh
