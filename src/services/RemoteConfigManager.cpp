/*
 * Runs the start-up of remote configuration and answers reads of its values. Initialize first
 * builds the dictionary from the defaults, then either announces a failure one frame later or
 * creates a RemoteConfigModule, whose callbacks form a chain: dependencies, defaults, fetch,
 * activation. The chain ends in Finish, which calls OnRemoteConfigFetched; on success that copies
 * the service's values over the defaults, and in both cases it triggers the event. GetInt, GetBool
 * and GetString read the dictionary alone, so during the first fetch they give the defaults.
 */
#include "services/RemoteConfigManager.h"

#include <limits>
#include <map>

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace rh {

namespace {

constexpr std::string_view MISSING_PARAMETER = "REMOTE CONFIG : cannot find parameter : ";

Coroutine NextFrameThen(std::function<void()> fn) {
    co_await NextFrame{};
    if (fn) fn();
}

}  // namespace

// ---- module ----

RemoteConfigModule::RemoteConfigModule(RemoteConfigManager& manager, std::shared_ptr<IRemoteConfigService> service)
    : manager_(manager), service_(service ? std::move(service) : RemoteConfigService::Create()) {}

RemoteConfigModule::~RemoteConfigModule() = default;

// The service may answer after this module is gone. alive_ goes away with the module, the weak
// pointer then expires, and the callback returns without touching this. The other service
// callbacks below use the same guard.
void RemoteConfigModule::Init() {
    std::weak_ptr<int> alive = alive_;
    service_->CheckDependencies([this, alive](RemoteConfigDependencyStatus status) {
        if (!alive.expired()) OnDependencies(status);
    });
}

void RemoteConfigModule::OnDependencies(RemoteConfigDependencyStatus status) {
    dependencyStatus_ = status;
    if (status != RemoteConfigDependencyStatus::Available) {
        Log::Errorf("Could not resolve all remote config dependencies: {}", ToString(status));
        // Start-up waits for the announcement; without it the game would never leave the splash screen.
        Log::Warning("Remote config unavailable: the defaults stay; announcing the end of the fetch");
        Finish(false);
        return;
    }
    // The service gets the authored texts as written, without trimming or parsing; for a repeated
    // key the last entry wins.
    std::map<std::string, std::string> defaults;
    for (const RemoteConfigEntry& entry : manager_.remoteConfigData.RemoteConfigList) {
        defaults[entry.key] = entry.defaultValue;
    }
    std::weak_ptr<int> alive = alive_;
    service_->SetDefaults(std::move(defaults), [this, alive] {
        if (!alive.expired()) OnDefaultsTaken();
    });
}

void RemoteConfigModule::OnDefaultsTaken() {
    Log::Info("RemoteConfig configured and ready!");
    isInitialized_ = true;
    if (manager_.remoteConfigData.isGetRemoteConfig) FetchDataAsync();
}

void RemoteConfigModule::FetchDataAsync() {
    std::weak_ptr<int> alive = alive_;
    service_->Fetch(0.0, [this, alive](RemoteFetchOutcome outcome) {
        if (!alive.expired()) OnFetchEnded(outcome);
    });
}

// The outcome is only logged; the next step depends on the lastFetchStatus that the service
// reports. Success goes on to Activate, while Failure and Pending end the chain with
// Finish(false).
void RemoteConfigModule::OnFetchEnded(RemoteFetchOutcome outcome) {
    switch (outcome) {
        case RemoteFetchOutcome::Canceled:
            Log::Warning("Fetch canceled.");
            break;
        case RemoteFetchOutcome::Error:
            Log::Warning("Fetch encountered an error.");
            break;
        case RemoteFetchOutcome::Success:
            Log::Info("Fetch completed successfully!");
            break;
    }
    const RemoteFetchInfo info = service_->Info();
    switch (info.lastFetchStatus) {
        case RemoteLastFetchStatus::Success: {
            std::weak_ptr<int> alive = alive_;
            service_->Activate([this, alive](bool) {
                if (!alive.expired()) OnActivated();
            });
            break;
        }
        case RemoteLastFetchStatus::Failure:
            if (info.lastFetchFailureReason == RemoteFetchFailureReason::Throttled) {
                Log::Warningf("Fetch throttled until {}", info.throttledEndTime.ToString());
            } else if (info.lastFetchFailureReason == RemoteFetchFailureReason::Error) {
                Log::Warning("Fetch failed for unknown reason");
            }
            Finish(false);
            break;
        case RemoteLastFetchStatus::Pending:
            Log::Warning("Latest Fetch call still pending.");
            Finish(false);
            break;
    }
}

void RemoteConfigModule::OnActivated() {
    Log::Infof("Remote data loaded and ready (last fetch time {}).", service_->Info().fetchTime.ToString());
    Finish(true);
}

// The status is set before the announcement, so a listener that looks at FetchStatus already sees
// FetchFinish.
void RemoteConfigModule::Finish(bool isSuccess) {
    manager_.FetchStatus = RemoteFetchStatus::FetchFinish;
    manager_.OnRemoteConfigFetched(isSuccess);
}

// The service returns 64-bit integers. A value outside int is held at the nearest limit instead of
// wrapping: 3000000000 is returned as 2147483647.
int RemoteConfigModule::GetIntValue(std::string_view key) {
    const int64_t v = service_->GetInt64(key);
    constexpr int64_t lo = std::numeric_limits<int>::min();
    constexpr int64_t hi = std::numeric_limits<int>::max();
    if (v < lo || v > hi) {
        const int clamped = v < lo ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        Log::Warningf("REMOTE CONFIG : {} = {} is outside the 32-bit range; read as {}", key, v, clamped);
        return clamped;
    }
    return static_cast<int>(v);
}

std::string RemoteConfigModule::GetStringValue(std::string_view key) {
    return service_->GetString(key);
}

bool RemoteConfigModule::GetBoolValue(std::string_view key) {
    return service_->GetBool(key);
}

// ---- manager ----

void RemoteConfigManager::RegisterTemplate() {
    Resources::Register(std::string(kSingleton.Name), [](GameObject& go) {
        auto* manager = go.AddComponent<RemoteConfigManager>();
        manager->autoInit = false;
        manager->remoteConfigData = RemoteConfigData::Load(RemoteConfigData::AuthoredPath());
    });
}

void RemoteConfigManager::Init() {
    if (autoInit) Initialize();
}

void RemoteConfigManager::Initialize() {
    // Comes first so that the getters have values during the fetch and after a failed one.
    remoteConfigData.SetDefaultValue();
    if (remoteConfigData.isGetRemoteConfig) {
        // Set before the module starts: should the service answer within Init, Finish has already
        // written FetchFinish, and a later assignment would put Fetching back.
        FetchStatus = RemoteFetchStatus::Fetching;
        // The pointer must be stored before Init, because OnRemoteConfigFetched reads the values
        // through it. A repeated Initialize that fetches destroys the earlier module, whose late
        // callbacks are then ignored.
        remoteConfigModule = std::make_unique<RemoteConfigModule>(*this, RemoteConfigService::Create());
        remoteConfigModule->Init();
    } else {
        FetchStatus = RemoteFetchStatus::FetchFinish;
        // Start-up waits for the announcement; without it the game would never leave the splash screen.
        Log::Warning("Remote config fetching is switched off: the defaults stay; announcing the end of the fetch");
        AnnounceFailureLater();
    }
}

void RemoteConfigManager::AnnounceFailureLater() {
    // Waiting a frame lets code that runs after Initialize in the same frame subscribe before the
    // event is triggered.
    StartCoroutine(NextFrameThen([this] { OnRemoteConfigFetched(false); }));
}

// A failed fetch leaves the dictionary as it was and still triggers the event. On success each
// listed entry is overwritten, and one whose default did not parse gets its key here.
void RemoteConfigManager::OnRemoteConfigFetched(bool isSuccess) {
    if (isSuccess) {
        for (RemoteConfigEntry& entry : remoteConfigData.RemoteConfigList) {
            switch (entry.type) {
                case RemoteConfigType::BOOL: {
                    const bool v = GetAndTrackBool(entry.key);
                    entry.SetValue(v);
                    remoteConfigData.RemoteConfigDict[entry.key] = v;
                    break;
                }
                case RemoteConfigType::INT: {
                    const int v = GetAndTrackInt(entry.key);
                    entry.SetValue(v);
                    remoteConfigData.RemoteConfigDict[entry.key] = v;
                    break;
                }
                case RemoteConfigType::STRING: {
                    std::string v = GetAndTrackString(entry.key);
                    entry.SetValue(v);
                    // The move comes last, since SetValue above still needs the text.
                    remoteConfigData.RemoteConfigDict[entry.key] = std::move(v);
                    break;
                }
            }
        }
    }
    remoteConfigFetched_.IsSuccess = isSuccess;
    remoteConfigFetched_.Trigger();
}

// The pointer leads into the dictionary and is no longer valid once SetDefaultValue replaces it,
// so the getters copy the value at once.
const RemoteConfigValue* RemoteConfigManager::Find(std::string_view key) const {
    auto it = remoteConfigData.RemoteConfigDict.find(key);
    if (it == remoteConfigData.RemoteConfigDict.end()) {
        Log::Errorf("{}{}", MISSING_PARAMETER, key);
        return nullptr;
    }
    return &it->second;
}

namespace {

// There is no conversion between types: GetInt on a BOOL entry logs an error and returns 0. A null
// value gives T{} (0, false or an empty string) without a second message, since Find has logged
// it.
template <class T>
T ReadAs(const RemoteConfigValue* value, std::string_view key, std::string_view typeName) {
    if (!value) return T{};
    if (const T* v = std::get_if<T>(value)) return *v;
    Log::Errorf("REMOTE CONFIG : parameter {} is not {}", key, typeName);
    return T{};
}

}  // namespace

int RemoteConfigManager::GetInt(std::string_view key) const {
    return ReadAs<int>(Find(key), key, "an integer");
}

bool RemoteConfigManager::GetBool(std::string_view key) const {
    return ReadAs<bool>(Find(key), key, "a boolean");
}

std::string RemoteConfigManager::GetString(std::string_view key) const {
    return ReadAs<std::string>(Find(key), key, "a text");
}

// Asks the service, not the dictionary, and gives 0 when there is no module. The bool and text
// versions below do the same with false and an empty string.
int RemoteConfigManager::GetAndTrackInt(std::string_view key) {
    const int v = remoteConfigModule ? remoteConfigModule->GetIntValue(key) : 0;
    Log::Infof("<color=cyan>{} = {}</color>", key, v);
    return v;
}

bool RemoteConfigManager::GetAndTrackBool(std::string_view key) {
    const bool v = remoteConfigModule ? remoteConfigModule->GetBoolValue(key) : false;
    Log::Infof("<color=cyan>{} = {}</color>", key, v ? "True" : "False");
    return v;
}

std::string RemoteConfigManager::GetAndTrackString(std::string_view key) {
    std::string v = remoteConfigModule ? remoteConfigModule->GetStringValue(key) : std::string();
    Log::Infof("<color=cyan>{} = {}</color>", key, v);
    return v;
}

}  // namespace rh
