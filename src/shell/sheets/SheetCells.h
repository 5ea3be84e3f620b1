#pragma once
// Typed readers of one data-sheet cell. Each returns false with a short description in `error` when the
// text is not a value of its type, and leaves `out` unchanged then.
//
// - int: decimal, optional sign, within the 32-bit range; surrounding spaces are allowed.
// - float: decimal or exponent form ("1.05", "-2", "1e3"); finite values only; surrounding spaces allowed.
// - bool: true/false in any letter case, or 1/0.
// - text: the cell exactly as written.
// - list of text: items separated by ';' ("a;b;c"); an empty cell is an empty list; items are kept as written.
// - enumeration: the value's name ("Aoe") or its number ("1"); for bit-flag enumerations several names joined
//   by '|' ("Exploding|Piercing") or the combined number. Unknown names and numbers are errors.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utils/EnumNames.h"

namespace rh {

constexpr char SHEET_LIST_SEPARATOR = ';';
constexpr char SHEET_FLAG_SEPARATOR = '|';

std::string_view TrimCell(std::string_view text);
// Quotes a cell's text for messages, shortened when long.
std::string QuoteCell(std::string_view text);

bool ParseCell(std::string_view cell, int& out, std::string& error);
bool ParseCell(std::string_view cell, float& out, std::string& error);
bool ParseCell(std::string_view cell, bool& out, std::string& error);
bool ParseCell(std::string_view cell, std::string& out, std::string& error);
bool ParseCell(std::string_view cell, std::vector<std::string>& out, std::string& error);

// A whole number with optional sign, for enumeration numbers.
bool ParseCellInteger(std::string_view text, long long& out);

template <NamedEnum E>
bool ParseCell(std::string_view cell, E& out, std::string& error) {
    std::string_view text = TrimCell(cell);
    auto fail = [&]() {
        error = QuoteCell(cell) + " is not a " + std::string(EnumNames<E>::typeName) + " (one of " + EnumNameList<E>() +
                ", or its number)";
        return false;
    };
    if (text.empty()) return fail();
    long long number = 0;
    if (ParseCellInteger(text, number)) {
        E value = static_cast<E>(number);
        if (static_cast<long long>(EnumNumber(value)) != number || !IsDefinedEnumValue(value)) return fail();
        out = value;
        return true;
    }
    if constexpr (IsFlagEnum<E>()) {
        using U = std::underlying_type_t<E>;
        U bits = 0;
        size_t start = 0;
        while (true) {
            size_t bar = text.find(SHEET_FLAG_SEPARATOR, start);
            std::string_view part =
                TrimCell(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
            auto v = EnumFromName<E>(part);
            if (!v) return fail();
            bits = static_cast<U>(bits | EnumNumber(*v));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        out = static_cast<E>(bits);
        return true;
    } else {
        auto v = EnumFromName<E>(text);
        if (!v) return fail();
        out = *v;
        return true;
    }
}

}  // namespace rh
