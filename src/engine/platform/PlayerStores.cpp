/*
 * Owns the single database behind both stores. Open replaces it and Close drops it. The store
 * accessors and Flush go through Ensure, which makes an in-memory database when there is none,
 * while IsOpen and Database look without creating.
 */
#include "engine/platform/PlayerStores.h"

#include "engine/core/Log.h"

namespace rh {
namespace {
std::unique_ptr<KeyValueDatabase>& Db() {
    static std::unique_ptr<KeyValueDatabase> db;
    return db;
}
KeyValueDatabase& Ensure() {
    if (!Db()) {
        Log::Warning("Saved-state stores used before they were opened; keeping them in memory");
        // From here on IsOpen is true, until Close drops this database.
        Db() = std::make_unique<KeyValueDatabase>();
    }
    return *Db();
}
}  // namespace

void PlayerStores::Open(const std::filesystem::path& folder) {
    // The old database is destroyed first, so that it and its successor do not hold the same file
    // at once.
    Db().reset();
    if (folder.empty()) {
        Db() = std::make_unique<KeyValueDatabase>();
    } else {
        Db() = std::make_unique<KeyValueDatabase>(folder / FILE_NAME);
    }
    // Open both tables now so a damaged file is found at start-up, not at the first read.
    Db()->Store("settings");
    Db()->Store("progress");
}

void PlayerStores::Close() { Db().reset(); }

bool PlayerStores::IsOpen() { return Db() != nullptr; }

KeyValueStore& PlayerStores::Settings() { return Ensure().Store("settings"); }

KeyValueStore& PlayerStores::Progress() { return Ensure().Store("progress"); }

bool PlayerStores::Flush() { return Ensure().SaveAll(); }

KeyValueDatabase* PlayerStores::Database() { return Db().get(); }

}  // namespace rh
