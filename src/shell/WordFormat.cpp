/*
 * Fills numbered places in one left-to-right pass; Format fetches the localised pattern, turns its
 * integers into text and hands both to FormatText. Inserted arguments are not scanned again, so
 * braces inside them stay literal.
 */
#include "shell/WordFormat.h"

#include "engine/platform/Localization.h"

namespace rh {

std::string WordFormat::FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                const std::string_view digits = pattern.substr(i + 1, close - i - 1);
                bool numeric = digits.size() <= 3;
                size_t index = 0;
                for (char c : digits) {
                    numeric = numeric && c >= '0' && c <= '9';
                    // A character that is no digit spoils this sum, but numeric is then false and
                    // index goes unused.
                    index = index * 10 + static_cast<size_t>(c - '0');
                }
                if (numeric && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        // With the single argument 3, "Stage {0}-{1}" becomes "Stage 3-{1}", its second place
        // copied character by character.
        out += pattern[i];
    }
    return out;
}

std::string WordFormat::Format(std::string_view wordId, std::initializer_list<long long> args) {
    std::vector<std::string> texts;
    for (long long a : args)
        texts.push_back(std::to_string(a));
    return FormatText(Localization::Get(wordId), texts);
}

}  // namespace rh
