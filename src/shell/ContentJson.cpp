/*
 * Loads a JSON document and offers typed readers for its values. Each reader checks the type
 * before it touches the value, reports a mismatch through Fail, and writes its output only on
 * success. Callers pass the place of a value along, built with the Place helpers, so that a log
 * line points at the exact spot.
 */
#include "shell/ContentJson.h"

#include "engine/core/JsonFile.h"

#include <climits>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace rh {

bool JsonFile::Load() {
    JsonFileResult r = ReadJsonFile(file_);
    if (r.status == JsonFileStatus::Missing) {
        Error("", "file not found");
        return false;
    }
    if (!r.ok()) {
        Error("", "not valid JSON");
        return false;
    }
    // The document is replaced only after a good parse, so a failed Load keeps the one held
    // before.
    root_ = std::move(r.value);
    return true;
}

void JsonFile::Error(const std::string& place, const std::string& what) const {
    Log::Error(file_ + (place.empty() ? "" : ": " + place) + ": " + what);
}

bool JsonFile::Text(const Json& v, const std::string& place, std::string& out) const {
    if (!v.is_string()) return Fail(place, "expected a text");
    out = v.get<std::string>();
    return true;
}

bool JsonFile::Number(const Json& v, const std::string& place, float& out) const {
    if (!v.is_number()) return Fail(place, "expected a number");
    out = v.get<float>();
    return true;
}

bool JsonFile::Integer(const Json& v, const std::string& place, int& out) const {
    // The check is on the stored type, so 3.0 is refused even though its value is whole.
    if (!v.is_number_integer()) return Fail(place, "expected a whole number");
    // Reading at 64 bits lets the range check see 3000000000 as it is, before the narrowing cast.
    const long long value = v.get<long long>();
    if (value < INT_MIN || value > INT_MAX) return Fail(place, "the number is out of range");
    out = static_cast<int>(value);
    return true;
}

bool JsonFile::Point(const Json& v, const std::string& place, Vector3& out) const {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        return Fail(place, "expected a point [x, y, z]");
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool JsonFile::TextList(const Json& v, const std::string& place, std::vector<std::string>& out) const {
    if (!v.is_array()) return Fail(place, "expected a list of texts");
    // Entries gather in a local list, so a bad third entry leaves the caller's list untouched
    // instead of half filled.
    std::vector<std::string> items;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string s;
        if (!Text(v[i], Place(place, i), s)) return false;
        items.push_back(std::move(s));
    }
    out = std::move(items);
    return true;
}

const JsonFile::Json* JsonFile::Member(const Json& object, const std::string& place, const char* key) const {
    if (!object.is_object()) {
        Fail(place, "expected an object");
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(Place(place, key), "missing");
        return nullptr;
    }
    // Points into the document itself: it is valid only while that document lives and is not
    // changed or loaded again.
    return &*it;
}

std::string JsonFile::Place(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
}

std::string JsonFile::Place(const std::string& place, size_t index) {
    // The helpers nest: "themes" with index 2 gives "themes[2]", and adding the key "name" gives
    // "themes[2].name".
    return place + "[" + std::to_string(index) + "]";
}

// The result is false in every case, which lets a reader log and leave in one return statement.
bool JsonFile::Fail(const std::string& place, const std::string& what) const {
    Error(place, what);
    return false;
}

}  // namespace rh
