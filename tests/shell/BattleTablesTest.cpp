/*
 * Tests the builders, loaders and lookups of the battle tables, first with rows made in memory and
 * then with small files written to a temp folder. Bad data is expected to be logged and left out
 * while the good data beside it survives. Most tests therefore open a LogCapture before the step
 * under test, then check both the result and the message. ContentFolderTest supplies the folder, a
 * writer for files in it and a valid map text that the tests vary.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "shell/BattleTables.h"

namespace rh {
namespace {

// The gun name carries the level, so a test can tell which row a lookup or a clone came from.
RawWagon Wagon(int level, int damage = 10) {
    RawWagon w;
    w.Level = level;
    w.Damage = damage;
    w.AttackSpeed = 1;
    w.GunPrefab = "Gun_" + std::to_string(level);
    return w;
}

TEST(WagonDataTest, RowsByLevelAndLooksWrappingOverTheTheme) {
    RawWagonData sheet;
    sheet.rawWagons = {Wagon(1, 10), Wagon(2, 22), Wagon(3, 48)};
    std::map<WagonThemeType, std::vector<WagonMeshSet>> meshes;
    meshes[WagonThemeType::Normal] = {{"A0"}, {"A1"}, {"A2"}};
    // Dragon has an entry with no looks in it, while Santa has no entry at all. Both must end in
    // the same error and a null result below.
    meshes[WagonThemeType::Dragon] = {};
    auto data = BuildWagonData(sheet, meshes);

    // Opened after the build, so it holds messages from the lookups alone. Asking for a wagon
    // level outside the table is an ordinary question and must log nothing, as the zero count
    // below shows.
    LogCapture log;
    EXPECT_EQ(data->GetWagonData(0), nullptr);
    EXPECT_EQ(data->GetWagonData(4), nullptr);
    ASSERT_NE(data->GetWagonData(2), nullptr);
    EXPECT_EQ(data->GetWagonData(2)->Damage, 22);
    EXPECT_EQ(data->GetMaxWagonLevel(), 3);
    EXPECT_FALSE(data->CloneWagonData(0).has_value());
    std::optional<RawWagon> clone = data->CloneWagonData(3);
    ASSERT_TRUE(clone.has_value());
    EXPECT_EQ(clone->Damage, 48);
    EXPECT_EQ(clone->GunPrefab, "Gun_3");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);

    // The look is taken at (level - 1) modulo the number of looks. With three looks, levels 1, 4
    // and 7 give 0, 3 % 3 = 0 and 6 % 3 = 0, all A0.
    for (int level : {1, 4, 7})
        EXPECT_EQ(data->GetMeshes(level, WagonThemeType::Normal)->front(), "A0") << level;
    EXPECT_EQ(data->GetMeshes(3, WagonThemeType::Normal)->front(), "A2");
    // Level 0 gives -1, and -1 % 3 stays -1 in C++. The expected A2 is index 2, so the remainder
    // has to be brought back into range.
    EXPECT_EQ(data->GetMeshes(0, WagonThemeType::Normal)->front(), "A2");  // never a negative index
    EXPECT_EQ(data->GetMeshes(4, WagonThemeType::Santa), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "WagonMeshes not found Santa 4"));
    EXPECT_EQ(data->GetMeshes(2, WagonThemeType::Dragon), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "WagonMeshes not found Dragon 2"));
    EXPECT_EQ(WagonData().GetMaxWagonLevel(), 0);
}

TEST(WagonDataTest, ImportOrdersRowsByLevelAndEndsAtAGap) {
    RawWagonData sheet;
    // One list with each fault in it: rows out of order, a second level 2, no level 4 and a level
    // 0. What remains is 1, 2 and 3; level 5 is dropped because nothing may follow the gap.
    sheet.rawWagons = {Wagon(2, 20), Wagon(1, 10), Wagon(2, 99), Wagon(3, 30), Wagon(5, 50), Wagon(0, 1)};
    LogCapture log;
    auto data = BuildWagonData(sheet, {}, "RawWagonData.csv");
    ASSERT_EQ(data->rawData.rawWagons.size(), 3u);
    EXPECT_EQ(data->GetWagonData(2)->Damage, 20);  // the first row of a level is kept
    EXPECT_EQ(data->GetMaxWagonLevel(), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RawWagonData.csv: wagon level 2 has a second row"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RawWagonData.csv: wagon level 4 has no row; the wagons end at level 3"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RawWagonData.csv: wagon level 0: levels start at 1"));
}

TEST(EnemyDataTest, OneRowPerTypeAndAnErrorForAMissingType) {
    RawEnemyData sheet;
    RawEnemy small;
    small.Enemy = EnemyType::ZombieSmall1;
    small.BaseHp = 20;
    RawEnemy twice = small;
    // The second row differs in HP alone, so the value read back shows which of the two was kept.
    twice.BaseHp = 99;
    sheet.rawEnemys = {small, twice};
    LogCapture log;
    auto data = BuildEnemyData(sheet, "RawEnemyData.csv");
    ASSERT_NE(data->GetEnemyData(EnemyType::ZombieSmall1), nullptr);
    EXPECT_EQ(data->GetEnemyData(EnemyType::ZombieSmall1)->BaseHp, 20);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RawEnemyData.csv: ZombieSmall1 has a second row"));
    EXPECT_EQ(data->GetEnemyData(EnemyType::Boss2), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No enemy data for Boss2"));
}

TEST(ZombieDataTest, TemplatesByTypeNumberAndRandomBosses) {
    ZombieData zombies{{"Z0", "Z1", "Z2", "Z3"}, {"B0", "B1"}};
    // Templates are taken at the type number modulo the list size: 5 % 4 = 1 gives Z1 here, and 23
    // % 2 = 1 gives B1 for the boss.
    EXPECT_EQ(*zombies.GetNormalZombiePrefab(EnemyType::ZombieNormal3), "Z1");  // type 5 of 4 templates
    EXPECT_EQ(*zombies.GetNormalZombiePrefab(EnemyType::ZombieSmall1), "Z0");
    EXPECT_EQ(*zombies.GetBossZombiePrefab(EnemyType::Boss1), "B1");  // type 23 of 2
    // The fixed seed makes the draws the same on each run, so the check that both bosses turn up
    // cannot fail by chance.
    Random::InitState(7);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(*zombies.GetRandomBossPrefab());
    EXPECT_EQ(seen, (std::set<std::string>{"B0", "B1"}));

    LogCapture log;
    // With both lists empty there is nothing to take a remainder by. The two lookups must give
    // null and one error each.
    ZombieData none;
    EXPECT_EQ(none.GetNormalZombiePrefab(EnemyType::ZombieSmall1), nullptr);
    EXPECT_EQ(none.GetRandomBossPrefab(), nullptr);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 2);
}

class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rh_content_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "maps");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Creates missing parent folders, so a test can name a file in a subfolder without preparing
    // it. An existing file is replaced, which the loop over malformed maps uses to write M.json
    // again for each case.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
    }
    // The smallest map the tests treat as valid: a closed track of four points with the barrier
    // 3.5 units outside it (11.5 - 8 and 15.5 - 12). Callers vary the name and the scenery; the
    // rest is fixed.
    static std::string Map(const std::string& name, const std::string& scenery = "[]") {
        return R"({"name": ")" + name + R"(", "ground": {"material": "Ground_Grass", "size": [60, 80]},
            "track": {"closed": true, "points": [[-8, 0, 12], [8, 0, 12], [8, 0, -12], [-8, 0, -12]]},
            "barrier": {"height": 1.2, "layer": 10,
                        "points": [[-11.5, 0, 15.5], [11.5, 0, 15.5], [11.5, 0, -15.5], [-11.5, 0, -15.5]]},
            "spawnBand": {"minDistance": 10, "maxDistance": 15},
            "scenery": )" +
               scenery + "}";
    }
    std::filesystem::path dir;
};

TEST_F(ContentFolderTest, MapsByIdWithTheFirstMapAsFallback) {
    // Id 3 names a template that will fail to load, so the index and the loaded templates disagree
    // on purpose. The boss list is empty to test a mode without a map.
    Write("maps/MapData.json", R"({"mapPrefabs": {"1": "Map_1", "2": "Map_2", "3": "Map_Broken"},
        "bossRaidMaps": [], "rescueCitizenMaps": ["Map_2"], "raidMaps": [], "zombieCaptureMaps": [],
        "expeditionMaps": [], "trafficEscapeMaps": [], "survivalCampIslands": ["Island_1"]})");
    Write("maps/Map_1.json", Map("Map_1", R"([{"prefab": "Tree_Pine", "position": [0, 0, 0], "rotationY": 45}])"));
    Write("maps/Map_2.json", Map("Map_2"));
    Write("maps/Map_Broken.json", R"({"name": "Map_Broken", "ground": {"material": "G", "size": [1, 1]},
        "track": {"closed": true, "points": [[0, 0, 0], [1, 0], [1, 0, 1]]}})");
    LogCapture log;
    auto maps = LoadMapData((dir / "maps").string());
    std::string broken = (dir / "maps" / "Map_Broken.json").string();
    // Places in messages count from 0: the second track point has two numbers instead of three and
    // is reported as points[1].
    EXPECT_TRUE(log.Contains(LogLevel::Error, broken + ": track.points[1]: expected a point [x, y, z]"));
    ASSERT_EQ(maps->templates.size(), 2u);

    const MapTemplate* one = maps->GetMapPrefab(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->name, "Map_1");
    EXPECT_EQ(one->track.size(), 4u);
    EXPECT_FLOAT_EQ(one->spawnMaxDistance, 15.0f);
    ASSERT_EQ(one->scenery.size(), 1u);
    // The scenery entry in the file gives no layer, so this is the default.
    EXPECT_EQ(one->scenery[0].layer, MAP_GROUND_LAYER);
    EXPECT_FLOAT_EQ(one->scenery[0].rotationY, 45.0f);
    EXPECT_EQ(maps->GetMapPrefab(2)->name, "Map_2");

    // Cleared so that the errors found below can only come from the lookups and not from loading.
    log.Clear();
    EXPECT_EQ(maps->GetMapPrefab(7)->name, "Map_1");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefab Map_7 not found"));
    // The message is built from the id asked for, so it says Map_3 although the index names
    // Map_Broken.
    EXPECT_EQ(maps->GetMapPrefab(3)->name, "Map_1");  // named, but its template did not load
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefab Map_3 not found"));

    // A mode with an empty map list gives null and an error. It does not fall back to the first
    // map as the lookup by id does.
    EXPECT_EQ(maps->GetBossHuntMap(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Boss raid map not found"));
    EXPECT_EQ(maps->GetRescueCitizenMap()->name, "Map_2");
    EXPECT_EQ(*maps->GetSurvivalCampIsland(0), "Island_1");
    EXPECT_EQ(maps->GetSurvivalCampIsland(1), nullptr);
    // With no maps loaded there is no first map to fall back to, so the result is null.
    EXPECT_EQ(MapData().GetMapPrefab(1), nullptr);
}

TEST_F(ContentFolderTest, MalformedContentIsLoggedWithItsPlaceAndLeftOut) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is the text that must follow the full file path, so the check covers the place
    // as well as the reason.
    const Case cases[] = {
        {"{ not json", ": not valid JSON"},
        {R"({"name": "M", "ground": {"material": "G", "size": [1, 1]},
            "track": {"closed": false, "points": [[0,0,0],[1,0,0],[1,0,1]]}})",
         ": track.closed: the track must be a closed loop (true)"},
        {R"({"name": "M", "ground": {"material": "G", "size": [1, 1]},
            "track": {"closed": true, "points": [[0,0,0],[1,0,0]]}})",
         ": track.points: expected a closed line of at least 3 points"},
        {R"({"name": 5})", ": name: expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Write("maps/M.json", c.text);
        LogCapture log;
        EXPECT_FALSE(LoadMapTemplate((dir / "maps" / "M.json").string()).has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "maps" / "M.json").string() + c.message));
    }

    Write("wagons/WagonMeshes.json", R"({"Normal": [["a", "b"], ["c", "d"]], "Golden": [["x"]], "Santa": [["y", 3]]})");
    LogCapture log;
    auto meshes = LoadWagonMeshes((dir / "wagons" / "WagonMeshes.json").string());
    // A theme is kept or dropped as a whole. Santa loses its good name "y" because the 3 beside it
    // is not a text, and only Normal is left.
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[WagonThemeType::Normal][1], (WagonMeshSet{"c", "d"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Golden: not a WagonThemeType"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Santa[0][1]: expected a text"));

    Write("zombies/ZombieData.json", R"({"themes": [
        {"theme": 1, "normalZombiePrefabs": ["Z"], "bossZombiePrefabs": ["B"]},
        {"theme": 3, "normalZombiePrefabs": ["Z"], "bossZombiePrefabs": ["B"]}]})");
    auto themes = LoadZombieThemes((dir / "zombies" / "ZombieData.json").string());
    // Themes are found by position, so they must be listed as 1, 2, 3 and so on. The jump from 1
    // to 3 ends the list after the first; keeping theme 3 would put it in the place of theme 2.
    EXPECT_EQ(themes.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "themes[1]: theme 3 where theme 2 was expected"));
}

TEST_F(ContentFolderTest, AnEmptyContentFolderGivesEmptyTablesAndNoException) {
    LogCapture log;
    BattleTables tables = LoadBattleTables(dir.string());
    // Even with no sheets there is one stage table and one wagon table, both empty, so variant
    // index 0 can still be used.
    ASSERT_EQ(tables.stageDatabases.size(), 1u);
    ASSERT_EQ(tables.wagonDatas.size(), 1u);
    EXPECT_TRUE(tables.stageDatabases[0]->stages.empty());
    EXPECT_EQ(tables.wagonDatas[0]->GetMaxWagonLevel(), 0);
    EXPECT_TRUE(tables.enemyData->Enemies.empty());
    EXPECT_TRUE(tables.mapData->mapPrefabs.empty());
    EXPECT_TRUE(tables.themeZombieData.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RawStageData.csv: sheet file not found"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MapData.json: file not found"));
}

TEST_F(ContentFolderTest, VariantSheetsBecomeTableVariants) {
    const char* stageHeader =
        "Stage,MapId,Level,InitEnemy,MaxEnemy,TargetEnemyKill,TimeOut,EnemyBonusHp,BonusGold,Enemy,EnemySpawnRate\n";
    // The plain sheet has one level in stage 1 and the ".1" sheet has two, so the level counts
    // below tell the variants apart.
    Write("sheets/RawStageData.csv", std::string(stageHeader) + "1,1,1,3,5,10,60,0,0,ZombieSmall1,1\n");
    Write("sheets/RawStageData.1.csv",
          std::string(stageHeader) + "1,1,1,3,5,10,60,0,0,ZombieSmall1,1\n" + "1,1,2,3,5,12,60,5,5,ZombieSmall1,1\n");
    Write("sheets/RawLevelRewardData.csv", "RewardType,BaseQuantity,LevelMilestone,IncreaseParam\nGold,40,10,1.1\n");
    BattleTables tables = LoadBattleTables(dir.string());
    ASSERT_EQ(tables.stageDatabases.size(), 2u);
    EXPECT_EQ(tables.stageDatabases[0]->GetLevelCountAtStage(1), 1);
    EXPECT_EQ(tables.stageDatabases[1]->GetLevelCountAtStage(1), 2);
    EXPECT_EQ(tables.stageDatabases[1]->LevelItemRewards.size(), 1u);  // the plain reward sheet is shared
    // No wagon sheet was written, so this is the single empty table. Extra stage variants do not
    // add wagon variants.
    EXPECT_EQ(tables.wagonDatas.size(), 1u);
}

}  // namespace
}  // namespace rh
