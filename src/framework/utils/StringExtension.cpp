/*
 * Tests and strips blanks in texts byte by byte, without using the locale.
 */
#include "framework/utils/StringExtension.h"

namespace rh {

namespace {
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

bool StringExtension::IsNullOrWhitespace(std::string_view str) {
    // An empty text skips the loop and counts as blank.
    for (char c : str) {
        if (!IsWhiteSpace(c)) return false;
    }
    return true;
}

// Narrower than IsWhiteSpace: "a \tb" becomes "a\tb".
std::string StringExtension::RemoveWhitespaces(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        if (c != ' ') out += c;
    }
    return out;
}

}  // namespace rh
