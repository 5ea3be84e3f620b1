#include "engine/platform/Localization.h"

#include <map>

#include "engine/core/Log.h"

namespace rh {

namespace {
using WordTable = std::map<std::string, std::string, std::less<>>;

struct State {
    std::map<std::string, WordTable, std::less<>> languages;
    std::string current = Localization::DEFAULT_LANGUAGE;
};

State& GetState() {
    static State state;
    return state;
}

const std::string* Find(std::string_view wordId) {
    State& s = GetState();
    auto lang = s.languages.find(s.current);
    if (lang == s.languages.end()) return nullptr;
    auto word = lang->second.find(wordId);
    return word == lang->second.end() ? nullptr : &word->second;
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

void Localization::SetLanguage(std::string_view language) {
    GetState().current = language;
}

void Localization::SetWord(std::string_view wordId, std::string_view text) {
    SetWord(GetState().current, wordId, text);
}

void Localization::SetWord(std::string_view language, std::string_view wordId, std::string_view text) {
    State& s = GetState();
    auto lang = s.languages.find(language);
    if (lang == s.languages.end()) lang = s.languages.emplace(std::string(language), WordTable{}).first;
    lang->second.insert_or_assign(std::string(wordId), std::string(text));
}

void Localization::Clear() {
    State& s = GetState();
    s.languages.clear();
    s.current = DEFAULT_LANGUAGE;
}

}  // namespace rh
