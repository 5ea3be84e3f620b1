/*
 * Checks what the local attribution service writes for its start, an event and advertisement
 * revenue, and that the app token stays out of both file and log. Start comes first and needs a
 * token: without one, what is sent later is dropped. Flush puts the lines into the file before a
 * test reads them. The token travels as a Secret, which prints a placeholder and gives its text
 * through Reveal().
 */
#include "engine/platform/AttributionBackend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

constexpr const char* TOKEN = "app-token-9f3k2x";

class AttributionBackendTest : public test::PlatformFixture {
protected:
    std::filesystem::path File() const { return dataDir / LocalAttributionBackend::FILE_NAME; }
    static AttributionConfig Config(const char* token) {
        AttributionConfig c;
        c.appToken = Secret(token);
        c.environment = AttributionEnvironment::Production;
        c.logLevel = AttributionLogLevel::Warn;
        c.sendInBackground = true;
        return c;
    }
};

TEST_F(AttributionBackendTest, StartEventsAndRevenueAreWrittenAndTheTokenNeverIs) {
    LogCapture log;
    auto& attribution = AttributionBackend::Service();
    attribution.Start(Config(TOKEN));
    // The second Start changes nothing but the log, where it leaves a warning. The file therefore
    // has three lines, with one start, one event and one revenue entry.
    attribution.Start(Config(TOKEN));
    attribution.TrackEvent("q7mx2e");
    attribution.TrackAdRevenue(
        {IAttributionBackend::AD_REVENUE_SOURCE_MEDIATION, 0.0042, "USD", "NetworkA", "unit-inter", "level_end"});
    attribution.Flush();
    EXPECT_TRUE(attribution.IsStarted());

    const auto lines = test::ReadLines(File());
    ASSERT_EQ(lines.size(), 3u);
    const auto start = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(start["start"]["environment"], "production");
    EXPECT_EQ(start["start"]["log_level"], "warn");
    EXPECT_EQ(start["start"]["send_in_background"], true);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "q7mx2e");
    const auto revenue = nlohmann::json::parse(lines[2])["ad_revenue"];
    EXPECT_EQ(revenue["source"], "ad_mediation");
    EXPECT_EQ(revenue["revenue"], 0.0042);
    EXPECT_EQ(revenue["currency"], "USD");
    EXPECT_EQ(revenue["network"], "NetworkA");
    EXPECT_EQ(revenue["unit"], "unit-inter");
    EXPECT_EQ(revenue["placement"], "level_end");

    // The raw text of the file is searched, not the parsed fields, so the token would be found
    // under whatever key it was written.
    EXPECT_EQ(test::ReadText(File()).find(TOKEN), std::string::npos);
    for (const auto& e : log.Entries())
        EXPECT_EQ(e.message.find(TOKEN), std::string::npos) << e.message;
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Attribution started (production, app token (set))"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "already started"));
}

// Two events and one revenue entry are dropped, but the warning about dropping comes once. With
// the warning from Start that makes two in all. Flush has nothing to write, so the file is not
// even created.
TEST_F(AttributionBackendTest, WithoutATokenItDoesNotStartAndDropsWhatItIsSent) {
    LogCapture log;
    auto& attribution = AttributionBackend::Service();
    attribution.Start(Config(""));
    EXPECT_FALSE(attribution.IsStarted());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Attribution not started: no app token is set"));
    attribution.TrackEvent("q7mx2e");
    attribution.TrackEvent("k4fy9s");
    attribution.TrackAdRevenue({});
    attribution.Flush();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Attribution: an event dropped, the service is not started"), 1);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2);
}

TEST_F(AttributionBackendTest, ASecretPrintsAsAPlaceholder) {
    const Secret secret(TOKEN);
    // Formatting tells whether a secret is set and no more, so it can go into a log message as it
    // is.
    EXPECT_EQ(fmt::format("{}", secret), "(set)");
    EXPECT_EQ(fmt::format("{}", Secret()), "(not set)");
    EXPECT_EQ(secret.Reveal(), TOKEN);
}

}  // namespace
}  // namespace rh
