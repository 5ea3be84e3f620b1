#pragma once
// Visible texts by word identifier in the current language. The word tables are read at start-up from the
// content's localization folder (one JSON file per language) and may be added to from code.
#include <string>
#include <string_view>

namespace rh {

class Localization {
public:
    static constexpr const char* DEFAULT_LANGUAGE = "English";

    // The text of `wordId` in the current language, else in the default language, else the identifier itself
    // (with a warning in the log).
    static std::string Get(std::string_view wordId);
    static bool Has(std::string_view wordId);

    static const std::string& CurrentLanguage();
    static void SetLanguage(std::string_view language);

    // Adds or replaces one word, in the current language or in the given one.
    static void SetWord(std::string_view wordId, std::string_view text);
    static void SetWord(std::string_view language, std::string_view wordId, std::string_view text);

    // Forgets every word and goes back to the default language.
    static void Clear();

    // Reads every "*.json" file of a folder: {"language": "English", "words": {"Text_Level": "Level", ...}}.
    // A file that cannot be read, or a word that is not text, is logged and skipped. Returns the words read.
    static int LoadFolder(const std::string& folder);
    static int LoadFile(const std::string& path);

    // Goes up by one whenever a word or the language changes, so that shown texts know to look again.
    static long long Revision();
};

}  // namespace rh
