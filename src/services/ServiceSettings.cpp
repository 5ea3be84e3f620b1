/*
 * Turns the services.json text into a ServiceSettings value. Load finds and reads the file, then
 * Parse walks the JSON section by section through the small readers above it, which share one
 * policy: an absent key silently keeps the default, and a value of the wrong type is logged and
 * skipped without stopping the rest. So one bad entry costs only itself, and callers get a usable
 * object in place of an error. The `source` and section names passed down serve only to build the
 * path shown in messages.
 */
#include "services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace rh {

namespace {

// The text at root[section][key], logged and empty when it is there but not a text.
Secret ReadSecret(const nlohmann::json& section, std::string_view sectionName, const char* key,
                  std::string_view source) {
    auto it = section.find(key);
    if (it == section.end()) return Secret();
    // The message names the path of the key and leaves out the value, since even a value of the
    // wrong type may hold part of a secret. Keep it that way when changing the text.
    if (!it->is_string()) {
        Log::Errorf("{}: \"{}.{}\" must be a text; it is left empty", source, sectionName, key);
        return Secret();
    }
    return Secret(it->get<std::string>());
}

// The object under `name`, or null when absent or not an object (logged).
const nlohmann::json* Section(const nlohmann::json& root, const char* name, std::string_view source) {
    auto it = root.find(name);
    if (it == root.end()) return nullptr;
    // A JSON null counts as present but not an object, so "ads": null is logged, while leaving
    // "ads" out is not.
    if (!it->is_object()) {
        Log::Errorf("{}: \"{}\" must be an object; it is ignored", source, name);
        return nullptr;
    }
    // The pointer refers into the caller's document and is valid only while that document lives.
    // Parse keeps its root in a local constant for the whole walk, so nested sections can be read
    // through it.
    return &*it;
}

// A map from format name to unit id at section[key].
std::map<AdsType, std::string> ReadUnitMap(const nlohmann::json& section, const std::string& where, const char* key,
                                           std::string_view source) {
    std::map<AdsType, std::string> out;
    auto it = section.find(key);
    if (it == section.end()) return out;
    if (!it->is_object()) {
        Log::Errorf("{}: \"{}.{}\" must be an object; it is ignored", source, where, key);
        return out;
    }
    for (const auto& [name, value] : it->items()) {
        AdFormat format;
        // The name is parsed first, so `format` is set before it is used below. A bad entry is
        // skipped and its neighbours stay: {"Interstitial": "a", "Foo": "b"} gives a map with one
        // entry.
        if (!TryParseAdFormat(name, format) || !value.is_string()) {
            Log::Errorf("{}: \"{}.{}.{}\" is not a format with a text unit id; it is ignored", source, where, key,
                        name);
            continue;
        }
        // The two enums are converted through their number, so AdFormat and AdsType must keep the
        // same values for the same formats. Reordering one of them alone would file unit ids under
        // the wrong format.
        out[static_cast<AdsType>(static_cast<int>(format))] = value.get<std::string>();
    }
    return out;
}

std::string ReadText(const nlohmann::json& section, const std::string& where, const char* key,
                     std::string_view source) {
    auto it = section.find(key);
    if (it == section.end()) return {};
    if (!it->is_string()) {
        Log::Errorf("{}: \"{}.{}\" must be a text; it is left empty", source, where, key);
        return {};
    }
    return it->get<std::string>();
}

// The result is a set, so a format listed twice counts once. A bad element is logged with its JSON
// text and the remaining elements are still read.
std::set<AdFormat> ReadFormats(const nlohmann::json& section, const char* key, std::string_view source) {
    std::set<AdFormat> out;
    auto it = section.find(key);
    if (it == section.end()) return out;
    if (!it->is_array()) {
        Log::Errorf("{}: \"ads.local.{}\" must be a list of formats; it is ignored", source, key);
        return out;
    }
    for (const auto& v : *it) {
        AdFormat format;
        if (v.is_string() && TryParseAdFormat(v.get<std::string>(), format)) {
            out.insert(format);
        } else {
            Log::Errorf("{}: \"ads.local.{}\" holds {}, which is not a format", source, key, v.dump());
        }
    }
    return out;
}

double ReadSeconds(const nlohmann::json& section, const char* key, double fallback, std::string_view source) {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    // The comparison is negated so that anything not provably 0 or more is refused, NaN included.
    // 0 is accepted and means no wait, while -1 or "5" in quotes gives the fallback.
    if (!it->is_number() || !(it->get<double>() >= 0.0)) {
        Log::Errorf("{}: \"ads.local.{}\" must be a number of seconds, 0 or more; {} is used", source, key, fallback);
        return fallback;
    }
    return it->get<double>();
}

// {"android": {"1": "token"}, "ios": {...}} at section[key].
void ReadCountMaps(const nlohmann::json& section, const char* key, std::map<int, std::string>& android,
                   std::map<int, std::string>& ios, std::string_view source) {
    auto it = section.find(key);
    if (it == section.end()) return;
    if (!it->is_object()) {
        Log::Errorf("{}: \"attribution.{}\" must be an object; it is ignored", source, key);
        return;
    }
    // Pairs each platform name with the map it fills, so both go through the same checks. A
    // platform that is missing or malformed leaves its own map untouched and the loop moves on to
    // the other.
    for (auto [platform, out] : {std::pair{"android", &android}, std::pair{"ios", &ios}}) {
        auto p = it->find(platform);
        if (p == it->end()) continue;
        if (!p->is_object()) {
            Log::Errorf("{}: \"attribution.{}.{}\" must be an object; it is ignored", source, key, platform);
            continue;
        }
        for (const auto& [count, token] : p->items()) {
            int n = 0;
            const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
            // The whole key must be a number that fits an int. "12" gives 12; "1a" stops at the
            // letter and is refused, as are an empty key and one too large for int. A minus sign
            // is accepted. "01" and "1" both give 1, and as the JSON object is walked in sorted
            // key order, the token under "1" is the one that stays.
            if (ec != std::errc() || end != count.data() + count.size() || !token.is_string()) {
                Log::Errorf("{}: \"attribution.{}.{}.{}\" is not a count with a text token; it is ignored", source, key,
                            platform, count);
                continue;
            }
            (*out)[n] = token.get<std::string>();
        }
    }
}

}  // namespace

