/*
 * Checks that analytics events and user properties end up as lines of JSON in the data folder, and
 * when they get there. Calls to LogEvent and SetUserProperty fill a buffer, which is written by
 * Flush, by the passing of time, by a full batch or when the service is replaced. The tests
 * therefore flush or run frames before they read the file back. A scripted backend that stays in
 * memory and a second local service with a file of its own are covered at the end.
 */
#include "engine/platform/AnalyticsBackend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "support/PlatformFixture.h"

namespace rh {
namespace {

class AnalyticsBackendTest : public test::PlatformFixture {
protected:
    std::filesystem::path File() const { return dataDir / LocalAnalyticsBackend::FILE_NAME; }
    // Parsing is told not to throw, so a bad line gives a discarded value and a failed check that
    // shows its text. The value is still added, which keeps the indices in step with the lines of
    // the file. The ordered JSON type keeps parameters in the order they were written.
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> lines;
        for (const auto& text : test::ReadLines(File())) {
            auto j = nlohmann::ordered_json::parse(text, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << text;
            lines.push_back(j);
        }
        return lines;
    }
};

TEST_F(AnalyticsBackendTest, EventsAndUserPropertiesAreJsonLinesStampedWithTheGameClock) {
    clock->SetCorrection(90.0);
    // The expected stamp is the device time plus the correction of 90 s, turned from milliseconds
    // into seconds. It is taken before the first event, with no frame run in between.
    const double gameSeconds = static_cast<double>(clock->LocalNow().AddSeconds(90.0).Milliseconds()) / 1000.0;
    auto& analytics = AnalyticsBackend::Service();
    analytics.LogEvent("ad_impression", {{"ad_format", std::string("INTER")},
                                         {"value", 0.0025},
                                         {"level", int64_t{7}},
                                         {"currency", std::string("USD")}});
    analytics.LogEvent("enter_game", {});
    analytics.SetUserProperty("is_developer", "False");
    // The bytes FF and FE cannot occur in UTF-8, and the JSON library by default throws when it
    // writes such text. The event must still come out as a line that parses, which Lines() checks.
    analytics.LogEvent("bad_text", {{"name", std::string("\xff\xfe")}});
    analytics.Flush();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_DOUBLE_EQ(lines[0]["t"].get<double>(), gameSeconds);
    EXPECT_EQ(lines[0]["event"], "ad_impression");
    const auto& params = lines[0]["params"];
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params.begin().key(), "ad_format") << "parameters keep their order";
    EXPECT_EQ(params["value"].get<double>(), 0.0025);
    EXPECT_TRUE(params["level"].is_number_integer());
    EXPECT_EQ(params["level"], 7);
    EXPECT_EQ(params["currency"], "USD");
    EXPECT_EQ(lines[1]["event"], "enter_game");
    EXPECT_TRUE(lines[1]["params"].is_object() && lines[1]["params"].empty());
    EXPECT_EQ(lines[2]["user_property"], "is_developer");
    EXPECT_EQ(lines[2]["value"], "False");
    EXPECT_FALSE(lines[2].contains("event"));
    EXPECT_EQ(lines[3]["event"], "bad_text");
}

TEST_F(AnalyticsBackendTest, LinesAreWrittenInBatchesNotOneByOne) {
    auto analytics = std::make_shared<LocalAnalyticsBackend>();
    AnalyticsBackend::SetService(analytics);
    for (int i = 0; i < 10; ++i)
        analytics->LogEvent("tick", {});
    EXPECT_FALSE(std::filesystem::exists(File()));
    // At 60 frames a second, 299 frames stop just short of 5 s and the file must not exist yet.
    // Frame 300 reaches 5 s and writes the ten lines together.
    Frames(299);  // 4.98 s
    EXPECT_FALSE(std::filesystem::exists(File()));
    Frames(1);
    EXPECT_EQ(Lines().size(), 10u) << "written a few seconds after the first line";

    for (size_t i = 0; i < JsonLinesFile::MAX_BUFFERED_LINES; ++i)
        analytics->LogEvent("burst", {});
    EXPECT_EQ(analytics->BufferedLines(), 0u);
    EXPECT_EQ(Lines().size(), 10u + JsonLinesFile::MAX_BUFFERED_LINES) << "a full batch goes at once";

    analytics->LogEvent("last", {});
    // The test gives up its own reference first, so that it does not keep the backend alive while
    // it is being replaced.
    analytics.reset();
    AnalyticsBackend::SetService(nullptr);  // a replaced service writes what it holds
    EXPECT_EQ(Lines().back()["event"], "last");
}

// Two failed flushes and ten more seconds of frames make one error in the log, not one for each
// attempt. The three lost entries are not kept for a retry: once the folder is gone, the file
// holds the new event alone, and the error count is still 1.
TEST_F(AnalyticsBackendTest, AFailedWriteLogsOneErrorDropsTheEventsAndWritingResumesLater) {
    // The file's place is taken by a folder, so it cannot be opened.
    std::filesystem::create_directory(File());
    LogCapture log;
    auto& analytics = AnalyticsBackend::Service();
    analytics.LogEvent("lost_1", {});
    analytics.Flush();
    analytics.LogEvent("lost_2", {});
    analytics.SetUserProperty("lost", "3");
    analytics.Flush();
    Frames(600);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot write the analytics log analytics.jsonl"));

    std::filesystem::remove(File());
    analytics.LogEvent("kept", {});
    analytics.Flush();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "kept");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
}

