#pragma once
// Texts made from a pattern with numbered places ("Stage {0}-{1}"): each "{i}" is replaced by argument i.
// A place without an argument stays as written.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class WordFormat {
public:
    static std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);
    // The localised text of `wordId` as the pattern.
    static std::string Format(std::string_view wordId, std::initializer_list<long long> args);
};

}  // namespace rh
