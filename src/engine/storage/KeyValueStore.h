#pragma once
// The key-value stores that hold the game's saved state, on SQLite.
//
// One database file holds several named stores (the game uses "settings" and "progress"), each in its own
// table. A store keeps every value in memory: reads never touch the file, writes only mark the key as changed.
// KeyValueDatabase::SaveAll() writes every changed key of every store in one transaction, so a process killed
// at any moment leaves either the previous save or the new one on disk, never a mix of the two.
//
// The file is opened in WAL mode with synchronous=NORMAL: a commit is atomic and survives the process being
// killed; only a power cut may drop the most recent commits (the file stays consistent). If WAL cannot be
// enabled the database uses its rollback journal with synchronous=FULL instead.
//
// Opening never fails from the caller's side:
// - the parent folder of the file is created when missing;
// - a file that is not a database or is damaged (failing its quick check or holding store tables of another
//   shape) is renamed to "<file>.corrupt-<yyyyMMdd-HHmmss>" (with its -wal and -shm companions), an error
//   naming both paths is logged and a fresh database starts in its place;
// - if no database can be opened at the path at all (unwritable folder, I/O error, file locked), an error is
//   logged and the database runs in memory: the game plays on, SaveAll() reports false and nothing persists.
//   Such a file is left untouched.
//
// Destroying a database without SaveAll() discards the unsaved changes. Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rh {

namespace detail {
struct SqliteStatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementDeleter>;
}  // namespace detail

enum class KeyValueType { Int = 1, Float = 2, String = 3 };

class KeyValueDatabase;

// One named store. Obtained from KeyValueDatabase::Store() and owned by the database.
// Every value keeps the type it was set with; reading it as another type gives the default, silently.
class KeyValueStore {
public:
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

    const std::string& Name() const { return name_; }

    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const;
    void SetInt(std::string_view key, int64_t value);
    double GetFloat(std::string_view key, double defaultValue = 0.0) const;
    void SetFloat(std::string_view key, double value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // The type of the value under the key, none when absent.
    std::optional<KeyValueType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key, in byte order (for tools).
    std::vector<std::string> Keys() const;

    // True when something was changed since the last successful save.
    bool HasUnsavedChanges() const { return cleared_ || !dirty_.empty(); }
    // Saves the whole database (every store), exactly as KeyValueDatabase::SaveAll().
    bool Save();

private:
    friend class KeyValueDatabase;
    using Value = std::variant<int64_t, double, std::string>;

    KeyValueStore(KeyValueDatabase& database, std::string name, bool persistent);
    void Set(std::string_view key, Value value);

    KeyValueDatabase& database_;
    std::string name_;
    // False for a store whose name was refused: it lives in memory only and SaveAll() skips it.
    bool persistent_;
    std::map<std::string, Value, std::less<>> values_;
    // Keys set or deleted since the last save, and whether every key on disk must go first.
    std::set<std::string, std::less<>> dirty_;
    bool cleared_ = false;
    // Ready once the store's table exists; prepared once and reused.
    bool ready_ = false;
    // The table could not be created or read in full when the store was opened.
    bool unread_ = false;
    detail::SqliteStatement upsert_;
    detail::SqliteStatement delete_;
    detail::SqliteStatement clear_;
};

class KeyValueDatabase {
public:
    // A database that lives in memory only (tests, tools). SaveAll() works and reports true.
    KeyValueDatabase();
    // The database in this file, created when missing. See the top of this file for what happens when the
    // file cannot be used. An empty path is refused the same way (logged, in memory).
    explicit KeyValueDatabase(const std::filesystem::path& file);
    ~KeyValueDatabase();
    KeyValueDatabase(const KeyValueDatabase&) = delete;
    KeyValueDatabase& operator=(const KeyValueDatabase&) = delete;

    // The store of this name, opened (and loaded) on first use; the same object on later calls.
    // Names become table names, so only lower-case letters, digits and underscores are accepted (1 to 64 of
    // them). Any other name is a programming error: it is logged and gives a store that is never saved.
    KeyValueStore& Store(std::string_view name);

    // Writes every changed key of every store in one transaction. On failure the transaction is rolled back,
    // the error is logged, the changes stay pending for the next save, and the result is false. False as well
    // when the database fell back to memory after failing to open its file (the values are not on disk), and
    // when a store could not be read when it was opened: the game then runs on defaults, and saving them
    // beside the unread keys would mix two saves, so nothing is written until the next start.
    bool SaveAll();
    bool HasUnsavedChanges() const;

    // The file in use; empty when in memory.
    const std::filesystem::path& FilePath() const { return file_; }
    // True when saves reach a file.
    bool IsPersistent() const { return !file_.empty(); }
    // True when a file was asked for but the database had to run in memory instead.
    bool FellBackToMemory() const { return fellBack_; }
    // Where a damaged file was moved at open, empty when none was.
    const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

    static bool IsValidStoreName(std::string_view name);

private:
    friend class KeyValueStore;
    enum class OpenResult { Ok, Corrupt, Failed };

    OpenResult OpenFile(const std::filesystem::path& file, std::string& reason);
    bool OpenMemory();
    bool MoveAside(const std::filesystem::path& file);
    void Close();
    bool Configure(bool inMemory, std::string& reason, bool& corrupt);
    bool PrepareStore(KeyValueStore& store);
    bool LoadStore(KeyValueStore& store);
    bool WriteStore(KeyValueStore& store);
    bool Execute(const char* sql);
    std::string ErrorText() const;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path requested_;
    std::filesystem::path movedAside_;
    bool fellBack_ = false;
    detail::SqliteStatement begin_;
    detail::SqliteStatement commit_;
    detail::SqliteStatement rollback_;
    std::map<std::string, std::unique_ptr<KeyValueStore>, std::less<>> stores_;
};

}  // namespace rh
