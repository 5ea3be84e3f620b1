/*
 * Keeps remote configuration as text in three maps: defaults, fetched values awaiting activation,
 * and active values, which reads consult before the defaults. A fetch fills only the fetched map,
 * so readers see nothing new until an activation moves it over. Completions go through one
 * coroutine helper tied to the service, which is why they arrive on a later frame and end with the
 * service. The local and scripted services differ in where the fetched values and answers come
 * from, while the store, the typed reads and activation are shared. A replaceable factory decides
 * which service callers receive.
 */
#include "engine/platform/RemoteConfigService.h"

#include "engine/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"

namespace rh {

namespace {

// The result is a view into the caller's text, so it must not outlive that text. Blank or empty
// input gives an empty view.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Waits for the next frame and then the given real time, then runs the continuation.
Coroutine DeliverRoutine(float realSeconds, std::function<void()> fn) {
    // This wait comes first even for a zero delay, so a completion cannot run inside the call that
    // asked for it.
    co_await NextFrame{};
    if (realSeconds > 0.0f) co_await WaitForSecondsRealtime{realSeconds};
    if (fn) fn();
}

RemoteConfigService::Factory& CurrentFactory() {
    // Built on first use, so a factory can be set during static initialisation in another source
    // file. It starts empty, which Create() takes as "use the local service".
    static RemoteConfigService::Factory factory;
    return factory;
}

}  // namespace

std::string_view ToString(RemoteConfigDependencyStatus status) {
    switch (status) {
        case RemoteConfigDependencyStatus::Available:
            return "Available";
        case RemoteConfigDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case RemoteConfigDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case RemoteConfigDependencyStatus::UnavailableOutdated:
            return "UnavailableOutdated";
        case RemoteConfigDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case, compilers can warn when a new enumerator is left out.
    return "Unknown";
}

std::string_view ToString(RemoteFetchOutcome outcome) {
    switch (outcome) {
        case RemoteFetchOutcome::Success:
            return "Success";
        case RemoteFetchOutcome::Canceled:
            return "Canceled";
        case RemoteFetchOutcome::Error:
            return "Error";
    }
    return "Unknown";
}

std::string_view ToString(RemoteLastFetchStatus status) {
    switch (status) {
        case RemoteLastFetchStatus::Success:
            return "Success";
        case RemoteLastFetchStatus::Failure:
            return "Failure";
        case RemoteLastFetchStatus::Pending:
            return "Pending";
    }
    return "Unknown";
}

std::string_view ToString(RemoteFetchFailureReason reason) {
    switch (reason) {
        case RemoteFetchFailureReason::Throttled:
            return "Throttled";
        case RemoteFetchFailureReason::Error:
            return "Error";
        case RemoteFetchFailureReason::Other:
            return "Other";
    }
    return "Unknown";
}

// ---- shared value store ----

RemoteConfigServiceBase::~RemoteConfigServiceBase() {
    // Pending deliveries capture a raw `this`, so they must be stopped before the maps and fetch
    // info they use are gone.
    Coroutines::StopAll(this);
}

void RemoteConfigServiceBase::DeliverLater(float realSeconds, std::function<void()> fn) {
    // Passing `this` as the owner is what lets the destructor find and stop this delivery.
    Coroutines::Start(DeliverRoutine(realSeconds, std::move(fn)), this);
}

// Accepts a whole decimal integer with an optional sign and surrounding blanks. " +42 " gives 42,
// while "3.5", "12abc", an empty text and a number beyond 64 bits return false. On failure `out`
// is left untouched.
bool RemoteConfigServiceBase::ParseInt64(std::string_view text, int64_t& out) {
    text = Trim(text);
    // from_chars takes a minus sign but not a plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would be read as -5 once the plus sign is removed.
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty() || text.front() == '+') return false;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // position must be compared too: "12abc" stops after "12" and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool RemoteConfigServiceBase::ParseBool(std::string_view text) {
    const std::string t = Lower(Trim(text));
    return t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y";
}

bool RemoteConfigServiceBase::HasValue(std::string_view key) const {
    // Tells a key stored with an empty text from an absent one, which GetString() cannot do.
    return active_.find(key) != active_.end() || defaults_.find(key) != defaults_.end();
}

std::string RemoteConfigServiceBase::GetString(std::string_view key) const {
    // An active value wins even when it is empty; it does not fall through to the default.
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

int64_t RemoteConfigServiceBase::GetInt64(std::string_view key) const {
    int64_t v = 0;
    return ParseInt64(GetString(key), v) ? v : 0;
}

bool RemoteConfigServiceBase::GetBool(std::string_view key) const {
    return ParseBool(GetString(key));
}

bool RemoteConfigServiceBase::ActivateFetched() {
    // The flag, not the map's size, says whether a fetch is waiting. A successful fetch may hold
    // no values, and activating it must still clear the old ones. A second activation without a
    // new fetch returns false.
    if (!hasFetched_) return false;
    hasFetched_ = false;
    // Compared before the move, since afterwards the old active values are gone.
    const bool changed = fetched_ != active_;
    active_ = std::move(fetched_);
    fetched_.clear();
    return changed;
}

// ---- local stand-in ----

LocalRemoteConfigService::LocalRemoteConfigService(std::string overridesPath)
    : overridesPath_(std::move(overridesPath)) {}

std::string LocalRemoteConfigService::OverridesPath() const {
    if (!overridesPath_.empty()) return overridesPath_;
    return (std::filesystem::path(Application::persistentDataPath()) / FILE_NAME).string();
}

void LocalRemoteConfigService::CheckDependencies(DependencyCallback done) {
    DeliverLater(0.0f, [done = std::move(done)] {
        if (done) done(RemoteConfigDependencyStatus::Available);
    });
}

void LocalRemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults, DoneCallback done) {
    // Defaults are replaced at once and only the completion waits a frame. The copy by range is
    // needed because ValueMap has another comparator, one that allows lookup by string_view
    // without building a string.
    defaults_ = ValueMap(defaults.begin(), defaults.end());
    DeliverLater(0.0f, [done = std::move(done)] {
        if (done) done();
    });
}

void LocalRemoteConfigService::Fetch(double cacheAgeSeconds, FetchCallback done) {
    info_.lastFetchStatus = RemoteLastFetchStatus::Pending;
    // Zero milliseconds, the epoch, marks that no fetch has succeeded yet, so the cache cannot be
    // used.
    const bool haveFetched = info_.fetchTime.Milliseconds() != 0;
    // With a cache age of 3600, a success 600 seconds ago is reused and one 4000 seconds ago leads
    // to a new read. Reuse leaves the fetched map and its flag alone, so values already activated
    // are not offered again.
    if (cacheAgeSeconds > 0 && haveFetched && Clock::DeviceNow().SecondsSince(info_.fetchTime) < cacheAgeSeconds) {
        // Fresh enough: the values of the last fetch stand.
        DeliverLater(0.0f, [this, done = std::move(done)] {
            info_.lastFetchStatus = RemoteLastFetchStatus::Success;
            if (done) done(RemoteFetchOutcome::Success);
        });
        return;
    }
    // `mutable` lets the captured callback be moved out; in a const lambda it would be copied.
    DeliverLater(FETCH_DELAY_SECONDS, [this, done = std::move(done)]() mutable { FinishFetch(std::move(done)); });
}

void LocalRemoteConfigService::FinishFetch(FetchCallback done) {
    ValueMap values;
    if (ReadOverrides(values)) {
        fetched_ = std::move(values);
        hasFetched_ = true;
        info_.lastFetchStatus = RemoteLastFetchStatus::Success;
        info_.fetchTime = Clock::DeviceNow();
        if (done) done(RemoteFetchOutcome::Success);
    } else {
        // The fetch time and any values waiting for activation stay as the last success left them.
        info_.lastFetchStatus = RemoteLastFetchStatus::Failure;
        info_.lastFetchFailureReason = RemoteFetchFailureReason::Error;
        if (done) done(RemoteFetchOutcome::Error);
    }
}

// Every failure returns before the loop, so `out` is filled only when the result is true.
bool LocalRemoteConfigService::ReadOverrides(ValueMap& out) const {
    const std::string path = OverridesPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    JsonFileResult file = ReadJsonFile(path);
    // The file existed a moment ago, so Missing here counts as a failure and not as "no
    // overrides".
    if (file.status == JsonFileStatus::Missing) {
        Log::Errorf("Remote config overrides {}: cannot be read", path);
        return false;
    }
    if (!file.ok()) {
        Log::Errorf("Remote config overrides {}: {}", path, file.error);
        return false;
    }
    const nlohmann::json& doc = file.value;
    if (!doc.is_object()) {
        Log::Errorf("Remote config overrides {}: expected an object of key -> value", path);
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            out[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            // Numbers keep their JSON form: 5 becomes "5" and reads back as an integer, but 5.0
            // becomes "5.0", which GetInt64() reads as 0.
            out[key] = value.dump();
        } else {
            Log::Warningf("Remote config overrides {}: \"{}\" is not a text, a number or a boolean; skipped", path,
                          key);
        }
    }
    return true;
}

void LocalRemoteConfigService::Activate(ActivateCallback done) {
    DeliverLater(0.0f, [this, done = std::move(done)] {
        // Activation happens when the delivery runs, not at the call, so reads in between still
        // give the old values.
        const bool changed = ActivateFetched();
        if (done) done(changed);
    });
}

// ---- scripted service ----

void ScriptedRemoteConfigService::CheckDependencies(DependencyCallback done) {
    ++dependencyChecks;
    if (neverAnswers == Step::CheckDependencies) return;
    DeliverLater(0.0f, [this, done = std::move(done)] {
        if (done) done(dependencyStatus);
    });
}

void ScriptedRemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults, DoneCallback done) {
    ++defaultsCalls;
    receivedDefaults = defaults;
    defaults_ = ValueMap(defaults.begin(), defaults.end());
    if (neverAnswers == Step::SetDefaults) return;
    DeliverLater(0.0f, [done = std::move(done)] {
        if (done) done();
    });
}

