#pragma once
// Visible texts by word identifier in the current language. The tables are filled from code for now;
// loading them from the data files comes later.
#include <string>
#include <string_view>

namespace rh {

class Localization {
public:
    static constexpr const char* DEFAULT_LANGUAGE = "English";

    // The text of `wordId` in the current language, or the identifier itself (with a warning in the log) when
    // the current language has no such word.
    static std::string Get(std::string_view wordId);
    static bool Has(std::string_view wordId);

    static const std::string& CurrentLanguage();
    static void SetLanguage(std::string_view language);

    // Adds or replaces one word, in the current language or in the given one.
    static void SetWord(std::string_view wordId, std::string_view text);
    static void SetWord(std::string_view language, std::string_view wordId, std::string_view text);

    // Forgets every word and goes back to the default language.
    static void Clear();
};

}  // namespace rh