// The data path changes while the first event is still buffered. That event must go to the old
// folder and the next one to the new, so a batch stays tied to the path in force when it began.
// The path is set back before the second folder is deleted.
TEST_F(AnalyticsBackendTest, ABatchGoesToTheDataFolderItWasMadeIn) {
    auto& analytics = AnalyticsBackend::Service();
    analytics.LogEvent("first_run", {});
    const auto second = test::MakeTempFolder("ravelhorn-platform-second-");
    Application::SetPersistentDataPath(second.string());
    analytics.LogEvent("second_run", {});
    analytics.Flush();
    EXPECT_EQ(test::ReadLines(File()).size(), 1u);
    EXPECT_EQ(test::ReadLines(second / LocalAnalyticsBackend::FILE_NAME).size(), 1u);
    Application::SetPersistentDataPath(dataDir.string());
    std::filesystem::remove_all(second);
}

TEST_F(AnalyticsBackendTest, TheScriptedBackendKeepsEverythingInMemory) {
    auto scripted = std::make_shared<ScriptedAnalyticsBackend>();
    AnalyticsBackend::SetService(scripted);
    AnalyticsBackend::Service().LogEvent("a", {{"x", int64_t{1}}});
    AnalyticsBackend::Service().LogEvent("b", {});
    AnalyticsBackend::Service().LogEvent("a", {});
    AnalyticsBackend::Service().SetUserProperty("p", "v");
    AnalyticsBackend::Service().Flush();
    EXPECT_EQ(scripted->events.size(), 3u);
    EXPECT_EQ(scripted->EventsNamed("a").size(), 2u);
    EXPECT_EQ(scripted->EventsNamed("a")[0].params, (std::vector<AnalyticsParam>{{"x", int64_t{1}}}));
    ASSERT_EQ(scripted->userProperties.size(), 1u);
    EXPECT_EQ(scripted->userProperties[0].value, "v");
    EXPECT_EQ(scripted->flushes, 1);
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(AnalyticsBackendTest, TheLocalSecondServiceIsReadyHalfASecondLaterAndWritesItsOwnFile) {
    LocalSecondaryAnalytics secondary;
    int completed = 0;
    secondary.Initialize([&] { ++completed; }, nullptr);
    // Half a second is 30 frames: 29 are too few, and 31 leave one to spare.
    Frames(29);
    EXPECT_FALSE(secondary.IsInitialized());
    Frames(2);
    EXPECT_TRUE(secondary.IsInitialized());
    EXPECT_EQ(completed, 1);
    secondary.LogEvent("play_level", std::nullopt, {{"level", std::string("4")}});
    secondary.LogEvent("bare", 1.0, {});
    secondary.Flush();
    const auto lines = test::ReadLines(dataDir / LocalSecondaryAnalytics::FILE_NAME);
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "play_level");
    // An event without a value to sum has the key with an explicit null, while the next one
    // carries the number 1.0.
    EXPECT_TRUE(first["value_to_sum"].is_null());
    EXPECT_EQ(first["params"]["level"], "4");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["value_to_sum"], 1.0);
}

}  // namespace
}  // namespace rh
