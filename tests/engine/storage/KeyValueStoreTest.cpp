/*
 * Exercises the key-value database against real files in throwaway folders, and in memory where no
 * file is given. The usual path is to fill stores in one KeyValueDatabase, save, let it go out of
 * scope, then open the same path again and compare, so what is read back came from disk and not
 * from memory. A plain SQLite connection plays the other program that holds locks, adds triggers
 * or looks at tables. Damaged files, an unusable folder and a child process killed in the middle
 * of saving cover the failure paths, with captured log entries showing what was reported.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace rh {
namespace {

namespace fs = std::filesystem;

// Owns one uniquely named directory and deletes it with its contents on destruction. Databases and
// connections on files inside it should be closed first, which holds for locals of a test body
// because the fixture outlives them.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen letters over the XXXXXX in place, so the pattern has to be a
        // mutable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "ravelhorn-kv-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        // mkdtemp returns null on failure; the path then stays empty and the destructor has
        // nothing to remove.
        path_ = made ? fs::path(made) : fs::path();
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A file that is missing or cannot be opened reads as an empty string, with no error. The check on
// the new "-wal" file in the damaged file test relies on this.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content, so a longer old file leaves no tail behind. The parent folder must
// already exist.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second, plain connection to the file, as another program would see it.
class RawConnection {
public:
    // Opening creates a missing database file but not its folder; MakeForeignStoreTable uses this
    // to build a file from nothing.
    explicit RawConnection(const fs::path& file) { sqlite3_open(file.string().c_str(), &db_); }
    ~RawConnection() { sqlite3_close(db_); }
    bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Returns the first column of every row as text, with SQL NULL turned into "". A statement
    // that does not compile gives an empty list, so comparing with a non-empty list also catches a
    // missing table.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        // A statement left open would make sqlite3_close refuse to close the connection.
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class KeyValueStoreFileTest : public testing::Test {
protected:
    // The folder under the temporary one does not exist yet: opening creates it.
    fs::path File() const { return folder_.Path() / "saves" / "game.db"; }
    // GoogleTest builds a new fixture object for each test, so tests never see each other's files.
    TempFolder folder_;
};

TEST_F(KeyValueStoreFileTest, TypedValuesSurviveCloseAndReopen) {
    // The length is given because the constructor from a plain literal would stop at the zero byte
    // and keep only "a".
    const std::string nul("a\0b", 3);
    const std::string longText(100000, 'x');
    const std::vector<std::pair<std::string, int64_t>> ints = {{"zero", 0},
                                                               {"minus", -1},
                                                               {"min", std::numeric_limits<int64_t>::min()},
                                                               {"max", std::numeric_limits<int64_t>::max()}};
    // Values that a detour through decimal text or a careless comparison would lose: a sign on
    // zero, the smallest subnormal, the infinities and NaN.
    const std::vector<std::pair<std::string, double>> floats = {{"tenth", 0.1},
                                                                {"negative_zero", -0.0},
                                                                {"huge", 1e308},
                                                                {"tiny", std::numeric_limits<double>::denorm_min()},
                                                                {"inf", std::numeric_limits<double>::infinity()},
                                                                {"minus_inf", -std::numeric_limits<double>::infinity()},
                                                                {"nan", std::numeric_limits<double>::quiet_NaN()}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""}, {"name", "NewUser"}, {"unicode", "Ψ ünïcødé 💥"},
        {"nul", nul},  {"long", longText},  {"number_like", "123"}};

    {
        // The inner scope destroys this database before the second one opens the file, so the
        // checks below read stored data.
        KeyValueDatabase db(File());
        ASSERT_TRUE(db.IsPersistent());
        KeyValueStore& settings = db.Store("settings");
        KeyValueStore& progress = db.Store("progress");
        for (const auto& [k, v] : ints)
            settings.SetInt("i_" + k, v);
        for (const auto& [k, v] : floats)
            settings.SetFloat("f_" + k, v);
        for (const auto& [k, v] : texts)
            progress.SetString("s_" + k, v);
        // The same key in the other store is a different value.
        settings.SetInt("shared", 1);
        progress.SetString("shared", "two");
        // Saving one store saves the whole database.
        EXPECT_TRUE(settings.Save());
        EXPECT_FALSE(db.HasUnsavedChanges());
        EXPECT_FALSE(progress.HasUnsavedChanges());
    }

    KeyValueDatabase db(File());
    KeyValueStore& settings = db.Store("settings");
    KeyValueStore& progress = db.Store("progress");
    // The default 42 is not among the stored numbers, so a lost key cannot pass as a correct one.
    for (const auto& [k, v] : ints)
        EXPECT_EQ(settings.GetInt("i_" + k, 42), v) << k;
    for (const auto& [k, v] : floats) {
        double got = settings.GetFloat("f_" + k, 42.0);
        EXPECT_EQ(settings.TypeOf("f_" + k), KeyValueType::Float) << k;
        // NaN is unequal to itself, so EXPECT_EQ would fail even on a perfect round trip.
        if (std::isnan(v)) {
            EXPECT_TRUE(std::isnan(got)) << k;
        } else {
            EXPECT_EQ(got, v) << k;
            // -0.0 == 0.0 is true, so only the sign bit shows whether the minus survived.
            EXPECT_EQ(std::signbit(got), std::signbit(v)) << k;
        }
    }
    for (const auto& [k, v] : texts)
        EXPECT_EQ(progress.GetString("s_" + k, "default"), v) << k;
    // "123" has to come back as text: the stored type decides, not what the characters look like.
    EXPECT_EQ(progress.TypeOf("s_number_like"), KeyValueType::String);
    EXPECT_EQ(settings.GetInt("shared"), 1);
    EXPECT_EQ(progress.GetString("shared"), "two");
    EXPECT_FALSE(db.HasUnsavedChanges());
}

// Changes an existing key, deletes one, adds one and fills a store first used after the save, then
// drops the database. Each change must be absent after reopening, which shows that the destructor
// does not save.
TEST_F(KeyValueStoreFileTest, OnlySavedChangesReachTheFile) {
    {
        KeyValueDatabase db(File());
        KeyValueStore& progress = db.Store("progress");
        progress.SetString("gold", "100");
        progress.SetInt("game_stage", 3);
        ASSERT_TRUE(db.SaveAll());

        progress.SetString("gold", "999");
        progress.DeleteKey("game_stage");
        progress.SetInt("new_key", 7);
        db.Store("settings").SetInt("sound", 0);
        EXPECT_TRUE(db.HasUnsavedChanges());
        // Destroyed without a save.
    }
    KeyValueDatabase db(File());
    KeyValueStore& progress = db.Store("progress");
    EXPECT_EQ(progress.GetString("gold"), "100");
    EXPECT_EQ(progress.GetInt("game_stage"), 3);
    EXPECT_FALSE(progress.HasKey("new_key"));
    EXPECT_FALSE(db.Store("settings").HasKey("sound"));
}

TEST_F(KeyValueStoreFileTest, DeletesPersist) {
    {
        KeyValueDatabase db(File());
        KeyValueStore& settings = db.Store("settings");
        KeyValueStore& progress = db.Store("progress");
        for (const char* k : {"a", "b", "c"}) {
            settings.SetInt(k, 1);
            progress.SetInt(k, 1);
        }
        ASSERT_TRUE(db.SaveAll());
    }
    {
        KeyValueDatabase db(File());
        KeyValueStore& settings = db.Store("settings");
        KeyValueStore& progress = db.Store("progress");
        settings.DeleteKey("b");
        // Deleting a key that does not exist must neither fail the save nor disturb the
        // neighbouring keys.
        settings.DeleteKey("never_there");
        // The order matters: a clear followed by a set in the same save must remove the old a, b
        // and c but keep the key set afterwards.
        progress.DeleteAll();
        progress.SetInt("after_clear", 2);
        // Keys() already reflects the clear and the new key before anything is saved.
        EXPECT_EQ(progress.Keys(), std::vector<std::string>{"after_clear"});
        ASSERT_TRUE(db.SaveAll());
    }
    KeyValueDatabase db(File());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(db.Store("settings").Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(db.Store("progress").Keys(), std::vector<std::string>{"after_clear"});
    EXPECT_EQ(db.Store("progress").GetInt("after_clear"), 2);
}

TEST(KeyValueStoreTest, ReadingWithAnotherTypeGivesTheDefaultSilently) {
    KeyValueDatabase db;
    KeyValueStore& store = db.Store("settings");
    store.SetInt("count", 5);
    store.SetFloat("volume", 0.75);
    store.SetString("name", "7");

    // Capturing starts after the setup and covers all seven reads, so a single warning about a
    // mismatched type or an absent key would fail the test.
    LogCapture log;
    EXPECT_EQ(store.GetFloat("count", -1.0), -1.0);
    EXPECT_EQ(store.GetString("count", "none"), "none");
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetString("volume", "none"), "none");
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetFloat("name", -1.0), -1.0);
    EXPECT_EQ(store.GetInt("absent", -1), -1);
    EXPECT_TRUE(log.Entries().empty());

    // Setting a key with another type replaces its type.
    store.SetString("count", "five");
    EXPECT_EQ(store.TypeOf("count"), KeyValueType::String);
    EXPECT_EQ(store.GetInt("count", -1), -1);
    EXPECT_EQ(store.GetString("count"), "five");
    EXPECT_EQ(store.TypeOf("absent"), std::nullopt);
}

// Uses each text once as a key and once as a value, so quoting mistakes on either side would break
// a statement or change the data. Both stores named in the texts exist, so an injected DROP or
// DELETE would have something to destroy.
TEST_F(KeyValueStoreFileTest, KeysAndValuesWithSqlTextAreStoredVerbatim) {
    const std::vector<std::string> hostile = {
        "'",
        "\"",
        "'); DROP TABLE store_settings; --",
        "\"; DELETE FROM store_progress; --",
        "x' OR '1'='1",
        "%_*?",
        "Robert'); DROP TABLE Students;--",
    };
    {
        KeyValueDatabase db(File());
        KeyValueStore& settings = db.Store("settings");
        KeyValueStore& progress = db.Store("progress");
        progress.SetInt("keep_me", 1);
        for (const std::string& text : hostile) {
            settings.SetString(text, text);
            // The loop variable is a reference into the vector, so subtracting the start address
            // gives the element's index: value_0 for the first text up to value_6 for the last.
            progress.SetString("value_" + std::to_string(&text - hostile.data()), text);
        }
        ASSERT_TRUE(db.SaveAll());
        // Deleting the single quote key in a save of its own sends such text through the delete
        // path too.
        settings.DeleteKey(hostile[0]);
        ASSERT_TRUE(db.SaveAll());
    }
    KeyValueDatabase db(File());
    KeyValueStore& settings = db.Store("settings");
    KeyValueStore& progress = db.Store("progress");
    std::vector<std::string> expectedKeys(hostile.begin() + 1, hostile.end());
    // Keys() is compared in ascending order, not in the order the keys were set.
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(settings.Keys(), expectedKeys);
    for (size_t i = 1; i < hostile.size(); ++i)
        EXPECT_EQ(settings.GetString(hostile[i]), hostile[i]);
    for (size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(progress.GetString("value_" + std::to_string(i)), hostile[i]);
    }
    // This row would be gone if the DELETE text had been run as a statement.
    EXPECT_EQ(progress.GetInt("keep_me"), 1);
}

TEST_F(KeyValueStoreFileTest, InvalidStoreNamesAreRefusedAndNeverSaved) {
    // The letter itself is allowed in names, so only the length of 65 can cause the refusal.
    const std::string tooLong(65, 'a');
    const std::vector<std::string> invalid = {
        "", "Settings", "a-b", "two words", "x\"; DROP TABLE store_progress; --", tooLong};
    {
        KeyValueDatabase db(File());
        db.Store("progress").SetInt("kept", 1);
        for (const std::string& name : invalid) {
            // A new capture for each name means an error logged for an earlier name cannot satisfy
            // the check.
            LogCapture log;
            KeyValueStore& store = db.Store(name);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "is not valid")) << name;
            // The refused store still works in memory and is the same object on the next call.
            store.SetInt("k", 1);
            EXPECT_EQ(store.GetInt("k"), 1);
            EXPECT_EQ(&db.Store(name), &store);
        }
        // Refused stores hold a key that will never reach the file, yet they neither fail the save
        // nor count as unsaved changes.
        EXPECT_TRUE(db.SaveAll());
        EXPECT_FALSE(db.HasUnsavedChanges());
    }
    for (const char* name : {"settings", "a_1", "0"})
        EXPECT_TRUE(KeyValueDatabase::IsValidStoreName(name)) << name;

    RawConnection raw(File());
    // Reads the schema through SQLite itself: exactly one table, so no refused name led to a table
    // under any spelling.
    EXPECT_EQ(raw.Column("SELECT name FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{"store_progress"});
    KeyValueDatabase db(File());
    EXPECT_EQ(db.Store("progress").GetInt("kept"), 1);
}

// Makes a save fail in two ways, halfway through by a trigger and at the start by a lock. After
// each failure the file must hold the old generation or be untouched, and the pending changes must
// stay in memory for the next save.
TEST_F(KeyValueStoreFileTest, FailedSaveIsRolledBackAndRetried) {
    {
        KeyValueDatabase db(File());
        KeyValueStore& settings = db.Store("settings");
        KeyValueStore& progress = db.Store("progress");
        settings.SetInt("generation", 1);
        progress.SetInt("generation", 1);
        ASSERT_TRUE(db.SaveAll());

        // The second store's write fails after the first store's rows were written.
        RawConnection raw(File());
        // The trigger needs the store_progress table, which the first save made sure of. It fires
        // only for the key 'boom', so other rows are still accepted and the failure comes from
        // that one insert.
        ASSERT_TRUE(
            raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON store_progress WHEN NEW.key = 'boom' "
                     "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        settings.SetInt("generation", 2);
        progress.SetInt("generation", 2);
        progress.SetInt("boom", 1);
        {
            LogCapture log;
            EXPECT_FALSE(db.SaveAll());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "save failed"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "disk says no"));
        }
        // A rolled back save must not clear the markers of what still has to be written.
        EXPECT_TRUE(db.HasUnsavedChanges());
        // The separate connection sees only committed data. Had the settings rows been committed
        // on their own, this would read 2 while progress stayed at 1.
        EXPECT_EQ(raw.Column("SELECT value FROM store_settings WHERE key = 'generation'"),
                  std::vector<std::string>{"1"});

        // Another program holding the write lock makes the save fail before anything is written.
        ASSERT_TRUE(raw.Exec("DROP TRIGGER refuse"));
        ASSERT_TRUE(raw.Exec("BEGIN IMMEDIATE"));
        {
            LogCapture log;
            EXPECT_FALSE(db.SaveAll());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "save failed"));
        }
        // Releases the write lock; without this the retry below would fail like the save before
        // it.
        ASSERT_TRUE(raw.Exec("COMMIT"));

        // The changes were kept, so the next save writes them.
        EXPECT_TRUE(db.SaveAll());
        EXPECT_FALSE(db.HasUnsavedChanges());
    }
    KeyValueDatabase db(File());
    EXPECT_EQ(db.Store("settings").GetInt("generation"), 2);
    EXPECT_EQ(db.Store("progress").GetInt("generation"), 2);
    EXPECT_EQ(db.Store("progress").GetInt("boom"), 1);
}

// A store whose table could not be set up holds only defaults, so saving is refused for the whole
// database, not just for that store. The values from the first block must still be there at the
// end.
TEST_F(KeyValueStoreFileTest, StoreThatCouldNotBeReadIsNeverOverwritten) {
    {
        KeyValueDatabase db(File());
        db.Store("settings").SetInt("sound", 0);
        ASSERT_TRUE(db.SaveAll());
    }
    {
        // Another program holds the write lock while the game opens, so the new store's table cannot be made.
        RawConnection raw(File());
        // Must come before the database is opened. BEGIN IMMEDIATE keeps other writers out but
        // lets readers in, so settings, whose table exists, still loads while progress cannot be
        // created.
        ASSERT_TRUE(raw.Exec("BEGIN IMMEDIATE"));
        LogCapture log;
        KeyValueDatabase db(File());
        KeyValueStore& settings = db.Store("settings");
        KeyValueStore& progress = db.Store("progress");
        EXPECT_EQ(settings.GetInt("sound", 1), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Key-value store \"progress\" could not be read"));
        // The lock is gone before SaveAll is called, so the refusal below comes from the
        // remembered read failure and not from a busy file.
        ASSERT_TRUE(raw.Exec("COMMIT"));

        // The game runs on defaults; saving them would put a fresh progress beside the old settings.
        settings.SetInt("sound", 1);
        progress.SetString("gold", "0");
        EXPECT_FALSE(db.SaveAll());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "not saved, store \"progress\" could not be read"));
    }
    KeyValueDatabase db(File());
    // The default 1 equals the value that was refused, so a result of 0 proves that the old row is
    // still there.
    EXPECT_EQ(db.Store("settings").GetInt("sound", 1), 0);
    EXPECT_FALSE(db.Store("progress").HasKey("gold"));
}

// Damaged files of several kinds, each written by `make` at the path.
struct DamagedFile {
    const char* name;
    // Must leave a file at the given path; the caller has already created the folder.
    void (*make)(const fs::path& file);
};

// The fixed seed gives the same 8192 bytes on every run, so a failure can be repeated.
void MakeRandomBytes(const fs::path& file) {
    std::mt19937 rng(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    WriteBytes(file, bytes);
    // A stale journal beside it must move with it.
    WriteBytes(fs::path(file.string() + "-wal"), "stale journal");
}

// At 30 bytes the file is shorter than SQLite's 100 byte header.
void MakeShortText(const fs::path& file) {
    WriteBytes(file, "hello, this is not a database\n");
}

// Passes a check of the first 16 bytes alone, 15 characters and a zero byte, while everything
// after them is nonsense.
void MakeHeaderThenGarbage(const fs::path& file) {
    std::string bytes = "SQLite format 3";
    bytes.push_back('\0');
    bytes += std::string(4096, '\x5a');
    WriteBytes(file, bytes);
}

// Builds a real database of 400 rows with 200 byte values, about 80,000 bytes, so the table spans
// many pages. It is closed before its bytes are read and changed.
void MakeDamagedPages(const fs::path& file) {
    {
        KeyValueDatabase db(file);
        KeyValueStore& store = db.Store("progress");
        for (int i = 0; i < 400; ++i)
            store.SetString("key_" + std::to_string(i), std::string(200, 'v'));
        db.SaveAll();
    }
    std::string bytes = ReadBytes(file);
    // Overwrite the second page on (the table's b-tree pages), keeping the header intact.
    for (size_t i = 4096; i < bytes.size(); i += 3)
        bytes[i] = static_cast<char>(0xff);
    WriteBytes(file, bytes);
}

// The file is a sound SQLite database, so no file-level check objects. Only the table's columns,
// name and amount where a store has key and value, show that it cannot be used.
void MakeForeignStoreTable(const fs::path& file) {
    RawConnection raw(file);
    raw.Exec("CREATE TABLE store_progress (name TEXT, amount INTEGER)");
    raw.Exec("INSERT INTO store_progress VALUES ('gold', 5)");
}

// Runs each kind of damage through the same steps: make the file, open it, check the copy kept
// aside and the log, save into the new database and open that again without warnings.
TEST_F(KeyValueStoreFileTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const DamagedFile cases[] = {
        {"random bytes", MakeRandomBytes},
        {"short text", MakeShortText},
        {"header then garbage", MakeHeaderThenGarbage},
        {"damaged pages", MakeDamagedPages},
        {"store table of another layout", MakeForeignStoreTable},
    };
    // Stopping the clock makes the name of the moved file predictable: 2026-03-04 05:06:07 becomes
    // 20260304-050607.
    auto clock = std::make_shared<ManualClock>(DateTime::FromCivil(2026, 3, 4, 5, 6, 7));
    Clock::SetDevice(clock);
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears the file moved aside by the previous case. The clock stands still, so its
        // name would otherwise be taken and the expected name would not match.
        fs::remove_all(File().parent_path());
        fs::create_directories(File().parent_path());
        c.make(File());
        // Has to be read before the database opens, since opening moves the file away.
        const std::string original = ReadBytes(File());
        const bool hadWal = fs::exists(File().string() + "-wal");

        {
            LogCapture log;
            KeyValueDatabase db(File());
            const fs::path aside = File().string() + ".corrupt-20260304-050607";
            EXPECT_EQ(db.MovedAsidePath(), aside);
            EXPECT_FALSE(db.FellBackToMemory());
            EXPECT_TRUE(db.IsPersistent());
            EXPECT_TRUE(log.Contains(LogLevel::Error, File().string() + " is damaged"));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to " + aside.string()));
            // Kept exactly as it was found (compared whole, not printed).
            EXPECT_TRUE(ReadBytes(aside) == original);
            if (hadWal) {
                EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "stale journal");
                // The new database may have a journal of its own or none at all; a missing file
                // reads as "" and passes too.
                EXPECT_NE(ReadBytes(File().string() + "-wal"), "stale journal");
            }

            EXPECT_TRUE(db.Store("progress").Keys().empty());
            db.Store("progress").SetInt("fresh", 1);
            EXPECT_TRUE(db.SaveAll());
        }
        LogCapture log;
        KeyValueDatabase db(File());
        // The replacement must open as an ordinary file, not be found damaged again.
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
        EXPECT_EQ(db.Store("progress").GetInt("fresh"), 1);
    }

    // A second damaged file in the same second does not overwrite the first one kept aside.
    MakeShortText(File());
    {
        KeyValueDatabase db(File());
        // The last case's file is still in the folder under the plain name and the clock has not
        // moved, so the new one gets the suffix -2.
        EXPECT_EQ(db.MovedAsidePath(), fs::path(File().string() + ".corrupt-20260304-050607-2"));
    }
    // The clock device is shared by the whole process, so later tests need the real one back.
    Clock::SetDevice(std::make_shared<SystemClock>());
}

TEST_F(KeyValueStoreFileTest, UnusableLocationFallsBackToMemory) {
    // The folder the file should live in is a plain file, so nothing can be created there.
    const fs::path blocker = folder_.Path() / "blocker";
    WriteBytes(blocker, "x");
    const fs::path file = blocker / "game.db";

    LogCapture log;
    KeyValueDatabase db(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string() + " cannot be opened"));
    // MovedAsidePath concerns damaged files; here nothing could be opened, and the fallback flag
    // and IsPersistent tell the caller that values live only in memory.
    EXPECT_TRUE(db.FellBackToMemory());
    EXPECT_FALSE(db.IsPersistent());

    KeyValueStore& store = db.Store("settings");
    store.SetInt("sound", 1);
    EXPECT_EQ(store.GetInt("sound"), 1);
    // The game plays on, but a save that reaches no file is not reported as a success.
    EXPECT_FALSE(db.SaveAll());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "did not reach the file"));
    // The plain file standing where a folder was expected must not be replaced or changed.
    EXPECT_EQ(ReadBytes(blocker), "x");
}

// The child of the crash test: writes both stores with one generation number in every key and saves in a
// tight loop until it is killed.
constexpr int CRASH_KEYS = 40;

// Puts the generation in front of 150 letters, so generation 12 gives "12:ppp…" with 153
// characters. The number exposes text left from another save, and the padding makes each save
// write more.
std::string CrashText(int64_t generation) {
    return std::to_string(generation) + ":" + std::string(150, 'p');
}

// Saves in a loop; after each save it writes one byte to `progressFd` so the parent can wait for progress.
[[noreturn]] void SaveForever(const fs::path& file, int progressFd) {
    Log::SetConsoleLevel(LogLevel::Off);
    KeyValueDatabase db(file);
    // _exit ends the child without running the exit handlers it inherited through fork. Any exit
    // code here counts as a failure for the parent, which expects death by SIGKILL.
    if (db.FellBackToMemory() || !db.MovedAsidePath().empty()) _exit(3);
    KeyValueStore& settings = db.Store("settings");
    KeyValueStore& progress = db.Store("progress");
    // Continues from the last committed save, so if 7 was the last one before a kill, the next
    // child starts by writing 8.
    int64_t generation = settings.GetInt("generation", 0);
    for (;;) {
        ++generation;
        settings.SetInt("generation", generation);
        for (int i = 0; i < CRASH_KEYS; ++i) {
            settings.SetInt("int_" + std::to_string(i), generation);
            settings.SetFloat("float_" + std::to_string(i), static_cast<double>(generation) + 0.5);
            progress.SetString("text_" + std::to_string(i), CrashText(generation));
        }
        // The tick is sent only after a successful save, so each byte the parent reads stands for
        // one committed generation.
        if (!db.SaveAll()) _exit(2);
        const char tick = 1;
        if (write(progressFd, &tick, 1) != 1) _exit(4);
    }
}

// In each of 30 rounds a child saves to the same file until it is killed, then the parent opens
// the file and checks that every key in both stores carries one generation number. A mixture would
// mean that part of a save became visible.
TEST_F(KeyValueStoreFileTest, KilledWhileSavingLeavesOneWholeSave) {
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    // At least one tick is awaited in each round, so every kill comes after a save has been
    // committed.
    std::uniform_int_distribution<int> savesFirst(1, 4);
    int64_t lastGeneration = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SaveForever never returns, so the child cannot run on into the parent's half of the
            // loop.
            close(fds[0]);
            SaveForever(File(), fds[1]);
        }
        // With the parent's copy of the write end closed, read returns 0 once the child is gone;
        // otherwise a child that stopped early would leave the parent waiting forever.
        close(fds[1]);
        // Let it save a few times (however slow the machine), then kill it at a random moment of a later save.
        for (int n = savesFirst(rng); n > 0; --n) {
            char tick;
            if (read(fds[0], &tick, 1) != 1) break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        // The kill comes before the read end is closed, because a write to a pipe without a reader
        // would end the child by SIGPIPE and fail the signal check.
        kill(child, SIGKILL);
        close(fds[0]);
        int status = 0;
        // Waiting until the child is really gone also means that its file locks are released
        // before the parent opens the database.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";

        LogCapture log;
        KeyValueDatabase db(File());
        ASSERT_TRUE(db.IsPersistent());
        ASSERT_TRUE(db.MovedAsidePath().empty());
        // Recovering from an interrupted save is normal work and must not be reported as a
        // problem.
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
        KeyValueStore& settings = db.Store("settings");
        KeyValueStore& progress = db.Store("progress");
        const int64_t generation = settings.GetInt("generation", 0);
        // What was committed before stays committed.
        EXPECT_GE(generation, lastGeneration);
        lastGeneration = generation;
        // Generation 0 means no committed save was found, so neither store may hold a leftover
        // key.
        if (generation == 0) {
            EXPECT_TRUE(settings.Keys().empty());
            EXPECT_TRUE(progress.Keys().empty());
            continue;
        }
        // One generation key plus an int and a float for each of the 40 indexes makes 81 keys;
        // progress has one text per index, so 40.
        ASSERT_EQ(settings.Keys().size(), 1u + 2 * CRASH_KEYS);
        ASSERT_EQ(progress.Keys().size(), static_cast<size_t>(CRASH_KEYS));
        for (int i = 0; i < CRASH_KEYS; ++i) {
            // The default -1 is never a generation, so a missing key fails just as an outdated one
            // does.
            ASSERT_EQ(settings.GetInt("int_" + std::to_string(i), -1), generation) << i;
            ASSERT_EQ(settings.GetFloat("float_" + std::to_string(i), -1.0), static_cast<double>(generation) + 0.5)
                << i;
            ASSERT_EQ(progress.GetString("text_" + std::to_string(i)), CrashText(generation)) << i;
        }
    }
    // The child got far enough to save many times over the rounds.
    EXPECT_GT(lastGeneration, 30);
}

}  // namespace
}  // namespace rh
