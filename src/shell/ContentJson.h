#pragma once
// Reading of the JSON content files (map templates, wagon looks, zombie themes, the sprite collection, the
// small lookup tables). Every problem is logged as an error "<file>: <place>: <what>", where the place is a
// path into the document ("themes[2].normalZombiePrefabs"); the readers return false and leave the output
// as it was, so the caller leaves the bad part out. Nothing here throws.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace rh {

class JsonFile {
public:
    using Json = nlohmann::json;

    explicit JsonFile(std::string file) : file_(std::move(file)) {}

    // Reads and parses the file; false (logged) when it is missing or not JSON.
    bool Load();

    const Json& root() const { return root_; }
    const std::string& file() const { return file_; }

    void Error(const std::string& place, const std::string& what) const;

    bool Text(const Json& v, const std::string& place, std::string& out) const;
    bool Number(const Json& v, const std::string& place, float& out) const;
    // A whole number within the int range.
    bool Integer(const Json& v, const std::string& place, int& out) const;
    bool Point(const Json& v, const std::string& place, Vector3& out) const;
    bool TextList(const Json& v, const std::string& place, std::vector<std::string>& out) const;
    // The member of an object, or null (with an error) when missing.
    const Json* Member(const Json& object, const std::string& place, const char* key) const;

    // "place.key", or "key" at the top.
    static std::string Place(const std::string& place, const std::string& key);
    static std::string Place(const std::string& place, size_t index);

private:
    bool Fail(const std::string& place, const std::string& what) const;

    std::string file_;
    Json root_;
};

}  // namespace rh
