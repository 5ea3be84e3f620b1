// The saved-value conventions shared by every profile: lists, the key builder, big numbers, dates and
// capped texts.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"
#include "shell/PlayerPrefsExtension.h"
#include "shell/ProfileDataUtils.h"

namespace rh {
namespace {

// The list helpers take no store; they reach the stores through the PlayerStores statics, so Open
// has to run before a test body and Close after it.
class SavedValuesTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerStores::Open({}); }
    void TearDown() override { PlayerStores::Close(); }
};

// Each list is written through its setter, inspected as raw text and then read back. A changed
// separator or boolean spelling would survive a plain round trip, but it breaks the raw-text
// checks, as it would break the reading of lists saved earlier.
TEST_F(SavedValuesTest, ListsAreCommaJoinedAndAnEmptyListReadsBackAsNone) {
    PlayerPrefsExtension::SetListInt("ints", {3, 1, 2}, true);
    PlayerPrefsExtension::SetList<bool>("bools", std::vector<bool>{true, false}, true);
    PlayerPrefsExtension::SetList<std::string>("texts", std::vector<std::string>{"GemPack1", "RemoveAllAds"}, true);
    PlayerPrefsExtension::SetList<int>("negative", std::vector<int>{-7, 0, 2147483647}, true);
    // An empty list and nullopt both end up as an empty text, so a reader cannot tell them apart:
    // both come back as nullopt, the same answer as for a key that was not written.
    PlayerPrefsExtension::SetListInt("empty", std::vector<int>{}, true);
    PlayerPrefsExtension::SetListInt("none", std::nullopt, true);

    const KeyValueStore& progress = PlayerStores::Progress();
    EXPECT_EQ(progress.GetString("ints"), "3,1,2");
    EXPECT_EQ(progress.GetString("bools"), "True,False");
    EXPECT_EQ(progress.GetString("texts"), "GemPack1,RemoveAllAds");
    EXPECT_EQ(progress.GetString("negative"), "-7,0,2147483647");
    EXPECT_TRUE(progress.HasKey("empty"));
    // The fallback "x" makes the difference visible: a missing key would give "x", a stored empty
    // text gives "".
    EXPECT_EQ(progress.GetString("empty", "x"), "");
    EXPECT_EQ(progress.GetString("none", "x"), "");

    EXPECT_EQ(PlayerPrefsExtension::GetListInt("ints", true), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(PlayerPrefsExtension::GetList<bool>("bools", true), (std::vector<bool>{true, false}));
    EXPECT_EQ(PlayerPrefsExtension::GetList<std::string>("texts", true),
              (std::vector<std::string>{"GemPack1", "RemoveAllAds"}));
    EXPECT_EQ(PlayerPrefsExtension::GetList<int>("negative", true), (std::vector<int>{-7, 0, 2147483647}));
    EXPECT_EQ(PlayerPrefsExtension::GetListInt("empty", true), std::nullopt);
    EXPECT_EQ(PlayerPrefsExtension::GetList<std::string>("none", true), std::nullopt);
    EXPECT_EQ(PlayerPrefsExtension::GetListInt("absent", true), std::nullopt);
}

// One key goes into both stores with different lists, so a helper that ignored its last argument
// would overwrite {1} with {2, 2} and fail here.
TEST_F(SavedValuesTest, TheStoreArgumentPicksProgressWhenTrueAndSettingsWhenFalse) {
    PlayerPrefsExtension::SetListInt("list", {1}, true);
    PlayerPrefsExtension::SetListInt("list", {2, 2}, false);
    EXPECT_EQ(PlayerStores::Progress().GetString("list"), "1");
    EXPECT_EQ(PlayerStores::Settings().GetString("list"), "2,2");
    EXPECT_EQ(PlayerPrefsExtension::GetListInt("list", true), (std::vector<int>{1}));
    EXPECT_EQ(PlayerPrefsExtension::GetList<int>("list", false), (std::vector<int>{2, 2}));
}

// The two readers treat "1,x,2" differently. GetListInt gives {1, 2}, so later entries move up;
// GetList<int> gives {1, 0, 2}, so an index still matches the saved piece.
TEST_F(SavedValuesTest, ABadPieceIsDroppedByGetListIntAndReadAsTheDefaultByGetList) {
    PlayerStores::Progress().SetString("ints", "1,x,2");
    {
        LogCapture log;
        EXPECT_EQ(PlayerPrefsExtension::GetListInt("ints", true), (std::vector<int>{1, 2}));
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "GetListInt error : parse to int failed : x"));
    }
    {
        LogCapture log;
        EXPECT_EQ(PlayerPrefsExtension::GetList<int>("ints", true), (std::vector<int>{1, 0, 2}));
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TryParse error : value : x to Type : int "));
    }
    PlayerStores::Progress().SetString("bools", "True,false,yes");
    {
        LogCapture log;
        // The two false entries have different causes: "false" is parsed, while "yes" is
        // unreadable and becomes the default.
        EXPECT_EQ(PlayerPrefsExtension::GetList<bool>("bools", true), (std::vector<bool>{true, false, false}));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TryParse error : value : yes to Type : bool "));
    }
    // Out of the 32-bit range is no integer either; empty text pieces are left out of a text list.
    PlayerStores::Progress().SetString("big", "5,99999999999,-2");
    PlayerStores::Progress().SetString("texts", "a,,b");
    LogCapture log;
    // 99999999999 is above 2147483647 and is dropped as a word would be, not wrapped or clamped.
    EXPECT_EQ(PlayerPrefsExtension::GetListInt("big", true), (std::vector<int>{5, -2}));
    EXPECT_EQ(PlayerPrefsExtension::GetList<std::string>("texts", true), (std::vector<std::string>{"a", "b"}));
}

