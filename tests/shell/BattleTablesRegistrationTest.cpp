/*
 * Follows the battle tables from a content folder on disk to the lookups a GameManager answers
 * with GetData. The fixture gives each test its own copy of the content in the temp directory, so
 * a sheet can be edited before it is loaded. A test loads and registers the tables, then calls
 * Initialize, and looks them up after that. The content path in Application is shared by the whole
 * process, so the fixture saves it and puts it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerStores.h"
#include "shell/BattleTables.h"
#include "shell/GameConfig.h"
#include "shell/GameManager.h"

namespace rh {
namespace {

class BattleTablesRegistrationTest : public ::testing::Test {
protected:
    // The stores are opened and the engine is created before the GameManager object. The
    // GameConfig goes into datas before the test body registers any table, and the first test
    // relies on it being there to receive the zombie themes.
    void SetUp() override {
        Time::Reset();
        PlayerStores::Open({});
        engine = std::make_unique<Engine>();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        config = std::make_shared<GameConfig>();
        gm->datas.push_back(config);
        previousContent = Application::contentPath();
        // The real content, copied so that a sheet can be spoilt.
        content =
            std::filesystem::temp_directory_path() / ("rh_registration_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an earlier run is removed first.
        // The copy below has no overwrite option and would throw on a file that already exists.
        std::filesystem::remove_all(content);
        std::filesystem::copy(RAVELHORN_DEFAULT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    }
    // Undoes SetUp in reverse: the engine goes while the player stores are still open, and the
    // stores are closed last.
    void TearDown() override {
        Application::SetContentPath(previousContent);
        std::filesystem::remove_all(content);
        engine.reset();
        PlayerStores::Close();
    }
    // Replaces the first occurrence of `from` in a content file.
    void Spoil(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(content / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        size_t at = s.find(from);
        // A sheet that no longer holds the text fails here instead of being loaded unspoilt. The
        // assertion leaves this helper alone; the calling test runs on.
        ASSERT_NE(at, std::string::npos);
        s.replace(at, from.size(), to);
        std::ofstream(content / file) << s;
    }
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;
    std::shared_ptr<GameConfig> config;
    std::string previousContent;
    std::filesystem::path content;
};

TEST_F(BattleTablesRegistrationTest, TablesFromTheContentFolderAreFoundAfterInitialisation) {
    Application::SetContentPath(content.string());
    LogCapture log;
    LoadBattleTables(*gm);
    gm->Initialize();
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    ASSERT_NE(gm->GetData<StageDatabase>(), nullptr);
    EXPECT_EQ(gm->GetData<StageDatabase>()->AuthoredStageCount(), 30);
    ASSERT_NE(gm->GetData<WagonData>(), nullptr);
    EXPECT_GT(gm->GetData<WagonData>()->GetMaxWagonLevel(), 0);
    ASSERT_NE(gm->GetData<EnemyData>(), nullptr);
    EXPECT_NE(gm->GetData<EnemyData>()->GetEnemyData(EnemyType::Boss1), nullptr);
    ASSERT_NE(gm->GetData<MapData>(), nullptr);
    EXPECT_NE(gm->GetData<MapData>()->GetMapPrefab(1), nullptr);
    // The configuration record had no zombie themes of its own and got the authored ones.
    ASSERT_FALSE(config->themeZombieData.empty());
    EXPECT_NE(config->GetZombieDataByTheme(1)->GetRandomBossPrefab(), nullptr);
}

TEST_F(BattleTablesRegistrationTest, VariantsArePickedByTheConfigurationIndexes) {
    // A second stage variant: the same stages with a harder first level.
    std::filesystem::copy_file(content / "sheets/RawStageData.csv", content / "sheets/RawStageData.1.csv");
    // The eighth number is the enemy's bonus HP in percent, raised from 0 to 50. The multiplier
    // checked below is therefore 100 + 50 = 150.
    Spoil("sheets/RawStageData.1.csv", "1,1,1,3,6,10,60,0,0,", "1,1,1,3,6,10,60,50,0,");
    BattleTables tables = LoadBattleTables(content.string());
    ASSERT_EQ(tables.stageDatabases.size(), 2u);
    RegisterBattleTables(*gm, tables);
    // The index has to be set before Initialize, which picks the variant. The wagon index is left
    // alone, so the first wagon table is expected.
    config->stageDataIndex = 1;
    gm->Initialize();
    // Compares addresses, so the registered table must be the very object held in tables and not a
    // copy.
    EXPECT_EQ(gm->GetData<StageDatabase>(), tables.stageDatabases[1].get());
    EXPECT_EQ(gm->GetData<StageDatabase>()->GetLevelData(1, 1)->hpBonusMultiplier.Value, BigInteger(150));
    EXPECT_EQ(gm->GetData<WagonData>(), tables.wagonDatas[0].get());
}

TEST_F(BattleTablesRegistrationTest, AMalformedSheetIsReportedAndTheRestStillLoads) {
    Spoil("sheets/RawEnemyData.csv", "ZombieSmall2,24,", "ZombieSmall2,twenty-four,");
    Spoil("sheets/RawWagonData.csv", "3,44,1.1,", "3,44,fast,");
    Application::SetContentPath(content.string());
    LogCapture log;
    LoadBattleTables(*gm);
    gm->Initialize();
    std::string enemies = (content / "sheets/RawEnemyData.csv").string();
    std::string wagons = (content / "sheets/RawWagonData.csv").string();
    EXPECT_TRUE(log.Contains(LogLevel::Error, enemies + ":3:BaseHp: 'twenty-four' is not a whole number"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, wagons + ":4:AttackSpeed: 'fast' is not a number"));
    // The enemy row is gone and its lookup falls back; the wagons end before the missing level.
    EXPECT_EQ(gm->GetData<EnemyData>()->GetEnemyData(EnemyType::ZombieSmall2), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No enemy data for ZombieSmall2"));
    EXPECT_NE(gm->GetData<EnemyData>()->GetEnemyData(EnemyType::ZombieSmall1), nullptr);
    EXPECT_EQ(gm->GetData<WagonData>()->GetMaxWagonLevel(), 2);
    EXPECT_EQ(gm->GetData<StageDatabase>()->AuthoredStageCount(), 30);
}

}  // namespace
}  // namespace rh
