/*
 * Feeds JSON to ServiceSettings and checks the typed keys, tokens, unit ids and event tables that
 * come out. Parse works on a text and uses its second argument to name the source in messages,
 * while Load looks for the file in the content folder. The rule behind most cases is that a bad
 * part costs only itself: it is logged as an error and its default is used, while its neighbours
 * are kept. Tests that change the content path put the previous one back.
 */
#include "services/ServiceSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "services/AttributionEventData.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

TEST(ServiceSettingsTest, KeysAndTokensAreReadFromTheSettingsText) {
    LogCapture log;
    const auto s = ServiceSettings::Parse(
        R"({"ads": {"accountKey": "K1"},
            "attribution": {"androidAppToken": "A1", "iosAppToken": "I1", "environment": "production"}})",
        "services.json");
    EXPECT_EQ(s.adsAccountKey.Reveal(), "K1");
    EXPECT_EQ(s.attributionAndroidToken.Reveal(), "A1");
    EXPECT_EQ(s.attributionIosToken.Reveal(), "I1");
    EXPECT_EQ(s.attributionEnvironment, AttributionEnvironment::Production);
    // A silent log shows that no value came from a fallback.
    EXPECT_TRUE(log.Entries().empty());
}

// The first two cases lose the whole text: one does not parse, the other parses but has an array
// at the root. The other three lose a single part.
TEST(ServiceSettingsTest, BadPartsAreLoggedAndFallBack) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"{ not json", "services.json is malformed; the service keys are left empty"},
             Case{R"(["K1"])", "services.json is malformed; the service keys are left empty"},
             Case{R"({"ads": "K1"})", "services.json: \"ads\" must be an object; it is ignored"},
             Case{R"({"ads": {"accountKey": 12345}})", "services.json: \"ads.accountKey\" must be a text"},
             Case{R"({"attribution": {"androidAppToken": "A1", "environment": "staging"}})",
                  "\"attribution.environment\" must be \"sandbox\" or \"production\"; sandbox is used"},
         }) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        const auto s = ServiceSettings::Parse(c.text, "services.json");
        // Exactly one error per case: a text rejected as a whole is not reported again for each
        // key it leaves empty.
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_TRUE(s.adsAccountKey.Empty());
        EXPECT_EQ(s.attributionEnvironment, AttributionEnvironment::Sandbox);
    }
    // What is well formed next to a bad part is kept.
    const auto s = ServiceSettings::Parse(R"({"attribution": {"androidAppToken": "A1", "environment": 3}})", "x");
    // The environment is a number here, yet the token beside it survives.
    EXPECT_EQ(s.attributionAndroidToken.Reveal(), "A1");
}

// The new folder has no settings file at first, which has to give empty settings without even a
// warning.
TEST(ServiceSettingsTest, TheFileIsOptionalInTheContentFolder) {
    const auto folder = test::MakeTempFolder("ravelhorn-settings-");
    const std::string previous = Application::contentPath();
    Application::SetContentPath(folder.string());
    {
        LogCapture log;
        const auto none = ServiceSettings::Load();
        EXPECT_TRUE(none.adsAccountKey.Empty());
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    }
    test::WriteText(folder / ServiceSettings::FILE_NAME, R"({"ads": {"accountKey": "FROM-FILE"}})");
    // This Load has to read the folder again; a result kept from the first call would still be
    // empty.
    EXPECT_EQ(ServiceSettings::Load().adsAccountKey.Reveal(), "FROM-FILE");
    Application::SetContentPath(previous);
    std::filesystem::remove_all(folder);
}

TEST(ServiceSettingsTest, TheRepositorysSettingsGiveEveryUnitAndTheFixedEventTokens) {
    const std::string previous = Application::contentPath();
    Application::SetContentPath(RAVELHORN_DEFAULT_CONTENT_DIR);
    LogCapture log;
    const ServiceSettings s = ServiceSettings::Load();
    // The path goes back right after the load, before the checks, which need only the loaded
    // settings.
    Application::SetContentPath(previous);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    for (AdsType type : {AdsType::Banner, AdsType::Interstitial, AdsType::Rewarded, AdsType::AppOpen, AdsType::MRec}) {
        SCOPED_TRACE(ToString(type));
        // at() throws for a format without an entry, so a missing unit fails the test just as an
        // empty one does.
        EXPECT_FALSE(s.androidUnitIds.at(type).empty());
        EXPECT_FALSE(s.iosUnitIds.at(type).empty());
    }
    // The whole map is compared, so an added, dropped or renamed event fails here too.
    EXPECT_EQ(s.attributionEvents, (std::map<std::string, std::string>{{"IAP_EVENT", "q7mx2e"},
                                                                       {"PLAY_RESCUE_CITIZEN", "t3wnc8"},
                                                                       {"PLAY_BOSS_HUNT", "h8pz6u"},
                                                                       {"BUY_IN_SHOP", "k4fy9s"},
                                                                       {"BUY_SUMMON", "v6qe3g"}}));
    // Apply carries the loaded tokens over to the static members, here from the "BUY_SUMMON" entry
    // to the member of that name.
    AttributionEventParams::Apply(s.attributionEvents);
    EXPECT_EQ(AttributionEventParams::BUY_SUMMON, "v6qe3g");
}

TEST(ServiceSettingsTest, AdUnitsPreBidAndTheLocalBehaviourAreReadAndBadEntriesSkipped) {
    LogCapture log;
    const auto s = ServiceSettings::Parse(
        R"({"ads": {"unitIds": {"android": {"Interstitial": "i1", "Sideways": "x", "Rewarded": 7}},
                    "preBid": {"androidAppId": "pb", "androidUnitIds": {"Banner": "slot-b"}},
                    "local": {"loadSeconds": 0.5, "showSeconds": -1, "failLoad": ["Rewarded", "Nope"]}},
            "attribution": {"interEvents": {"android": {"5": "int005", "five": "x"}, "ios": {"1": "ios001"}}}})",
        "services.json");
    // Only the Interstitial entry is left: "Sideways" is no format and 7 is not a text.
    EXPECT_EQ(s.androidUnitIds, (std::map<AdsType, std::string>{{AdsType::Interstitial, "i1"}}));
    EXPECT_EQ(s.preBidAndroidAppId, "pb");
    EXPECT_EQ(s.preBidAndroidUnitIds.at(AdsType::Banner), "slot-b");
    EXPECT_EQ(s.localAds.loadSeconds, 0.5);
    EXPECT_EQ(s.localAds.showSeconds, 5.0) << "a negative time falls back";
    EXPECT_EQ(s.localAds.failLoad, std::set<AdFormat>{AdFormat::Rewarded});
    // The text key "5" becomes the number 5, while "five" cannot be read as one and is dropped.
    EXPECT_EQ(s.androidInterEvents, (std::map<int, std::string>{{5, "int005"}}));
    EXPECT_EQ(s.iosInterEvents, (std::map<int, std::string>{{1, "ios001"}}));
    // The five are the format "Sideways", the unit id 7, the negative showSeconds, the failLoad
    // name "Nope" and the event key "five".
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"ads.unitIds.android.Sideways\" is not a format"));
}

}  // namespace
}  // namespace rh
