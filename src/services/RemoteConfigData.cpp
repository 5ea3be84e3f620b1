/*
 * Turns the authored JSON list into typed configuration values. Load fills RemoteConfigList with
 * keys, types and raw default texts but builds no values, so SetDefaultValue has to run before the
 * dictionary holds anything. SetDefaultValue reads each default by its type and writes the result
 * twice, as text in the entry and as a typed value under its key. IsValidRemoteConfigList is a
 * separate check that Load does not call; it relies on the same bool and int parsers, so both
 * agree on what is readable.
 */
#include "services/RemoteConfigData.h"

#include "engine/core/JsonFile.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/utils/StringExtension.h"

namespace rh {

std::string_view ToString(RemoteConfigType type) {
    switch (type) {
        case RemoteConfigType::BOOL:
            return "BOOL";
        case RemoteConfigType::INT:
            return "INT";
        case RemoteConfigType::STRING:
            return "STRING";
    }
    return "UNKNOWN";
}

// ---- entry ----

void RemoteConfigEntry::SetValue(bool v) {
    value = v ? "True" : "False";
}
void RemoteConfigEntry::SetValue(int v) {
    value = std::to_string(v);
}
void RemoteConfigEntry::SetValue(const std::string& v) {
    value = v;
}

std::string RemoteConfigEntry::Trim(std::string_view text) {
    // The cast to unsigned char is needed because std::isspace has undefined behaviour for
    // negative values, which a plain char can hold for bytes above 127.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Leaves out untouched on failure, so a caller's initial value survives. Only the two words count:
// " TRUE " gives true, while "1" and "yes" are refused.
bool RemoteConfigEntry::TryParseBool(std::string_view text, bool& out) {
    std::string t = Trim(text);
    for (char& c : t)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") {
        out = true;
        return true;
    }
    if (t == "false") {
        out = false;
        return true;
    }
    return false;
}

// For " +42 ", Trim gives "+42", the plus is dropped and from_chars reads 42. out is written only
// after the whole text has been accepted.
bool RemoteConfigEntry::TryParseInt(std::string_view text, int& out) {
    const std::string t = Trim(text);
    std::string_view digits = t;
    // A leading plus sign is allowed; from_chars takes only the minus sign.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // Without this test "+-5" would lose its plus and read as -5.
        if (!digits.empty() && digits.front() == '-') return false;
    }
    if (digits.empty()) return false;
    int v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Both tests are needed: 2147483648 sets ec because it does not fit a 32-bit int, while
    // "12abc" reads 12 without an error but stops before the end.
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    out = v;
    return true;
}

bool RemoteConfigEntry::IsValidDefaultValue() const {
    switch (type) {
        case RemoteConfigType::BOOL: {
            bool b = false;
            return !StringExtension::IsNullOrWhitespace(defaultValue) && TryParseBool(defaultValue, b);
        }
        case RemoteConfigType::INT: {
            int i = 0;
            return !StringExtension::IsNullOrWhitespace(defaultValue) && TryParseInt(defaultValue, i);
        }
        case RemoteConfigType::STRING:
            return true;
    }
    return false;
}

// ---- data ----

void RemoteConfigData::SetDefaultValue() {
    RemoteConfigDict = RemoteConfigDictionary();
    for (RemoteConfigEntry& entry : RemoteConfigList) {
        const std::string trimmed = RemoteConfigEntry::Trim(entry.defaultValue);
        switch (entry.type) {
            case RemoteConfigType::BOOL: {
                bool b = false;
                if (RemoteConfigEntry::TryParseBool(trimmed, b)) {
                    entry.SetValue(b);
                    // With a repeated key the later entry in the list wins, whatever its type.
                    RemoteConfigDict[entry.key] = b;
                }
                break;
            }
            case RemoteConfigType::INT: {
                int i = 0;
                if (RemoteConfigEntry::TryParseInt(trimmed, i)) {
                    entry.SetValue(i);
                    RemoteConfigDict[entry.key] = i;
                }
                break;
            }
            case RemoteConfigType::STRING:
                // Surrounding blanks are dropped from a default text here, whereas a fetched text
                // is stored as the service returns it.
                entry.SetValue(trimmed);
                RemoteConfigDict[entry.key] = trimmed;
                break;
        }
    }
}

