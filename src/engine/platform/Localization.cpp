/*
 * Holds one word table per language, the current language and a change counter in a single shared
 * state. Lookups try the current language's table, then the default one, and Get falls back to the
 * identifier. Words read by LoadFolder and LoadFile go through SetWord, the same path as words
 * added from code, so later text replaces earlier text for the same language and identifier.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace rh {

namespace {
using WordTable = std::map<std::string, std::string, std::less<>>;

struct State {
    std::map<std::string, WordTable, std::less<>> languages;
    std::string current = Localization::DEFAULT_LANGUAGE;
    long long revision = 0;
};

State& GetState() {
    static State state;
    return state;
}

// Null when the language or the word is unknown. The pointer leads into the map, so it must not be
// kept across Clear; Get returns a copy.
const std::string* FindIn(std::string_view language, std::string_view wordId) {
    State& s = GetState();
    auto lang = s.languages.find(language);
    if (lang == s.languages.end()) return nullptr;
    auto word = lang->second.find(wordId);
    return word == lang->second.end() ? nullptr : &word->second;
}

// A word the current language lacks (a language still being translated) comes in the default language.
const std::string* Find(std::string_view wordId) {
    if (const std::string* text = FindIn(GetState().current, wordId)) return text;
    return FindIn(Localization::DEFAULT_LANGUAGE, wordId);
}
}  // namespace

std::string Localization::Get(std::string_view wordId) {
    if (const std::string* text = Find(wordId)) return *text;
    Log::Warningf("Missing word '{}' in language '{}'", wordId, GetState().current);
    return std::string(wordId);
}

bool Localization::Has(std::string_view wordId) {
    return Find(wordId) != nullptr;
}

const std::string& Localization::CurrentLanguage() {
    return GetState().current;
}

// The language needs no table yet: until its words arrive, lookups give the default language's.
void Localization::SetLanguage(std::string_view language) {
    GetState().current = language;
    ++GetState().revision;
}

void Localization::SetWord(std::string_view wordId, std::string_view text) {
    SetWord(GetState().current, wordId, text);
}

void Localization::SetWord(std::string_view language, std::string_view wordId, std::string_view text) {
    State& s = GetState();
    auto lang = s.languages.find(language);
    // A language comes into being with its first word.
    if (lang == s.languages.end()) lang = s.languages.emplace(std::string(language), WordTable{}).first;
    lang->second.insert_or_assign(std::string(wordId), std::string(text));
    ++s.revision;
}

void Localization::Clear() {
    State& s = GetState();
    s.languages.clear();
    s.current = DEFAULT_LANGUAGE;
    // Raised rather than reset, so a reader comparing numbers still notices the change.
    ++s.revision;
}

long long Localization::Revision() { return GetState().revision; }

int Localization::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("Cannot read the word table {}", path);
        return 0;
    }
    // With exceptions off, a syntax error gives a discarded value rather than a throw.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Errorf("The word table {} is not a JSON object", path);
        return 0;
    }
    std::string language = DEFAULT_LANGUAGE;
    // A missing "language" key means the default language without a message; an empty or non-text
    // one means the same but logs an error.
    if (auto it = doc.find("language"); it != doc.end()) {
        if (it->is_string() && !it->get<std::string>().empty()) language = it->get<std::string>();
        else Log::Errorf("The word table {} names no language; read as {}", path, language);
    }
    auto words = doc.find("words");
    if (words == doc.end() || !words->is_object()) {
        Log::Errorf("The word table {} has no \"words\" object", path);
        return 0;
    }
    int count = 0;
    for (auto it = words->begin(); it != words->end(); ++it) {
        if (!it.value().is_string()) {
            Log::Errorf("The word table {}: word '{}' is not text and is skipped", path, it.key());
            continue;
        }
        // Each call raises the revision, so a file of 200 words moves it by 200.
        SetWord(language, it.key(), it.value().get<std::string>());
        ++count;
    }
    return count;
}

int Localization::LoadFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Warningf("No word tables: {} is not a folder", folder);
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting decides who wins: if a.json and b.json give the
    // same word of one language, the text of b.json stays, and both are counted.
    std::sort(files.begin(), files.end());
    int count = 0;
    for (const auto& f : files) count += LoadFile(f.string());
    return count;
}

}  // namespace rh