void ScriptedRemoteConfigService::Fetch(double cacheAgeSeconds, FetchCallback done) {
    ++fetchCalls;
    lastCacheAgeSeconds = cacheAgeSeconds;
    info_.lastFetchStatus = RemoteLastFetchStatus::Pending;
    // The call is already counted and the status stays Pending, as with a fetch still under way.
    if (neverAnswers == Step::Fetch) return;
    DeliverLater(fetchDelaySeconds, [this, done = std::move(done)] {
        // The scripted results are read when the answer is delivered, so a test can change them
        // after the call. The delay and `neverAnswers` are read at the call itself.
        info_.lastFetchStatus = lastFetchStatus;
        if (lastFetchStatus == RemoteLastFetchStatus::Success) {
            fetched_ = ValueMap(remoteValues.begin(), remoteValues.end());
            hasFetched_ = true;
            info_.fetchTime = fetchTime;
        } else if (lastFetchStatus == RemoteLastFetchStatus::Failure) {
            info_.lastFetchFailureReason = failureReason;
            info_.throttledEndTime = throttledEndTime;
        }
        // The outcome is scripted apart from the last-fetch status, so a test can pair them
        // freely, for instance Success with a Failure status.
        if (done) done(fetchOutcome);
    });
}

void ScriptedRemoteConfigService::Activate(ActivateCallback done) {
    ++activateCalls;
    if (neverAnswers == Step::Activate) return;
    DeliverLater(0.0f, [this, done = std::move(done)] {
        const bool changed = ActivateFetched();
        if (done) done(changed);
    });
}

// ---- choice of service ----

std::shared_ptr<IRemoteConfigService> RemoteConfigService::Create() {
    if (const Factory& f = CurrentFactory()) {
        // A factory may return null; the caller still gets a local service, after an error is
        // logged.
        if (auto service = f()) return service;
        Log::Error("The remote config service factory gave no service; using the local one");
    }
    return std::make_shared<LocalRemoteConfigService>();
}

void RemoteConfigService::SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

void RemoteConfigService::Use(std::shared_ptr<IRemoteConfigService> service) {
    if (!service) {
        SetFactory(nullptr);
        return;
    }
    // The lambda shares ownership, so the service lives at least until the factory is replaced.
    // Each Create() returns the same object, with its values and counters kept.
    SetFactory([service] { return service; });
}

}  // namespace rh
