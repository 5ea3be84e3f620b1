/*
 * Keeps named sets of typed values in memory and copies their changes to an SQLite database.
 * Setters change a map and note the key; a later save replays the noted keys as upserts or
 * deletes, all stores inside one transaction, and forgets them only after the commit. Opening runs
 * in a fixed order: open, check, configure, and on damage rename the file and try once more, with
 * an in-memory database as the last resort. A store's table is created and read on the first
 * request for that store. A null connection means that nothing can be saved.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <bit>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace rh {

namespace detail {
// Runs whenever a statement handle is reset or destroyed, so early returns need no cleanup of
// their own.
void SqliteStatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}
}  // namespace detail

namespace {

// How long SQLite keeps retrying a lock held by another connection before it reports busy. The
// wait blocks the calling thread, at open as well as during a save.
constexpr int BUSY_TIMEOUT_MS = 250;
constexpr int SCHEMA_VERSION = 1;
constexpr size_t MAX_STORE_NAME_LENGTH = 64;
// The store "settings" lives in the table "store_settings". Configure finds the store tables by
// this prefix, so a changed prefix would leave the tables of existing files unread.
constexpr std::string_view TABLE_PREFIX = "store_";

// SQLite's extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is
// 267, and 267 & 0xff is 11, which is SQLITE_CORRUPT. Locks and I/O errors are not damage and give
// false.
bool IsCorruptCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Only ever called with a validated store name, so the identifier needs no escaping beyond the quotes.
std::string QuotedTable(std::string_view storeName) {
    return fmt::format("\"{}{}\"", TABLE_PREFIX, storeName);
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    // Appends to the file name itself, so "save.db" and "-wal" give "save.db-wal"; the / operator
    // would start a new path component.
    result += std::string(suffix);
    return result;
}

bool PathExists(const std::filesystem::path& path) {
    std::error_code ec;
    // The link itself is looked at and not its target, so a dangling link still counts as taken. A
    // path that cannot be examined counts as absent.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// A report of many lines, shortened for the log.
std::string OneLine(std::string text) {
    constexpr size_t MAX_LENGTH = 160;
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    // The result has at most 163 bytes: 160 of the text and the three dots.
    if (text.size() > MAX_LENGTH) text = text.substr(0, MAX_LENGTH) + "...";
    return text;
}

// Steps a statement once and resets it, returning the step's result code.
int StepOnce(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // Without the reset the statement would stay active, and its parameters could not be bound
    // again for the next use.
    sqlite3_reset(statement);
    return rc;
}

bool SameValue(const std::variant<int64_t, double, std::string>& a,
               const std::variant<int64_t, double, std::string>& b) {
    // A change of type is a change of value: the integer 1 and the float 1.0 differ. This test
    // also guarantees that the std::get below finds a double.
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a)) {
        // Bit for bit, so that -0.0 replaces 0.0 and a NaN is not rewritten on every save.
        return std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(std::get<double>(b));
    }
    return a == b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// KeyValueStore

KeyValueStore::KeyValueStore(KeyValueDatabase& database, std::string name, bool persistent)
    : database_(database), name_(std::move(name)), persistent_(persistent) {}

KeyValueStore::~KeyValueStore() = default;

// A missing key and a key of another type look the same to the caller: a value set as the float
// 3.0 gives the default here and is not converted. TypeOf tells the two cases apart.
int64_t KeyValueStore::GetInt(std::string_view key, int64_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int64_t* v = std::get_if<int64_t>(&it->second);
    return v ? *v : defaultValue;
}

double KeyValueStore::GetFloat(std::string_view key, double defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const double* v = std::get_if<double>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int64_t value) {
    Set(key, Value(value));
}
void KeyValueStore::SetFloat(std::string_view key, double value) {
    Set(key, Value(value));
}
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // The string alternative is named explicitly because a string_view does not convert to
    // std::string implicitly, so the form used by the other setters would not compile.
    Set(key, Value(std::in_place_type<std::string>, value));
}

// The common path of the three setters. It touches memory only; the database sees the value at the
// next save.
void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Profiles write every key on every save; an unchanged value costs nothing.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    // Only the key is noted, and WriteStore looks up its value at save time. Ten changes to one
    // key therefore cost one write, of the last value.
    dirty_.emplace(key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<KeyValueType> KeyValueStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // The index follows the order of the alternatives in Value, so reordering them means changing
    // these cases too. The numbers kept in the database are those of KeyValueType, which start at
    // 1.
    switch (it->second.index()) {
        case 0:
            return KeyValueType::Int;
        case 1:
            return KeyValueType::Float;
        default:
            return KeyValueType::String;
    }
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // A noted key without a value is what tells WriteStore to delete the row. If the key was never
    // saved, that delete matches no row and does no harm.
    dirty_.emplace(key);
}

// The keys noted so far are dropped because emptying the whole table covers them. Keys set
// afterwards are noted afresh and written after the table is emptied, so they survive the same
// save.
void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    cleared_ = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    return keys;
}

bool KeyValueStore::Save() {
    return database_.SaveAll();
}

// ---------------------------------------------------------------------------------------------------------
// KeyValueDatabase

KeyValueDatabase::KeyValueDatabase() {
    OpenMemory();
}

// Ends in one of two states: file_ set and the database on disk, or fellBack_ set and file_ empty.
// Damage gets one second attempt on a fresh file; other failures go straight to memory and leave
// the file where it is.
KeyValueDatabase::KeyValueDatabase(const std::filesystem::path& file) : requested_(file) {
    if (file.empty()) {
        Log::Error("Key-value database: no file given; running in memory, nothing will be saved");
        fellBack_ = true;
        OpenMemory();
        return;
    }

    std::error_code ec;
    std::filesystem::path parent = file.parent_path();
    std::string folderProblem;
    // A bare file name has an empty parent and needs no folder. A failure here does not stop the
    // opening: the attempt below decides, and the folder's error only completes its message.
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        std::filesystem::create_directories(parent, ec);
        if (ec) folderProblem = fmt::format("; cannot create folder {}: {}", PathText(parent), ec.message());
    }

    std::string reason;
    OpenResult result = OpenFile(file, reason);
    if (result == OpenResult::Corrupt) {
        // The file must not be held open while it is renamed. Close can be called again on a
        // connection that is already closed.
        Close();
        if (!MoveAside(file)) {
            Log::Errorf(
                "Key-value database {} is damaged ({}) and could not be moved aside; running in memory, "
                "nothing will be saved",
                PathText(file), reason);
            fellBack_ = true;
            OpenMemory();
            return;
        }
        Log::Errorf("Key-value database {} is damaged ({}); moved it to {} and started a fresh one", PathText(file),
                    reason, PathText(movedAside_));
        reason.clear();
        result = OpenFile(file, reason);
    }
    // Reached by a first attempt that failed without damage and by a second attempt that failed in
    // any way, even as corrupt, so the move is never repeated.
    if (result != OpenResult::Ok) {
        Close();
        Log::Errorf("Key-value database {} cannot be opened ({}{}); running in memory, nothing will be saved",
                    PathText(file), reason, folderProblem);
        fellBack_ = true;
        OpenMemory();
        return;
    }
    // Set only once the file is open and checked, since IsPersistent() is derived from this path
    // being non-empty.
    file_ = file;
    // SQLite may open a write-protected file for reading only instead of failing, so a successful
    // open does not yet mean that saves will work.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Log::Errorf("Key-value database {} is read-only; changes cannot be saved", PathText(file));
    }
}

KeyValueDatabase::~KeyValueDatabase() {
    // Close walks the stores to finalize their statements, so it has to run while they still
    // exist.
    Close();
    stores_.clear();
}

bool KeyValueDatabase::IsValidStoreName(std::string_view name) {
    if (name.empty() || name.size() > MAX_STORE_NAME_LENGTH) return false;
    for (char c : name) {
        // With these characters a name cannot contain a quote and break out of the identifier
        // built by QuotedTable. Capitals are refused; SQLite ignores case in table names, so
        // "Save" and "save" would share one table.
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

KeyValueDatabase::OpenResult KeyValueDatabase::OpenFile(const std::filesystem::path& file, std::string& reason) {
    int rc = sqlite3_open_v2(PathText(file).c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It holds the error text,
        // so it is read first and then closed; the null case has only the code to go by.
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    // Closing normally checkpoints the WAL into the file and deletes it: not while the file is still suspect,
    // so that a file refused below is kept exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite does not read the file's content on opening, so a file that is no database usually
    // shows itself only at the first query in Configure.
    bool corrupt = false;
    if (!Configure(false, reason, corrupt)) {
        Close();
        return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

bool KeyValueDatabase::OpenMemory() {
    int rc =
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr);
    std::string reason;
    bool corrupt = false;
    if (rc != SQLITE_OK) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    } else if (Configure(true, reason, corrupt)) {
        return true;
    }
    // Without any database the stores still hold their values; every save then fails and says so.
    Log::Errorf("Key-value database: cannot open an in-memory database ({})", reason);
    // Leaves db_ null, the state that Execute, PrepareStore and SaveAll test for.
    Close();
    return false;
}

// Renames a damaged file (and its journal companions) out of the way, keeping it for inspection. The
// companions must go with it: a stale WAL left beside a fresh file would be replayed into it.
bool KeyValueDatabase::MoveAside(const std::filesystem::path& file) {
    const std::string stamp = Clock::DeviceNow().Format("yyyyMMdd-HHmmss");
    std::filesystem::path aside = WithSuffix(file, ".corrupt-" + stamp);
    // The stamp counts in seconds, so a second move within the same second needs another name:
    // "save.db.corrupt-<stamp>", then the same with "-2", "-3" and so on. The "-wal" name is
    // tested too, so that an older journal is not replaced.
    for (int n = 2; PathExists(aside) || PathExists(WithSuffix(aside, "-wal")); ++n) {
        aside = WithSuffix(file, fmt::format(".corrupt-{}-{}", stamp, n));
    }

    std::error_code ec;
    // The main file goes first: if it cannot be moved, its companions have not been touched.
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Errorf("Key-value database: cannot move {} to {}: {}", PathText(file), PathText(aside), ec.message());
        return false;
    }
    for (std::string_view companion : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path from = WithSuffix(file, companion);
        if (!PathExists(from)) continue;
        std::filesystem::rename(from, WithSuffix(aside, companion), ec);
        if (ec) {
            Log::Errorf("Key-value database: cannot move {} aside: {}", PathText(from), ec.message());
            // A companion that stays behind makes the whole move fail. The main file is given its
            // old name again, and the constructor then uses memory instead of creating a fresh
            // file beside the old journal. A separate error code keeps the first error apart.
            std::error_code back;
            std::filesystem::rename(aside, file, back);
            return false;
        }
    }
    movedAside_ = aside;
    return true;
}

// Finalizes every statement before closing the connection they belong to. The stores and their
// values stay, so references from Store() remain valid, while ready_ goes back to false because
// the statements are gone.
void KeyValueDatabase::Close() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    for (auto& [name, store] : stores_) {
        store->upsert_.reset();
        store->delete_.reset();
        store->clear_.reset();
        store->ready_ = false;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// This is the message of the latest SQLite call on the connection, so it has to be taken before
// another call replaces it.
std::string KeyValueDatabase::ErrorText() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

bool KeyValueDatabase::Execute(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Checks that the file is a sound database, sets the journal and prepares the transaction statements.
// On failure, `corrupt` tells a damaged file apart from one that could not be read at all.
bool KeyValueDatabase::Configure(bool inMemory, std::string& reason, bool& corrupt) {
    corrupt = false;
    // Set before the first query so that the checks below also wait for a lock.
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);

    // Always returns false, so a failing step can report and leave in one statement. The code
    // decides between damage, which gets the file moved aside, and a plain failure, which leaves
    // it alone.
    auto fail = [&](int rc, std::string what) {
        reason = std::move(what);
        corrupt = IsCorruptCode(rc);
        return false;
    };
    auto prepare = [&](const std::string& sql, detail::SqliteStatement& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        // The handle is taken over before the caller looks at the code; after a failed prepare it
        // is simply null.
        out.reset(statement);
        return rc;
    };

    // The quick check reads every page's structure; a file that is not a database fails it as well.
    {
        // The braces finalize each check before the next step. An unfinished read would keep the
        // journal mode from being changed further down.
        detail::SqliteStatement check;
        int rc = prepare("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(rc, ErrorText());
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc, ErrorText());
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        std::string first = text ? reinterpret_cast<const char*>(text) : "";
        // A sound database gives the single row "ok". Otherwise each row describes a problem, and
        // the first is enough to refuse the file. The step itself succeeded then, so corrupt is
        // set by hand and not from a code.
        if (first != "ok") {
            corrupt = true;
            reason = "quick check: " + OneLine(first);
            return false;
        }
    }

    // Every store table already in the file must have the layout this code reads and writes.
    {
        detail::SqliteStatement tables;
        // The prefix is compared with substr because LIKE treats the underscore as a wildcard and
        // would also accept a name such as "storeXsettings".
        int rc = prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, ?1) = ?2", tables);
        if (rc != SQLITE_OK) return fail(rc, ErrorText());
        sqlite3_bind_int(tables.get(), 1, static_cast<int>(TABLE_PREFIX.size()));
        sqlite3_bind_text(tables.get(), 2, TABLE_PREFIX.data(), static_cast<int>(TABLE_PREFIX.size()), SQLITE_STATIC);
        std::vector<std::string> storeNames;
        while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(tables.get(), 0);
            std::string name = text ? reinterpret_cast<const char*>(text) : "";
            // The query returns names that begin with the prefix, so "store_settings" gives
            // "settings".
            std::string storeName = name.substr(TABLE_PREFIX.size());
            // A table this code would never open is none of its business.
            if (IsValidStoreName(storeName)) storeNames.push_back(storeName);
        }
        if (rc != SQLITE_DONE) return fail(rc, ErrorText());
        tables.reset();
        for (const std::string& storeName : storeNames) {
            detail::SqliteStatement probe;
            // Preparing is the whole test: SQLite resolves the three column names against the
            // table and fails if one is missing. The statement is never stepped, so no row is
            // read.
            rc = prepare(fmt::format("SELECT key, type, value FROM {} LIMIT 0", QuotedTable(storeName)), probe);
            if (rc != SQLITE_OK) {
                corrupt = true;
                reason = fmt::format("store \"{}\" has an unexpected layout: {}", storeName, ErrorText());
                return false;
            }
        }
    }

    // Nothing above writes to the file or its journal, so a file refused there is moved aside as it was found.
    if (!inMemory) {
        detail::SqliteStatement journal;
        int rc = prepare("PRAGMA journal_mode=WAL", journal);
        std::string mode;
        if (rc == SQLITE_OK && (rc = sqlite3_step(journal.get())) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(journal.get(), 0);
            mode = text ? reinterpret_cast<const char*>(text) : "";
        } else if (IsCorruptCode(rc)) {
            return fail(rc, ErrorText());
        }
        journal.reset();
        if (mode == "wal") {
            // In WAL mode a commit is atomic and survives a killed process without a sync per commit.
            Execute("PRAGMA synchronous=NORMAL");
        } else {
            Log::Warningf("Key-value database: WAL journal unavailable (mode \"{}\"); using the rollback journal",
                          mode);
            Execute("PRAGMA synchronous=FULL");
        }
    }

    // The schema version, for later changes to the table layout.
    {
        detail::SqliteStatement version;
        int rc = prepare("PRAGMA user_version", version);
        if (rc != SQLITE_OK || (rc = sqlite3_step(version.get())) != SQLITE_ROW) return fail(rc, ErrorText());
        int current = sqlite3_column_int(version.get(), 0);
        version.reset();
        // A new SQLite file has user_version 0 and gets stamped. A higher number than ours is only
        // warned about, since the tables have already passed the layout check.
        if (current == 0) {
            Execute(fmt::format("PRAGMA user_version={}", SCHEMA_VERSION).c_str());
        } else if (current > SCHEMA_VERSION) {
            Log::Warningf("Key-value database: schema version {} is newer than this game's {}", current,
                          SCHEMA_VERSION);
        }
    }

    // IMMEDIATE takes the write lock at once, so a competing writer makes the save fail at its
    // first step and not halfway through the keys.
    int rc = prepare("BEGIN IMMEDIATE", begin_);
    if (rc == SQLITE_OK) rc = prepare("COMMIT", commit_);
    if (rc == SQLITE_OK) rc = prepare("ROLLBACK", rollback_);
    if (rc != SQLITE_OK) return fail(rc, ErrorText());
    return true;
}

KeyValueStore& KeyValueDatabase::Store(std::string_view name) {
    auto it = stores_.find(name);
    if (it != stores_.end()) return *it->second;

    bool valid = IsValidStoreName(name);
    if (!valid) {
        Log::Errorf(
            "Key-value store name \"{}\" is not valid (lower-case letters, digits and underscores only); its values "
            "will not be saved",
            name);
    }
    // std::make_unique cannot reach the private constructor; this class can, as a friend.
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(*this, std::string(name), valid));
    KeyValueStore& ref = *store;
    // The store is registered before it is read, and stays registered if that fails. Later calls
    // return the same object and do not try again. The map holds pointers, so ref stays valid as
    // more stores are added.
    stores_.emplace(std::string(name), std::move(store));
    // The table has to exist before it can be read. A store new to the file gets an empty table
    // here and loads no rows.
    if (valid && !(PrepareStore(ref) && LoadStore(ref))) {
        ref.unread_ = true;
        // Drops what a broken read had already loaded, so the caller sees defaults throughout and
        // not part of a save.
        ref.values_.clear();
        Log::Errorf(
            "Key-value store \"{}\" could not be read; nothing will be saved until the next start, so that "
            "the saved values stay as they are",
            ref.name_);
    }
    return ref;
}

bool KeyValueDatabase::PrepareStore(KeyValueStore& store) {
    if (store.ready_) return true;
    if (!db_) {
        Log::Errorf("Key-value store \"{}\": no database to keep it in", store.name_);
        return false;
    }
    const std::string table = QuotedTable(store.name_);
    // The value column has no declared type on purpose: SQLite then keeps each value in the form
    // it was bound, so the string "12" stays text. LoadStore relies on this when it compares the
    // storage class with the type column.
    const std::string create = fmt::format(
        "CREATE TABLE IF NOT EXISTS {} (key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID",
        table);
    auto prepare = [&](const std::string& sql, detail::SqliteStatement& out) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        return rc == SQLITE_OK;
    };
    // The table is created first, since the three statements cannot be prepared against a missing
    // one. The first failure stops the chain, and the block below drops whatever was already
    // prepared.
    bool ok = Execute(create.c_str()) &&
              prepare(fmt::format("INSERT OR REPLACE INTO {} (key, type, value) VALUES (?1, ?2, ?3)", table),
                      store.upsert_) &&
              prepare(fmt::format("DELETE FROM {} WHERE key = ?1", table), store.delete_) &&
              prepare(fmt::format("DELETE FROM {}", table), store.clear_);
    if (!ok) {
        Log::Errorf("Key-value store \"{}\" cannot be opened: {}", store.name_, ErrorText());
        store.upsert_.reset();
        store.delete_.reset();
        store.clear_.reset();
        return false;
    }
    store.ready_ = true;
    return true;
}

bool KeyValueDatabase::LoadStore(KeyValueStore& store) {
    sqlite3_stmt* raw = nullptr;
    std::string sql = fmt::format("SELECT key, type, value FROM {}", QuotedTable(store.name_));
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    // Takes ownership before the code is checked, so every return below finalizes the statement.
    detail::SqliteStatement select(raw);
    if (rc != SQLITE_OK) {
        Log::Errorf("Key-value store \"{}\" cannot be read: {}", store.name_, ErrorText());
        return false;
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        // Pointer and byte count are used together, so a key with an embedded zero byte comes back
        // whole. The string values below are read the same way.
        const char* keyText = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
        int type = sqlite3_column_int(select.get(), 1);
        // Asked before the value is read, because SQLite leaves the answer undefined after a type
        // conversion. Type and storage must agree: a row of type 2 (Float) that holds an integer
        // is skipped.
        int storage = sqlite3_column_type(select.get(), 2);
        if (type == static_cast<int>(KeyValueType::Int) && storage == SQLITE_INTEGER) {
            store.values_.emplace(std::move(key), KeyValueStore::Value(sqlite3_column_int64(select.get(), 2)));
        } else if (type == static_cast<int>(KeyValueType::Float) && storage == SQLITE_FLOAT) {
            store.values_.emplace(std::move(key), KeyValueStore::Value(sqlite3_column_double(select.get(), 2)));
        } else if (type == static_cast<int>(KeyValueType::Float) && storage == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            store.values_.emplace(std::move(key), KeyValueStore::Value(std::numeric_limits<double>::quiet_NaN()));
        } else if (type == static_cast<int>(KeyValueType::String) && storage == SQLITE_TEXT) {
            const char* text = static_cast<const char*>(sqlite3_column_blob(select.get(), 2));
            size_t size = static_cast<size_t>(sqlite3_column_bytes(select.get(), 2));
            store.values_.emplace(std::move(key),
                                  KeyValueStore::Value(std::in_place_type<std::string>, text ? text : "", size));
        } else {
            // The key is moved only in the branches taken above, so it is still intact for this
            // message. The row stays in the table until the key is set again or the store is
            // emptied.
            Log::Warningf("Key-value store \"{}\": key \"{}\" holds an unreadable value (type {}); ignored",
                          store.name_, key, type);
        }
    }
    if (rc != SQLITE_DONE) {
        Log::Errorf("Key-value store \"{}\" could only be read in part: {}", store.name_, ErrorText());
        return false;
    }
    return true;
}

// Expects an open transaction and leaves both the rollback and the change marks to SaveAll. A
// false result may come after some keys were already written.
bool KeyValueDatabase::WriteStore(KeyValueStore& store) {
    // Emptying comes before the keys: after DeleteAll() and SetInt("a", 1) the table is cleared
    // and then "a" is inserted. The other order would lose "a".
    if (store.cleared_ && StepOnce(store.clear_.get()) != SQLITE_DONE) {
        Log::Errorf("Key-value store \"{}\": cannot delete all keys: {}", store.name_, ErrorText());
        return false;
    }
    for (const std::string& key : store.dirty_) {
        auto it = store.values_.find(key);
        // A noted key that still has a value is upserted and one without is deleted. Both
        // statements take the key as their first parameter, so one bind serves either.
        sqlite3_stmt* statement = it == store.values_.end() ? store.delete_.get() : store.upsert_.get();
        // SQLITE_STATIC makes SQLite use the bytes in place without copying them. The key in
        // dirty_ and the value in values_ must not change until the step is done.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != store.values_.end()) {
            const KeyValueStore::Value& value = it->second;
            if (const int64_t* i = std::get_if<int64_t>(&value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(KeyValueType::Int));
                sqlite3_bind_int64(statement, 3, *i);
            } else if (const double* d = std::get_if<double>(&value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(KeyValueType::Float));
                sqlite3_bind_double(statement, 3, *d);
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_int(statement, 2, static_cast<int>(KeyValueType::String));
                sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        int rc = StepOnce(statement);
        // Removes the pointers into the store's strings, so the reused statement does not keep
        // them beyond this key.
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE) {
            Log::Errorf("Key-value store \"{}\": cannot write key \"{}\": {}", store.name_, key, ErrorText());
            return false;
        }
    }
    return true;
}

bool KeyValueDatabase::HasUnsavedChanges() const {
    for (const auto& [name, store] : stores_) {
        // Stores with a refused name are passed over; otherwise their changes, which are never
        // written, would count as unsaved forever.
        if (store->persistent_ && store->HasUnsavedChanges()) return true;
    }
    return false;
}

bool KeyValueDatabase::SaveAll() {
    if (!db_) {
        Log::Error("Key-value database: no database open; nothing can be saved");
        return false;
    }
    // With nothing changed no transaction is started. After a fallback to memory the answer is
    // still false, since the values are not on disk.
    if (!HasUnsavedChanges()) return !fellBack_;

    const std::string where = IsPersistent() ? PathText(file_) : std::string("in memory");
    // Checked before the transaction begins, and for all stores: one unread store blocks the save
    // even if the changes are in another.
    for (auto& [name, store] : stores_) {
        if (store->persistent_ && store->unread_) {
            Log::Errorf("Key-value database {}: not saved, store \"{}\" could not be read at start", where, name);
            return false;
        }
    }

    auto rollBack = [&](const std::string& error) {
        // Autocommit is off only while a transaction is open. After a failed BEGIN, or an error on
        // which SQLite rolled back by itself, there is none, and ROLLBACK would fail too. The
        // error text was copied by the caller before this statement can replace it.
        if (!sqlite3_get_autocommit(db_)) StepOnce(rollback_.get());
        Log::Errorf("Key-value database {}: save failed ({}); rolled back, the changes are kept for the next save",
                    where, error);
        return false;
    };

    if (StepOnce(begin_.get()) != SQLITE_DONE) return rollBack(ErrorText());
    for (auto& [name, store] : stores_) {
        if (!store->persistent_ || !store->HasUnsavedChanges()) continue;
        if (!WriteStore(*store)) return rollBack(ErrorText());
    }
    // A COMMIT that fails, for example on a busy file, can leave the transaction open, so it takes
    // the same way out as a failed write.
    if (StepOnce(commit_.get()) != SQLITE_DONE) return rollBack(ErrorText());

    // The marks are dropped only now that the commit has succeeded. Clearing them store by store
    // in the loop above would lose changes if a later store failed.
    for (auto& [name, store] : stores_) {
        if (!store->persistent_) continue;
        store->dirty_.clear();
        store->cleared_ = false;
    }
    // The commit did succeed, but in the in-memory database. The changes no longer count as
    // pending, while the caller still learns that the file was not reached.
    if (fellBack_) {
        Log::Warningf("Key-value database {}: running in memory, the save did not reach the file",
                      PathText(requested_));
        return false;
    }
    return true;
}

}  // namespace rh
