#pragma once
// The authored list of remote configuration entries (key, type, default text) and the current values built
// from it at run time.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rh {

enum class RemoteConfigType : int { BOOL = 0, INT = 1, STRING = 2 };

enum class RemoteFetchStatus : int { NotFetch = 0, Fetching = 1, FetchFinish = 2 };

std::string_view ToString(RemoteConfigType type);

struct RemoteConfigEntry {
    std::string key;
    RemoteConfigType type = RemoteConfigType::STRING;
    // The authored default: a decimal number, true or false, or any text.
    std::string defaultValue;
    // The current value as text: "True" or "False", a decimal number, or the text unchanged.
    std::string value;

    void SetValue(bool v);
    void SetValue(int v);
    void SetValue(const std::string& v);
    // Without this a string literal would pick the bool overload.
    void SetValue(const char* v) { SetValue(std::string(v ? v : "")); }

    // BOOL: not blank and reads as true or false in any letter case; INT: not blank and reads as a 32-bit
    // decimal integer; STRING: always. Surrounding blanks are ignored.
    bool IsValidDefaultValue() const;

    // The readings used by the defaults and the authoring check.
    static bool TryParseBool(std::string_view text, bool& out);
    static bool TryParseInt(std::string_view text, int& out);
    static std::string Trim(std::string_view text);
};

// A current value: a boolean, a 32-bit integer or a text.
using RemoteConfigValue = std::variant<bool, int, std::string>;

struct RemoteConfigKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using RemoteConfigDictionary = std::unordered_map<std::string, RemoteConfigValue, RemoteConfigKeyHash, std::equal_to<>>;

class RemoteConfigData {
public:
    // Folder name of the authored asset; nothing reads it at run time.
    static constexpr std::string_view defaultAssetFolder = "QXPackages/RemoteConfig";
    // The authored list, relative to the content folder.
    static constexpr std::string_view AUTHORED_FILE = "config/remote_config_defaults.json";

    // Fetch from the remote service, or live on the defaults alone.
    bool isGetRemoteConfig = false;
    // In authored order; every pass walks it in this order.
    std::vector<RemoteConfigEntry> RemoteConfigList;
    // The current values; the only thing the getters read.
    RemoteConfigDictionary RemoteConfigDict;

    // Rebuilds RemoteConfigDict from the defaults. An entry whose default does not read as its type is left
    // out (its getter then reports it missing).
    void SetDefaultValue();

    // The authoring check: false at the first bad entry, with the reason in `message`; an empty or absent
    // list is valid.
    static bool IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>* list, std::string& message);
    static bool IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>& list, std::string& message) {
        return IsValidRemoteConfigList(&list, message);
    }

    // Reads the authored asset: {"isGetRemoteConfig": bool, "entries": [{"key", "type", "defaultValue"}]}.
    // A missing or malformed file is a logged error and gives an empty list; a malformed entry is logged
    // with its position and left out.
    static RemoteConfigData Load(const std::string& path);
    // The authored asset in Application::contentPath().
    static std::string AuthoredPath();
};

}  // namespace rh
