#include "services/ServiceSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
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
    EXPECT_TRUE(log.Entries().empty());
}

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
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_TRUE(s.adsAccountKey.Empty());
        EXPECT_EQ(s.attributionEnvironment, AttributionEnvironment::Sandbox);
    }
    // What is well formed next to a bad part is kept.
    const auto s = ServiceSettings::Parse(R"({"attribution": {"androidAppToken": "A1", "environment": 3}})", "x");
    EXPECT_EQ(s.attributionAndroidToken.Reveal(), "A1");
}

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
    EXPECT_EQ(ServiceSettings::Load().adsAccountKey.Reveal(), "FROM-FILE");
    Application::SetContentPath(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rh
