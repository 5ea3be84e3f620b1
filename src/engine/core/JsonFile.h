#pragma once
// Reading outside text files safely: a whole file as text, or as JSON, never throwing. Callers word their own
// messages from the status and the parser's explanation.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace rh {

// The whole file, or none when it is missing or cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

enum class JsonFileStatus { Ok, Missing, Malformed };

struct JsonFileResult {
    JsonFileStatus status = JsonFileStatus::Missing;
    nlohmann::json value;
    std::string error;  // the parser's explanation when malformed
    bool ok() const { return status == JsonFileStatus::Ok; }
};

// Parses text; a failure is Malformed with the parser's message.
JsonFileResult ParseJson(const std::string& text);
// Reads and parses a file; a missing or unreadable file is Missing.
JsonFileResult ReadJsonFile(const std::string& path);

}  // namespace rh
