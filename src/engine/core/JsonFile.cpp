/*
 * Loads a whole file into a string and parses it as JSON, turning parser exceptions into a status
 * and a message in the result.
 */
#include "engine/core/JsonFile.h"

#include <fstream>
#include <sstream>

namespace rh {

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

JsonFileResult ParseJson(const std::string& text) {
    JsonFileResult r;
    try {
        r.value = nlohmann::json::parse(text);
        r.status = JsonFileStatus::Ok;
    } catch (const nlohmann::json::exception& e) {
        r.status = JsonFileStatus::Malformed;
        r.error = e.what();
    }
    return r;
}

JsonFileResult ReadJsonFile(const std::string& path) {
    auto text = ReadTextFile(path);
    // A default result already has the status Missing; an empty file gets past this and ends up
    // Malformed.
    if (!text) return {};
    return ParseJson(*text);
}

}  // namespace rh
