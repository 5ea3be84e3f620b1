#pragma once
// The keys, identifiers and tokens of the platform services, kept out of the code: they are read from
// services.json in the content folder (the repository's holds placeholders; a release build supplies its own).
//   {"ads": {"accountKey": "...", "testAds": false,
//            "unitIds": {"android": {"Interstitial": "...", ...}, "ios": {...}},
//            "preBid": {"androidAppId": "", "iosAppId": "", "androidUnitIds": {...}, "iosUnitIds": {...}},
//            "local": {"loadSeconds": 1, "showSeconds": 5, "failLoad": ["Interstitial"], "failShow": []}},
//    "attribution": {"androidAppToken": "...", "iosAppToken": "...", "environment": "sandbox",
//                    "events": {"IAP_EVENT": "...", ...},
//                    "interEvents": {"android": {"1": "..."}, "ios": {...}}, "rewardEvents": ..., "stageEvents": ...}}
// Formats are named Banner, Interstitial, Rewarded, AppOpen, MRec. Everything is optional. A missing file
// leaves every key empty; a malformed file or value is logged and that part falls back to empty (the
// environment to sandbox). Account keys and application tokens are secrets and are never logged.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/AdsMediation.h"
#include "engine/platform/AttributionBackend.h"
#include "engine/platform/Secret.h"
#include "services/AdsConfig.h"

namespace rh {

struct ServiceSettings {
    static constexpr const char* FILE_NAME = "services.json";

    Secret adsAccountKey;
    bool testAds = false;
    std::map<AdsType, std::string> androidUnitIds;
    std::map<AdsType, std::string> iosUnitIds;
    std::string preBidAndroidAppId;
    std::string preBidIosAppId;
    std::map<AdsType, std::string> preBidAndroidUnitIds;
    std::map<AdsType, std::string> preBidIosUnitIds;
    LocalAdsBehaviour localAds;

    Secret attributionAndroidToken;
    Secret attributionIosToken;
    AttributionEnvironment attributionEnvironment = AttributionEnvironment::Sandbox;
    // The fixed event tokens by constant name ("IAP_EVENT", ...).
    std::map<std::string, std::string> attributionEvents;
    // Count-to-token maps per platform.
    std::map<int, std::string> androidInterEvents, iosInterEvents;
    std::map<int, std::string> androidRewardEvents, iosRewardEvents;
    std::map<int, std::string> androidStageEvents, iosStageEvents;

    // From the file's text; `source` names it in messages.
    static ServiceSettings Parse(std::string_view text, std::string_view source);
    // From services.json in the content folder.
    static ServiceSettings Load();
};

}  // namespace rh