// Starts from the defaults of ServiceSettings and overwrites only what the text supplies, so an
// early return still hands back a complete object.
ServiceSettings ServiceSettings::Parse(std::string_view text, std::string_view source) {
    ServiceSettings settings;
    // The last argument turns exceptions off: a syntax error, or an empty text, gives a discarded
    // value that is tested next. A valid document whose root is not an object, such as [], is
    // turned away by the same test.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Errorf("{} is malformed; the service keys are left empty", source);
        return settings;
    }
    if (const auto* ads = Section(root, "ads", source)) {
        settings.adsAccountKey = ReadSecret(*ads, "ads", "accountKey", source);
        if (auto it = ads->find("testAds"); it != ads->end()) {
            if (it->is_boolean()) {
                settings.testAds = it->get<bool>();
            } else {
                Log::Errorf("{}: \"ads.testAds\" must be true or false; false is used", source);
            }
        }
        if (const auto* units = Section(*ads, "unitIds", source)) {
            settings.androidUnitIds = ReadUnitMap(*units, "ads.unitIds", "android", source);
            settings.iosUnitIds = ReadUnitMap(*units, "ads.unitIds", "ios", source);
        }
        if (const auto* preBid = Section(*ads, "preBid", source)) {
            settings.preBidAndroidAppId = ReadText(*preBid, "ads.preBid", "androidAppId", source);
            settings.preBidIosAppId = ReadText(*preBid, "ads.preBid", "iosAppId", source);
            settings.preBidAndroidUnitIds = ReadUnitMap(*preBid, "ads.preBid", "androidUnitIds", source);
            settings.preBidIosUnitIds = ReadUnitMap(*preBid, "ads.preBid", "iosUnitIds", source);
        }
        if (const auto* local = Section(*ads, "local", source)) {
            // A reference, so the reads below write straight into the result. The current members
            // of `b` are passed as fallbacks, which keeps the default timings in LocalAdsBehaviour
            // and not repeated here.
            LocalAdsBehaviour& b = settings.localAds;
            b.loadSeconds = ReadSeconds(*local, "loadSeconds", b.loadSeconds, source);
            b.showSeconds = ReadSeconds(*local, "showSeconds", b.showSeconds, source);
            b.failLoad = ReadFormats(*local, "failLoad", source);
            b.failShow = ReadFormats(*local, "failShow", source);
        }
    }
    if (const auto* attribution = Section(root, "attribution", source)) {
        settings.attributionAndroidToken = ReadSecret(*attribution, "attribution", "androidAppToken", source);
        settings.attributionIosToken = ReadSecret(*attribution, "attribution", "iosAppToken", source);
        if (auto it = attribution->find("environment"); it != attribution->end()) {
            // The comparison is exact: "Production" with a capital does not match, is logged, and
            // leaves the sandbox default. The second branch changes nothing; it only keeps a
            // correct "sandbox" from being logged.
            if (it->is_string() && it->get<std::string>() == "production") {
                settings.attributionEnvironment = AttributionEnvironment::Production;
            } else if (!it->is_string() || it->get<std::string>() != "sandbox") {
                Log::Errorf("{}: \"attribution.environment\" must be \"sandbox\" or \"production\"; sandbox is used",
                            source);
            }
        }
        if (const auto* events = Section(*attribution, "events", source)) {
            // Names are taken as they come and are not checked against a known list, so a misspelt
            // one is stored without a message.
            for (const auto& [name, token] : events->items()) {
                if (token.is_string()) {
                    settings.attributionEvents[name] = token.get<std::string>();
                } else {
                    Log::Errorf("{}: \"attribution.events.{}\" must be a text; it is ignored", source, name);
                }
            }
        }
        // Each call fills the Android and the iOS map of one kind of event, so both platforms'
        // tokens are kept whatever platform the game runs on.
        ReadCountMaps(*attribution, "interEvents", settings.androidInterEvents, settings.iosInterEvents, source);
        ReadCountMaps(*attribution, "rewardEvents", settings.androidRewardEvents, settings.iosRewardEvents, source);
        ReadCountMaps(*attribution, "stageEvents", settings.androidStageEvents, settings.iosStageEvents, source);
    }
    return settings;
}

ServiceSettings ServiceSettings::Load() {
    const auto path = std::filesystem::path(Application::contentPath()) / FILE_NAME;
    std::error_code ec;
    // The error-code overload does not throw. If the lookup itself fails it also returns false, so
    // that case ends here as a missing file, with an information message and default settings.
    if (!std::filesystem::exists(path, ec)) {
        Log::Info("No service settings; the ad and attribution keys are empty");
        return ServiceSettings();
    }
    std::ifstream in;
    // Only a regular file is opened. A directory of that name leaves the stream closed, and the
    // check below then reports it as unreadable.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    std::ostringstream text;
    // An empty file yields an empty text, which Parse then reports as malformed.
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        Log::Errorf("Cannot read {}; the service keys are left empty", FILE_NAME);
        return ServiceSettings();
    }
    return Parse(text.str(), FILE_NAME);
}

}  // namespace rh
