#pragma once
// The platform's two key-value stores of saved state, the settings store and the progress store. Both live
// as tables of one database file in the data folder, so that one flush writes both in a single transaction
// and a crash leaves either the old save or the new one.
#include <filesystem>
#include <memory>

#include "engine/storage/KeyValueStore.h"

namespace rh {

class PlayerStores {
public:
    static constexpr const char* FILE_NAME = "save.db";

    // Opens (or creates) the stores in `folder`; an empty folder keeps them in memory.
    static void Open(const std::filesystem::path& folder);
    static void Close();
    static bool IsOpen();

    // The stores; opened in memory (with a logged warning) when nothing opened them.
    static KeyValueStore& Settings();
    static KeyValueStore& Progress();
    // Writes every change of both stores in one transaction.
    static bool Flush();
    static KeyValueDatabase* Database();
};

}  // namespace rh
