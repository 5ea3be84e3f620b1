/*
 * Turns lists into comma-separated texts for a key-value store and back again. Writing goes
 * through WriteList, which fills the shared buffer and hands it to the store that Store picks.
 * Reading fetches the text, lets ForEachPiece cut it at the commas and converts each piece, with
 * ParseInt and ParseBool doing the strict conversions. GetList and GetListInt differ in what they
 * do with a piece that fails: the first keeps a default in its place, the second drops it.
 */
#include "shell/PlayerPrefsExtension.h"

#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/PlayerStores.h"

namespace rh {

namespace {

constexpr char SEPARATOR = ',';

// The one buffer the list operations build their texts in.
std::string& Builder() {
    // Lives for the whole run, so its capacity is reused; it still holds the previous text, which
    // is why WriteList clears it before appending.
    static std::string text;
    return text;
}

std::string_view Trim(std::string_view text) {
    // The blanks are listed by hand, so the result does not depend on the C locale. The returned
    // view points into the caller's text.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

template <class T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, int>) {
        return "int";
    } else {
        return "string";
    }
}

template <class T>
void AppendItem(std::string& out, const T& item) {
    if constexpr (std::is_same_v<T, bool>) {
        out += item ? "True" : "False";
    } else if constexpr (std::is_same_v<T, int>) {
        // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room
        // and ec needs no check. It writes no terminator, hence the append by range.
        char digits[16];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, item);
        out.append(digits, end);
    } else {
        out += item;
    }
}

// Calls `piece` for every comma-separated piece of `text`, empty pieces included.
template <class F>
void ForEachPiece(std::string_view text, F&& piece) {
    // The text "1,,2" gives "1", "" and "2", and "5," gives "5" and "". An empty text would still
    // give one empty piece, so the list readers return before calling this.
    size_t start = 0;
    while (true) {
        size_t comma = text.find(SEPARATOR, start);
        if (comma == std::string_view::npos) {
            piece(text.substr(start));
            return;
        }
        piece(text.substr(start, comma - start));
        start = comma + 1;
    }
}

template <class T>
void WriteList(std::string_view key, const std::vector<T>& list, bool isSecured) {
    std::string& text = Builder();
    text.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text.push_back(SEPARATOR);
        // T is named explicitly so that whatever std::vector<bool> yields for an element is
        // converted to a plain bool.
        AppendItem<T>(text, list[i]);
    }
    PlayerPrefsExtension::Store(isSecured).SetString(key, text);
}

}  // namespace

KeyValueStore& PlayerPrefsExtension::Store(bool isSecured) {
    return isSecured ? PlayerStores::Progress() : PlayerStores::Settings();
}

std::optional<int> PlayerPrefsExtension::ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        // std::from_chars accepts a minus but no plus, so the plus is removed by hand. The digit
        // check then keeps "+-5" from being read as -5.
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12a" stops at the "a" and is refused, and "3000000000"
    // is refused as out of range for an int.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> PlayerPrefsExtension::ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

template <SavedListItem T>
T PlayerPrefsExtension::TryParse(std::string_view value) {
    // Because of this early return, GetList<int> reads "1,,2" as 1, 0, 2 without logging.
    if (value.empty()) return T{};
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(value);
    } else {
        std::optional<T> parsed;
        if constexpr (std::is_same_v<T, bool>) {
            parsed = ParseBool(value);
        } else {
            parsed = ParseInt(value);
        }
        if (parsed) return *parsed;
        Log::Errorf("TryParse error : value : {} to Type : {} ", value, TypeName<T>());
        return T{};
    }
}

template <SavedListItem T>
void PlayerPrefsExtension::SetList(std::string_view key, const std::vector<T>& list, bool isSecured) {
    WriteList<T>(key, list, isSecured);
}

template <SavedListItem T>
std::optional<std::vector<T>> PlayerPrefsExtension::GetList(std::string_view key, bool isSecured) {
    // The pieces are views into this local copy, so it has to outlive the split.
    const std::string text = Store(isSecured).GetString(key);
    if (text.empty()) return std::nullopt;
    std::vector<T> list;
    ForEachPiece(text, [&](std::string_view piece) {
        if constexpr (std::is_same_v<T, std::string>) {
            // A text piece goes in unless it converts to nothing.
            if (!piece.empty()) list.push_back(std::string(piece));
        } else {
            list.push_back(TryParse<T>(piece));
        }
    });
    return list;
}

void PlayerPrefsExtension::SetListInt(std::string_view key, const std::vector<int>& list, bool isSecured) {
    WriteList<int>(key, list, isSecured);
}

void PlayerPrefsExtension::SetListInt(std::string_view key, const std::optional<std::vector<int>>& list,
                                      bool isSecured) {
    WriteList<int>(key, list ? *list : std::vector<int>{}, isSecured);
}

std::optional<std::vector<int>> PlayerPrefsExtension::GetListInt(std::string_view key, bool isSecured) {
    const std::string text = Store(isSecured).GetString(key);
    if (text.empty()) return std::nullopt;
    std::vector<int> list;
    ForEachPiece(text, [&](std::string_view piece) {
        // An empty piece fails here too, so "1,,2" gives 1, 2 and one logged error; later items
        // then move down one index.
        if (std::optional<int> value = ParseInt(piece)) {
            list.push_back(*value);
        } else {
            Log::Errorf("GetListInt error : parse to int failed : {}", piece);
        }
    });
    return list;
}

// The template bodies are in this source file, so other files can link only against the types
// instantiated below. A further item type needs its lines here, a place in SavedListItem and its
// own branches in TypeName, AppendItem and TryParse.
template void PlayerPrefsExtension::SetList<bool>(std::string_view, const std::vector<bool>&, bool);
template void PlayerPrefsExtension::SetList<int>(std::string_view, const std::vector<int>&, bool);
template void PlayerPrefsExtension::SetList<std::string>(std::string_view, const std::vector<std::string>&, bool);
template std::optional<std::vector<bool>> PlayerPrefsExtension::GetList<bool>(std::string_view, bool);
template std::optional<std::vector<int>> PlayerPrefsExtension::GetList<int>(std::string_view, bool);
template std::optional<std::vector<std::string>> PlayerPrefsExtension::GetList<std::string>(std::string_view, bool);
template bool PlayerPrefsExtension::TryParse<bool>(std::string_view);
template int PlayerPrefsExtension::TryParse<int>(std::string_view);
template std::string PlayerPrefsExtension::TryParse<std::string>(std::string_view);

}  // namespace rh