// A failed parse gives the type's default, so the return value alone cannot tell a real 0 from
// "4.5"; the logged error does. Spaces around the text are ignored and one sign is allowed, and an
// empty text gives 0 without an error.
TEST_F(SavedValuesTest, TryParseConvertsTheStandardTextsAndLogsTheRest) {
    struct IntCase {
        const char* text;
        int value;
        bool logged;
    } ints[] = {{"42", 42, false}, {" -7 ", -7, false}, {"+3", 3, false},        {"", 0, false},
                {"4.5", 0, true},  {"+-3", 0, true},    {"2147483648", 0, true}, {"0x10", 0, true}};
    for (const auto& c : ints) {
        LogCapture log;
        EXPECT_EQ(PlayerPrefsExtension::TryParse<int>(c.text), c.value) << c.text;
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), c.logged ? 1 : 0) << c.text;
    }
    struct BoolCase {
        const char* text;
        bool value;
        bool logged;
    } bools[] = {{"True", true, false}, {"false", false, false}, {" TRUE ", true, false}, {"1", false, true}};
    for (const auto& c : bools) {
        LogCapture log;
        EXPECT_EQ(PlayerPrefsExtension::TryParse<bool>(c.text), c.value) << c.text;
        EXPECT_EQ(log.CountAtLeast(LogLevel::Error), c.logged ? 1 : 0) << c.text;
    }
    // Text passes through with its trailing space, although the number and boolean forms ignore
    // such spaces.
    EXPECT_EQ(PlayerPrefsExtension::TryParse<std::string>("as is "), "as is ");
}

