#include "services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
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
    if (!it->is_object()) {
        Log::Errorf("{}: \"{}\" must be an object; it is ignored", source, name);
        return nullptr;
    }
    return &*it;
}

}  // namespace

ServiceSettings ServiceSettings::Parse(std::string_view text, std::string_view source) {
    ServiceSettings settings;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Errorf("{} is malformed; the service keys are left empty", source);
        return settings;
    }
    if (const auto* ads = Section(root, "ads", source)) {
        settings.adsAccountKey = ReadSecret(*ads, "ads", "accountKey", source);
    }
    if (const auto* attribution = Section(root, "attribution", source)) {
        settings.attributionAndroidToken = ReadSecret(*attribution, "attribution", "androidAppToken", source);
        settings.attributionIosToken = ReadSecret(*attribution, "attribution", "iosAppToken", source);
        if (auto it = attribution->find("environment"); it != attribution->end()) {
            if (it->is_string() && it->get<std::string>() == "production") {
                settings.attributionEnvironment = AttributionEnvironment::Production;
            } else if (!it->is_string() || it->get<std::string>() != "sandbox") {
                Log::Errorf("{}: \"attribution.environment\" must be \"sandbox\" or \"production\"; sandbox is used",
                            source);
            }
        }
    }
    return settings;
}

ServiceSettings ServiceSettings::Load() {
    const auto path = std::filesystem::path(Application::contentPath()) / FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::Info("No service settings; the ad and attribution keys are empty");
        return ServiceSettings();
    }
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    std::ostringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        Log::Errorf("Cannot read {}; the service keys are left empty", FILE_NAME);
        return ServiceSettings();
    }
    return Parse(text.str(), FILE_NAME);
}

}  // namespace rh
