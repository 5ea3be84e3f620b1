/*
 * Converts the text of one cell into a typed value by overload on the output type. Numbers and
 * booleans are trimmed first, while text and list items keep their spaces. The numeric readers
 * parse into a local and assign it last, which is what preserves the caller's value on failure.
 */
#include "shell/sheets/SheetCells.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace rh {

std::string_view TrimCell(std::string_view text) {
    size_t b = 0, e = text.size();
    // The cast is needed because isspace is undefined for negative char values, such as UTF-8
    // bytes where char is signed. An all-space cell ends with b equal to e and gives an empty
    // view.
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    return text.substr(b, e - b);
}

std::string QuoteCell(std::string_view text) {
    constexpr size_t MAX_SHOWN = 40;
    if (text.size() > MAX_SHOWN) return "'" + std::string(text.substr(0, MAX_SHOWN)) + "...'";
    return "'" + std::string(text) + "'";
}

bool ParseCellInteger(std::string_view text, long long& out) {
    // from_chars does not accept a leading plus sign, so "+12" is parsed as "12".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Checking the end pointer rejects partly numeric text such as "12abc", which from_chars alone
    // would accept as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool ParseCell(std::string_view cell, int& out, std::string& error) {
    std::string_view text = TrimCell(cell);
    long long v = 0;
    if (!ParseCellInteger(text, v)) {
        error = QuoteCell(cell) + " is not a whole number";
        return false;
    }
    // Parsing as long long first lets 3000000000 get the range message; a number too big even for
    // long long is reported as not whole.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        error = QuoteCell(cell) + " is out of the 32-bit range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool ParseCell(std::string_view cell, float& out, std::string& error) {
    std::string_view text = TrimCell(cell);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan", hence the finite check.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
        error = QuoteCell(cell) + " is not a number";
        return false;
    }
    out = v;
    return true;
}

bool ParseCell(std::string_view cell, bool& out, std::string& error) {
    std::string_view text = TrimCell(cell);
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "1") {
        out = true;
        return true;
    }
    if (lower == "false" || lower == "0") {
        out = false;
        return true;
    }
    error = QuoteCell(cell) + " is not true or false";
    return false;
}

bool ParseCell(std::string_view cell, std::string& out, std::string&) {
    out.assign(cell);
    return true;
}

bool ParseCell(std::string_view cell, std::vector<std::string>& out, std::string&) {
    out.clear();
    // Without this exit the loop would add one empty item.
    if (cell.empty()) return true;
    size_t start = 0;
    while (true) {
        size_t sep = cell.find(SHEET_LIST_SEPARATOR, start);
        if (sep == std::string_view::npos) {
            out.emplace_back(cell.substr(start));
            break;
        }
        out.emplace_back(cell.substr(start, sep - start));
        start = sep + 1;
    }
    return true;
}

}  // namespace rh