bool RemoteConfigData::IsValidRemoteConfigList(const std::vector<RemoteConfigEntry>* list, std::string& message) {
    message.clear();
    if (list == nullptr || list->empty()) return true;
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const RemoteConfigEntry& entry = (*list)[i];
        // Stricter than IsValidDefaultValue, which accepts a blank STRING: here a blank default is
        // refused for each type. The position in the message counts from 0.
        if (StringExtension::IsNullOrWhitespace(entry.key) || StringExtension::IsNullOrWhitespace(entry.defaultValue)) {
            message = fmt::format("element {} : name or default value MUST NOT EMPTY", i);
            return false;
        }
        if (!entry.IsValidDefaultValue()) {
            message = fmt::format("element {} : default value IS INVALID", i);
            return false;
        }
        if (!seen.insert(entry.key).second) {
            message = fmt::format("element {} : Key is already existed", i);
            return false;
        }
    }
    return true;
}

std::string RemoteConfigData::AuthoredPath() {
    return (std::filesystem::path(Application::contentPath()) / AUTHORED_FILE).string();
}

namespace {

bool ReadType(const nlohmann::json& j, RemoteConfigType& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "BOOL") {
            out = RemoteConfigType::BOOL;
        } else if (s == "INT") {
            out = RemoteConfigType::INT;
        } else if (s == "STRING") {
            out = RemoteConfigType::STRING;
        } else {
            return false;
        }
        return true;
    }
    if (j.is_number_integer()) {
        // The range is checked on the 64-bit number before the cast: 2 becomes STRING and 3 is
        // refused.
        const auto v = j.get<int64_t>();
        if (v < 0 || v > 2) return false;
        out = static_cast<RemoteConfigType>(v);
        return true;
    }
    return false;
}

}  // namespace

RemoteConfigData RemoteConfigData::Load(const std::string& path) {
    RemoteConfigData data;
    JsonFileResult file = ReadJsonFile(path);
    if (file.status == JsonFileStatus::Missing) {
        Log::Errorf("Remote config defaults {}: file not found; no remote config entries", path);
        return data;
    }
    if (!file.ok()) {
        Log::Errorf("Remote config defaults {}: {}; no remote config entries", path, file.error);
        return data;
    }
    const nlohmann::json& doc = file.value;
    if (!doc.is_object()) {
        Log::Errorf("Remote config defaults {}: expected an object; no remote config entries", path);
        return data;
    }
    if (auto it = doc.find("isGetRemoteConfig"); it != doc.end()) {
        if (it->is_boolean()) {
            data.isGetRemoteConfig = it->get<bool>();
        } else {
            Log::Errorf("Remote config defaults {}: \"isGetRemoteConfig\" is not a boolean; fetching stays off", path);
        }
    }
    // isGetRemoteConfig has been read by now and is kept even when the list is unusable, so
    // fetching can be on with no entries.
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_array()) {
        Log::Errorf("Remote config defaults {}: \"entries\" is missing or not a list; no remote config entries", path);
        return data;
    }
    for (size_t i = 0; i < entries->size(); ++i) {
        const nlohmann::json& row = (*entries)[i];
        RemoteConfigEntry entry;
        // For a row that is not an object all three iterators become row.end(), and the test below
        // stops at is_object() before any of them is dereferenced.
        auto key = row.is_object() ? row.find("key") : row.end();
        auto type = row.is_object() ? row.find("type") : row.end();
        auto def = row.is_object() ? row.find("defaultValue") : row.end();
        // The order matters: each iterator is compared with row.end() before use, and ReadType
        // writes entry.type as it checks. The default must be quoted even for INT, so 5 is refused
        // and "5" is taken.
        if (!row.is_object() || key == row.end() || !key->is_string() || type == row.end() ||
            !ReadType(*type, entry.type) || def == row.end() || !def->is_string()) {
            Log::Errorf(
                "Remote config defaults {}: entry {} needs a text \"key\", a \"type\" (BOOL, INT or STRING) "
                "and a text \"defaultValue\"; left out",
                path, i);
            continue;
        }
        entry.key = key->get<std::string>();
        // The text is not checked against the type here: "abc" for an INT is loaded and then gets
        // no value in SetDefaultValue.
        entry.defaultValue = def->get<std::string>();
        data.RemoteConfigList.push_back(std::move(entry));
    }
    return data;
}

}  // namespace rh
