/*
 * Boots the whole game on its own copy of the default content, in which one CSV cell no longer
 * holds a number, and checks that the log names the place of the fault while startup still reaches
 * the Gameplay scene. The copy is spoiled before the driver starts, because the driver gets the
 * content directory through its start options.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "shell/GameManager.h"
#include "shell/WagonData.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

TEST(ContentStartupTest, AMalformedSheetIsReportedWithFileRowAndColumnAndTheGameStillStarts) {
    std::random_device rd;
    const auto content = std::filesystem::temp_directory_path() / ("ravelhorn-content-" + std::to_string(rd()));
    std::filesystem::copy(RAVELHORN_DEFAULT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    // Spoil the damage cell of the third wagon row (line 4 of the file).
    const auto sheet = content / "sheets" / "RawWagonData.csv";
    std::ifstream in(sheet);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    ASSERT_GT(lines.size(), 4u);
    std::string& row = lines[3];
    const size_t comma = row.find(',');
    // Keeps the row up to its first comma and from its second one on: `7,12,3` would become
    // `7,lots,3`.
    row = row.substr(0, comma + 1) + "lots" + row.substr(row.find(',', comma + 1));
    std::ofstream out(sheet, std::ios::trunc);
    for (const auto& l : lines) out << l << "\n";
    out.close();

    // Built before the driver, so what is logged during startup is captured.
    LogCapture log;
    {
        GameDriver::Options opts;
        opts.contentDir = content;
        GameDriver driver(opts);
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil([] { return SceneManager::ActiveScene().name() == "Gameplay"; }, 10.0));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "RawWagonData.csv:4:Damage"));
        // The wagon table falls back as it says: the rows before the bad one stay.
        const WagonData* wagons = GameManager::Data<WagonData>();
        ASSERT_NE(wagons, nullptr);
        EXPECT_NE(wagons->GetWagonData(1), nullptr);
    }
    // The driver went out of scope with the inner block, so it is gone before its content
    // directory is.
    std::filesystem::remove_all(content);
}

}  // namespace
}  // namespace rh
