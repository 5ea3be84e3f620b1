#pragma once
// The account keys and application tokens of the platform services, kept out of the code: they are read from
// services.json in the content folder, which a release build supplies and the repository does not hold.
//   {"ads": {"accountKey": "..."},
//    "attribution": {"androidAppToken": "...", "iosAppToken": "...", "environment": "sandbox"}}
// Everything is optional. A missing file leaves every key empty; a malformed file or value is logged and that
// part falls back to empty (the environment to sandbox).
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/AttributionBackend.h"
#include "engine/platform/Secret.h"

namespace rh {

struct ServiceSettings {
    static constexpr const char* FILE_NAME = "services.json";

    Secret adsAccountKey;
    Secret attributionAndroidToken;
    Secret attributionIosToken;
    AttributionEnvironment attributionEnvironment = AttributionEnvironment::Sandbox;

    // From the file's text; `source` names it in messages.
    static ServiceSettings Parse(std::string_view text, std::string_view source);
    // From services.json in the content folder.
    static ServiceSettings Load();
};

}  // namespace rh
