// Survival Camp's table variants: a numbered sheet or table file makes a variant, the part it lacks is the
// plain one's, and the configuration record's index picks the variant (variant 0, logged, when it is out of
// range).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/RemoteConfigService.h"
#include "minigames/camp/SurvivalCampData.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"
#include "support/GameDriver.h"

namespace rh {
namespace {

namespace fs = std::filesystem;

constexpr const char* HEADER =
    "IslandId,StageUnlock,BuildingId,BuildingLevel,UnlockCost,ProductType,ProductValue,ProductionTime,Capacity\n";

class SurvivalCampVariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("rh-camp-variants-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "sheets");
        fs::create_directories(root_ / "tables");
        fs::create_directories(root_ / "store");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }
    std::vector<std::shared_ptr<SurvivalCampData>> Load() {
        return SurvivalCampData::LoadVariants((root_ / "sheets").string(), (root_ / "tables").string());
    }

    fs::path root_;
};

TEST_F(SurvivalCampVariantsTest, NumberedFilesMakeVariantsThatBorrowThePlainPartTheyLack) {
    Write("sheets/RawSurvivalCampData.csv", std::string(HEADER) +
                                                "1,1,1,1,100,Gold,10,60,100\n"
                                                "1,1,2,1,100,Diamond,1,600,5\n");
    Write("tables/SurvivalCampData.json", R"({"maxAdsPerDay":10,"islands":[{"id":1,"unlockStage":1}]})");
    // Variant 1 changes the buildings only, variant 2 the table file only.
    Write("sheets/RawSurvivalCampData.1.csv", std::string(HEADER) + "1,1,1,1,40,Gold,25,30,400\n");
    Write("tables/SurvivalCampData.2.json", R"({"maxAdsPerDay":3,"islands":[{"id":1,"unlockStage":2}]})");

    const auto variants = Load();
    ASSERT_EQ(variants.size(), 3u);
    struct Case {
        size_t variant;
        int buildCost, maxAds, unlockStage, buildings;
    };
    for (const Case& c : {Case{0, 100, 10, 1, 2}, Case{1, 40, 10, 1, 1}, Case{2, 100, 3, 2, 2}}) {
        SCOPED_TRACE(c.variant);
        const SurvivalCampData& table = *variants[c.variant];
        const IslandData* island = table.GetIslandDataById(1);
        ASSERT_NE(island, nullptr);
        const RawSurvivalCamp* row = island->GetBuildingLevelData(1, 1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->UnlockCost, c.buildCost);
        EXPECT_EQ(table.maxAdsPerDay, c.maxAds);
        EXPECT_EQ(island->unlockStage, c.unlockStage);
        EXPECT_EQ(static_cast<int>(island->buildingLevelData.size()), c.buildings);
    }
    // A building the chosen variant lacks has no row: logged, and the caller gets none.
    LogCapture log;
    EXPECT_EQ(variants[1]->GetBuildingLevelData(1, 2, 1), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not find building level data with ID 2"));
}

// The running game: the configuration record's index reaches the camp's table; one the data does not have
// is logged and the plain table serves.
TEST_F(SurvivalCampVariantsTest, AnIndexTheDataLacksIsLoggedAndThePlainTableServesTheGame) {
    Write("store/" + std::string(LocalRemoteConfigService::FILE_NAME), R"({"survival_camp_data_index": 7})");
    GameDriver::Options options;
    options.dataDir = root_ / "store";
    LogCapture log;
    {
        GameDriver driver(options);
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.AdvanceUntil(GameDriver::InGameplay, 10.0));
        const GameConfig* config = GameManager::Data<GameConfig>();
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->survivalCampDataIndex, 7);
        const SurvivalCampData* camp = GameManager::Data<SurvivalCampData>();
        ASSERT_NE(camp, nullptr);
        EXPECT_NE(camp->GetIslandDataById(1), nullptr) << "the authored islands";
        driver.Quit();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SurvivalCampData data _ index :7 Index out of range"));
}

TEST_F(SurvivalCampVariantsTest, WithoutAnyFileThePlainVariantStillExistsAndSaysWhatIsMissing) {
    LogCapture log;
    const auto variants = Load();
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_TRUE(variants[0]->mapIslandIdWithIslandData.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the camp table file is missing"));
}

}  // namespace
}  // namespace rh