// A capital or digit gets an underscore in front and letters become upper case, so slot2Unlocked
// gives SLOT_2_UNLOCKED. Capitals are not grouped (DNA becomes D_N_A), and a leading capital is no
// exception, hence P__LEVEL. Prefix and suffix are added as they are. A different result would
// miss values saved under the old key.
TEST_F(SavedValuesTest, KeysAreBuiltFromFieldNames) {
    struct Case {
        const char* field;
        const char* prefix;
        const char* suffix;
        const char* key;
    } cases[] = {
        {"currentLevel", "ZOMBIE_CAPTURE_", "", "ZOMBIE_CAPTURE_CURRENT_LEVEL"},
        {"currentPlayerRanking", "LEADERBOARD_", "", "LEADERBOARD_CURRENT_PLAYER_RANKING"},
        {"bonusDNAPercentage", "ZOMBIE_CAPTURE_", "", "ZOMBIE_CAPTURE_BONUS_D_N_A_PERCENTAGE"},
        {"slot2Unlocked", "", "", "SLOT_2_UNLOCKED"},
        {"Level", "P_", "", "P__LEVEL"},
        {"my_field", "", "_X", "MY__FIELD_X"},
        {"", "ONLY_", "", "ONLY_"},
    };
    // The builder starts with unrelated text and is reused across the rows, which proves that a
    // call replaces its content instead of appending.
    std::string builder = "left over";
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileDataUtils::GetPlayerPrefsKeyByFieldName(c.field, c.prefix, c.suffix), c.key) << c.field;
        EXPECT_EQ(ProfileDataUtils::GetPlayerPrefsKeyByFieldName(c.field, c.prefix, c.suffix, &builder), c.key);
        EXPECT_EQ(builder, c.key);
    }
}

TEST_F(SavedValuesTest, BigNumbersAreDecimalTextAndADamagedValueFallsBackWithTheKeyLogged) {
    KeyValueStore& progress = PlayerStores::Progress();
    // These 39 digits are far more than a 64-bit integer holds, so a detour through one would
    // show.
    const BigInteger big = *BigInteger::TryParse("-123456789012345678901234567890123456789");
    ProfileDataUtils::SetBigInteger(progress, "gold", big);
    EXPECT_EQ(progress.GetString("gold"), "-123456789012345678901234567890123456789");
    EXPECT_EQ(ProfileDataUtils::GetBigInteger(progress, "gold"), big);
    EXPECT_EQ(ProfileDataUtils::GetBigInteger(progress, "absent", BigInteger(7)), BigInteger(7));

    // An integer under the key (a hand-edited or older save) is the same number.
    progress.SetInt("as_int", 250);
    EXPECT_EQ(ProfileDataUtils::GetBigInteger(progress, "as_int"), BigInteger(250));

    // The whole text has to be a number: "12abc" does not count as 12. This is stricter than
    // TryParse<int>, which accepts surrounding spaces and takes an empty text as 0 without an
    // error.
    for (const char* damaged : {"12abc", "", " 5", "1e9", "--1"}) {
        progress.SetString("diamond", damaged);
        LogCapture log;
        EXPECT_EQ(ProfileDataUtils::GetBigInteger(progress, "diamond", BigInteger(3)), BigInteger(3)) << damaged;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"diamond\"")) << damaged;
    }
    // A stored 2.5 is not cut to 2; it counts as damaged, and with no default passed the result is
    // 0.
    progress.SetFloat("chip", 2.5);
    LogCapture log;
    EXPECT_EQ(ProfileDataUtils::GetBigInteger(progress, "chip"), BigInteger(0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"chip\""));
}

TEST_F(SavedValuesTest, IntegersBooleansAndSavedSeconds) {
    KeyValueStore& settings = PlayerStores::Settings();
    // 2^40 has only zeros in its low 32 bits, so truncation would give 0, which is also the
    // default passed below. Getting 2147483647 proves that the value is clamped.
    settings.SetInt("huge", int64_t{1} << 40);
    {
        LogCapture log;
        EXPECT_EQ(ProfileDataUtils::GetInt(settings, "huge", 0), 2147483647);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"huge\""));
    }
    // A boolean is true only for exactly 1.
    for (auto [stored, read] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        // The default passed is true, so the false read for 2 and -1 comes from the stored value
        // and not from a fallback.
        settings.SetInt("flag", stored);
        EXPECT_EQ(ProfileDataUtils::GetBool(settings, "flag", true), read) << stored;
    }
    EXPECT_TRUE(ProfileDataUtils::GetBool(settings, "absent", true));

    // Zero and negative seconds stand for no date.
    settings.SetInt("date", 0);
    EXPECT_EQ(ProfileDataUtils::GetDateSeconds(settings, "date"), std::nullopt);
    settings.SetInt("date", -30);
    EXPECT_EQ(ProfileDataUtils::GetDateSeconds(settings, "date"), std::nullopt);
    // The count starts at 2015-01-01 00:00:00, so one day and one second later is 86400 + 1 =
    // 86401. The 700 milliseconds are lost on saving.
    ProfileDataUtils::SetDateSeconds(settings, "date", DateTime::FromCivil(2015, 1, 2, 0, 0, 1, 700));
    EXPECT_EQ(settings.GetInt("date"), 86401);
    EXPECT_EQ(ProfileDataUtils::GetDateSeconds(settings, "date"), DateTime::FromCivil(2015, 1, 2, 0, 0, 1));
}

