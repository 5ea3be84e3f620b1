#pragma once
// Helpers on texts. A null pointer stands for an absent text.
#include <string>
#include <string_view>

namespace rh {

class StringExtension {
public:
    // True when absent, empty, or every character is white space.
    static bool IsNullOrWhitespace(const std::string* str) { return str == nullptr || IsNullOrWhitespace(*str); }
    static bool IsNullOrWhitespace(std::string_view str);

    static bool IsNullOrEmpty(const std::string* str) { return str == nullptr || str->empty(); }
    static bool IsNullOrEmpty(std::string_view str) { return str.empty(); }

    // The text with every blank (' ') removed; tabs, line breaks and other white space stay.
    static std::string RemoveWhitespaces(std::string_view str);
};

}  // namespace rh
