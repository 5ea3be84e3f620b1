/*
 * Checks how CSV text becomes typed rows through a SheetSchema, and what is reported when it
 * cannot. Most tests call Read, which parses text against a probe schema and fills a SheetReport;
 * the file tests write sheets to a temporary directory and load them with LoadSheet. Problems are
 * looked for in the report, in the log or in both. A bad cell costs its own row, while a wrong
 * header costs the whole sheet.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "battle/DamageType.h"
#include "battle/ProjectileAbilityType.h"
#include "engine/core/Log.h"
#include "shell/sheets/RawRows.h"
#include "shell/sheets/SheetLoader.h"

namespace rh {
namespace {

// One column of every kind the sheets use.
struct ProbeRow {
    int Count = 0;
    float Speed = 0;
    bool Active = false;
    std::string Label;
    std::vector<std::string> Tags;
    // The braces zero the enum; without them a fresh row would hold an indeterminate value.
    DamageType Damage{};
    ProjectileAbilityType Ability{};
    std::string Prefab;
};

const SheetSchema<ProbeRow>& ProbeSchema() {
    // The order of these calls is the order the header must have. Asset stores the cell as text
    // and also marks the column with a kind, which is how ForEachAsset finds it.
    static const SheetSchema<ProbeRow> schema = SheetSchema<ProbeRow>()
                                                    .Add("Count", &ProbeRow::Count)
                                                    .Add("Speed", &ProbeRow::Speed)
                                                    .Add("Active", &ProbeRow::Active)
                                                    .Add("Label", &ProbeRow::Label)
                                                    .Add("Tags", &ProbeRow::Tags)
                                                    .Add("Damage", &ProbeRow::Damage)
                                                    .Add("Ability", &ProbeRow::Ability)
                                                    .Asset("Prefab", &ProbeRow::Prefab, AssetKind::Template);
    return schema;
}

// Names and order must match ProbeSchema, so a column added to one has to be added to the other
// and to the rows in the tests.
constexpr const char* HEADER = "Count,Speed,Active,Label,Tags,Damage,Ability,Prefab\n";

// No file is opened: `Probe.csv` is just the name that the messages start with.
std::vector<ProbeRow> Read(const std::string& text, SheetReport* report = nullptr) {
    return ReadSheetRowsFromText(text, "Probe.csv", ProbeSchema(), report);
}

TEST(SheetLoaderTest, ReadsEveryColumnKindWithQuotingAndLineEnds) {
    LogCapture log;
    // The text opens with a UTF-8 byte order mark, which must not stick to the first header name.
    // The rows then mix both line ends, an empty line, signs, an exponent, spaces around a number,
    // and a comma, doubled quotes and a line break inside quoted cells.
    std::string text = std::string("\xEF\xBB\xBF") + HEADER +
                       "3,1.05,true,plain text,a;b;c,Aoe,Exploding|Piercing,Gun_Cannon\r\n"
                       "\n"
                       "-7, 2 ,FALSE,\"comma, and \"\"quotes\"\"\",,1,4,\n"
                       "+0,1e1,1,\"two\nlines\",\"x;y\",Single,0,\"Muzzle\"\n";
    SheetReport report;
    auto rows = Read(text, &report);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
    EXPECT_TRUE(report.headerOk);
    // Neither the empty line nor the line break inside a quoted cell counts as a row.
    EXPECT_EQ(report.rowsLoaded, 3);

    EXPECT_EQ(rows[0].Count, 3);
    EXPECT_FLOAT_EQ(rows[0].Speed, 1.05f);
    EXPECT_TRUE(rows[0].Active);
    EXPECT_EQ(rows[0].Label, "plain text");
    EXPECT_EQ(rows[0].Tags, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(rows[0].Damage, DamageType::Aoe);
    // Names joined by a bar combine as bits, and these two make 3. The next row gives its ability
    // as the number 4.
    EXPECT_EQ(static_cast<int>(rows[0].Ability), 3);
    EXPECT_EQ(rows[0].Prefab, "Gun_Cannon");

    EXPECT_EQ(rows[1].Count, -7);
    EXPECT_FLOAT_EQ(rows[1].Speed, 2.0f);
    EXPECT_FALSE(rows[1].Active);
    EXPECT_EQ(rows[1].Label, "comma, and \"quotes\"");
    // An empty cell is an empty list, not a list holding one empty string.
    EXPECT_TRUE(rows[1].Tags.empty());
    EXPECT_EQ(rows[1].Damage, DamageType::Aoe);  // by number
    EXPECT_EQ(rows[1].Ability, ProjectileAbilityType::Bouncing);
    EXPECT_EQ(rows[1].Prefab, "");

    EXPECT_EQ(rows[2].Count, 0);
    EXPECT_FLOAT_EQ(rows[2].Speed, 10.0f);
    EXPECT_EQ(rows[2].Label, "two\nlines");
    EXPECT_EQ(rows[2].Tags, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(rows[2].Prefab, "Muzzle");

    // Assets are found by their columns.
    std::vector<std::string> assets;
    ProbeSchema().ForEachAsset(rows[0], [&](AssetKind kind, std::string_view column, const std::string& name) {
        EXPECT_EQ(kind, AssetKind::Template);
        assets.push_back(std::string(column) + "=" + name);
    });
    EXPECT_EQ(assets, (std::vector<std::string>{"Prefab=Gun_Cannon"}));
}

TEST(SheetLoaderTest, BadCellNamesFileLineAndColumnAndSkipsOnlyItsRow) {
    struct Case {
        const char* row;
        const char* message;
    };
    // Enum names are matched with their case, so 'aoe' fails although FALSE passes as a boolean.
    // An enum given by number must be a known value. 3000000000 is a well-formed whole number
    // above 2147483647, so it gets a message of its own.
    const Case cases[] = {
        {"x1,1,true,t,,Aoe,Normal,P", "Probe.csv:3:Count: 'x1' is not a whole number"},
        {"1.5,1,true,t,,Aoe,Normal,P", "Probe.csv:3:Count: '1.5' is not a whole number"},
        {"3000000000,1,true,t,,Aoe,Normal,P", "Probe.csv:3:Count: '3000000000' is out of the 32-bit range"},
        {"1,fast,true,t,,Aoe,Normal,P", "Probe.csv:3:Speed: 'fast' is not a number"},
        {"1,,true,t,,Aoe,Normal,P", "Probe.csv:3:Speed: '' is not a number"},
        {"1,nan,true,t,,Aoe,Normal,P", "Probe.csv:3:Speed: 'nan' is not a number"},
        {"1,1,yes,t,,Aoe,Normal,P", "Probe.csv:3:Active: 'yes' is not true or false"},
        {"1,1,true,t,,Area,Normal,P", "Probe.csv:3:Damage: 'Area' is not a DamageType (one of Single, Aoe"},
        {"1,1,true,t,,2,Normal,P", "Probe.csv:3:Damage: '2' is not a DamageType"},
        {"1,1,true,t,,aoe,Normal,P", "Probe.csv:3:Damage: 'aoe' is not a DamageType"},
        {"1,1,true,t,,Aoe,Exploding|Burning,P", "Probe.csv:3:Ability: 'Exploding|Burning' is not a"},
        {"1,1,true,t,,Aoe,8,P", "Probe.csv:3:Ability: '8' is not a ProjectileAbilityType"},
        {"1,1,true,t,,Aoe,Normal", "Probe.csv:3:Prefab: missing cell (the row has 7 of 8 cells)"},
        {"1,1,true,t,,Aoe,Normal,P,extra", "Probe.csv:3:column 9: extra cell"},
        {"1,1,true,\"t\"x,,Aoe,Normal,P", "Probe.csv:3:Label: text after the closing quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        LogCapture log;
        SheetReport report;
        std::string text = std::string(HEADER) + "1,1,true,first,,Single,Normal,A\n" + c.row + "\n" +
                           "2,2,false,last,,Single,Normal,B\n";
        auto rows = Read(text, &report);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].Label, "first");
        EXPECT_EQ(rows[1].Label, "last");
        EXPECT_EQ(report.rowsSkipped, 1);
        ASSERT_EQ(report.errors.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test and whatever follows in the message is left open.
        EXPECT_EQ(report.errors[0].rfind(c.message, 0), 0u) << report.errors[0];
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    }
}

TEST(SheetLoaderTest, EveryBadCellOfARowIsReported) {
    SheetReport report;
    auto rows = Read(std::string(HEADER) + "a,b,c,t,,Aoe,Normal,P\n", &report);
    EXPECT_TRUE(rows.empty());
    // The cells a, b and c fail as Count, Speed and Active. Reading goes on after the first bad
    // cell, yet the row counts as skipped once.
    EXPECT_EQ(report.errors.size(), 3u);
    EXPECT_EQ(report.rowsSkipped, 1);
}

TEST(SheetLoaderTest, AnUnclosedQuoteSkipsTheRestOfTheFile) {
    SheetReport report;
    auto rows = Read(std::string(HEADER) + "1,1,true,ok,,Aoe,Normal,P\n2,1,true,\"open,,Aoe,Normal,P\n3,1\n", &report);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0], "Probe.csv:3:Label: quoted cell is not closed before the end of the file");
}

TEST(SheetLoaderTest, AWrongHeaderGivesNoRows) {
    struct Case {
        const char* header;
        const char* message;
    };
    const Case cases[] = {
        {"Count,Speed,Active,Name,Tags,Damage,Ability,Prefab",
         "Probe.csv:1:Label: header names 'Name' where column 4 'Label' was expected"},
        {"Speed,Count,Active,Label,Tags,Damage,Ability,Prefab",
         "Probe.csv:1:Count: header names 'Speed' where column 1 'Count' was expected"},
        {"Count,Speed,Active,Label,Tags,Damage,Ability", "Probe.csv:1:Prefab: header is missing this column"},
        {"Count,Speed,Active,Label,Tags,Damage,Ability,Prefab,Extra",
         "Probe.csv:1:column 9: header has an extra column 'Extra'"},
        {"\n\n", "Probe.csv: the sheet is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        LogCapture log;
        SheetReport report;
        // A good row follows each wrong header, so an empty result can only be the header's doing.
        // The blank case gets no row, because its sheet has to stay empty.
        std::string body = std::string(c.header) == "\n\n" ? "" : "\n1,1,true,t,,Aoe,Normal,P\n";
        auto rows = Read(c.header + body, &report);
        EXPECT_TRUE(rows.empty());
        EXPECT_FALSE(report.headerOk);
        ASSERT_FALSE(report.errors.empty());
        EXPECT_EQ(report.errors[0].rfind(c.message, 0), 0u) << report.errors[0];
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    }
    // Spaces around header names are tolerated.
    SheetReport report;
    EXPECT_EQ(
        Read(" Count , Speed,Active,Label,Tags,Damage,Ability,Prefab \n1,1,true,t,,Aoe,Normal,P\n", &report).size(),
        1u);
    EXPECT_TRUE(report.errors.empty());
}

// Gives each test an empty directory of its own, so that LoadSheet works on real files.
class SheetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test runs that go on side by side out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() /
              ("rh_sheets_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached TearDown, and process ids are used again, so
        // leftovers are cleared first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test loads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

TEST_F(SheetFileTest, LoadsASheetTypeFromItsFileAndReportsAMissingOne) {
    // LoadSheet works out the file name from the sheet type, so the text has to be written under
    // exactly this name.
    Write("RawTrainSkillData.csv", "Skill,Description\nNone,\nNuke,\"Drops a nuke, then another\"\n");
    SheetReport report;
    RawTrainSkillData skills = LoadSheet<RawTrainSkillData>(dir.string(), &report);
    ASSERT_EQ(skills.rawTrainSkills.size(), 2u);
    EXPECT_EQ(skills.rawTrainSkills[1].Skill, TrainHeadSkillType::Nuke);
    EXPECT_EQ(skills.rawTrainSkills[1].Description, "Drops a nuke, then another");
    EXPECT_TRUE(report.errors.empty());

    LogCapture log;
    // The report from the good load is passed in again, and fileFound has to describe this load
    // and not the one before.
    RawWagonData wagons = LoadSheet<RawWagonData>(dir.string(), &report);
    EXPECT_TRUE(wagons.rawWagons.empty());
    EXPECT_FALSE(report.fileFound);
    std::string expected = SheetPath<RawWagonData>(dir.string()) + ": sheet file not found";
    EXPECT_TRUE(log.Contains(LogLevel::Error, expected));
    EXPECT_EQ(SheetPath<RawWagonData>("data/sheets"), "data/sheets/RawWagonData.csv");
}

TEST(SheetSchemaTest, EverySheetHasItsColumnsInOrderAndAListOfRows) {
    // Spot checks of the column lists that the running game reads; the content test loads every sheet file.
    EXPECT_EQ(RawWagonData::Schema().ColumnNames(),
              (std::vector<std::string>{"Level", "Damage", "AttackSpeed", "AttackRange", "SpecialAbility", "DamageType",
                                        "AoeRange", "WagonMaterial", "GunPrefab", "GunScale", "GunMaterial",
                                        "ProjectilePrefab", "ProjectileMove", "MuzzlePrefab", "BasePower"}));
    EXPECT_EQ(RawStageData::Schema().ColumnNames(),
              (std::vector<std::string>{"Stage", "MapId", "Level", "InitEnemy", "MaxEnemy", "TargetEnemyKill",
                                        "TimeOut", "EnemyBonusHp", "BonusGold", "Enemy", "EnemySpawnRate"}));
    int sheets = 0;
    // The lambda is a template over the sheet type and is called once per type, so a sheet added
    // to the list is checked here without being named.
    ForEachRawSheet([&]<class Sheet>() {
        ++sheets;
        Sheet sheet;
        EXPECT_TRUE(sheet.Rows().empty()) << Sheet::SHEET_NAME;
        EXPECT_FALSE(Sheet::Schema().Columns().empty()) << Sheet::SHEET_NAME;
    });
    // Fails when the list of sheets and the constant no longer agree.
    EXPECT_EQ(sheets, RAW_SHEET_COUNT);
}

}  // namespace
}  // namespace rh