// Each row is checked in both directions. Month, day and hour have no leading zeros; minutes and
// seconds have two digits and the year four. On the twelve-hour clock 15:28 becomes 3:28 PM, hour
// 0 becomes 12 AM and noon 12 PM.
TEST_F(SavedValuesTest, DateTextRoundTripsAndRejectsOtherShapes) {
    struct Case {
        DateTime date;
        const char* text;
    } cases[] = {
        {DateTime::FromCivil(2023, 12, 6, 15, 28, 0), "12/6/2023 3:28:00 PM"},
        {DateTime::FromCivil(2026, 1, 1, 0, 5, 9), "1/1/2026 12:05:09 AM"},
        {DateTime::FromCivil(2026, 7, 4, 12, 0, 0), "7/4/2026 12:00:00 PM"},
        {ProfileDataUtils::MinDate(), "1/1/0001 12:00:00 AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileDataUtils::FormatDateText(c.date), c.text);
        EXPECT_EQ(ProfileDataUtils::ParseDateText(c.text), c.date) << c.text;
    }
    // Fractions of a second are not written.
    EXPECT_EQ(ProfileDataUtils::FormatDateText(DateTime::FromCivil(2026, 3, 2, 10, 0, 0, 999)), "3/2/2026 10:00:00 AM");
    // Reading is more lenient than writing: lower-case am is accepted, though FormatDateText
    // writes capitals.
    EXPECT_EQ(ProfileDataUtils::ParseDateText("3/2/2026 10:00:00 am"), DateTime::FromCivil(2026, 3, 2, 10, 0, 0));
    // Besides other shapes, impossible values are refused: month 13, 30 February, and the hours 13
    // and 0, which a twelve-hour clock does not have.
    for (const char* bad :
         {"", "2026-03-02 10:00:00", "13/1/2026 1:00:00 PM", "2/30/2026 1:00:00 PM", "3/2/2026 13:00:00 PM",
          "3/2/2026 0:00:00 AM", "3/2/2026 10:00:00", "3/2/2026 10:00:00 PMX", "3/2/26 10:00:00 AM"}) {
        EXPECT_EQ(ProfileDataUtils::ParseDateText(bad), std::nullopt) << bad;
    }
}

// The limit counts code points, not bytes: with a limit of 2, three accented letters of two bytes
// each are cut from 6 bytes to 4.
TEST_F(SavedValuesTest, TextsAreCutAtWholeCodePoints) {
    struct Case {
        const char* text;
        size_t max;
        const char* cut;
    } cases[] = {
        {"NewUser", 24, "NewUser"},
        {"abcdef", 3, "abc"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},  // two of three accented letters
        {"a\xF0\x9F\x98\x80"
         "b",
         2, "a\xF0\x9F\x98\x80"},  // a four-byte character stays whole
        {"\xE6\x97\xA5\xE6\x9C\xAC", 1, "\xE6\x97\xA5"},
        {"", 5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileDataUtils::CapUtf8(c.text, c.max), c.cut) << c.text;
        EXPECT_LE(ProfileDataUtils::CountUtf8CodePoints(ProfileDataUtils::CapUtf8(c.text, c.max)), c.max);
    }
}

}  // namespace
}  // namespace rh
