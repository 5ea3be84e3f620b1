/*
 * Turns profile values into what the key-value store holds and back. The readers check the stored
 * type, range or syntax, and fall back to a default, a clamped value or no date instead of
 * failing. GetIndex builds on GetInt, and ParseDateText walks its text with the two small read
 * helpers, which share one position. Two functions keep a static string between calls, so they
 * must not run on several threads at once.
 */
#include "shell/ProfileDataUtils.h"

#include <algorithm>

#include <fmt/format.h>

#include <cctype>
#include <limits>

#include "engine/core/Log.h"
#include "framework/time/TimeUtils.h"

namespace rh {

namespace {

// A damaged value can be long; the log keeps its start.
std::string Excerpt(std::string_view text) {
    // The limit counts bytes, so an excerpt is at most 43 bytes long with its three dots.
    constexpr size_t MAX_LENGTH = 40;
    if (text.size() <= MAX_LENGTH) return std::string(text);
    return std::string(text.substr(0, MAX_LENGTH)) + "...";
}

// Stops at maxDigits even if more digits follow, and leaves the rest for the next read to reject:
// "123/" read with a maximum of 2 gives 12, then the expected '/' meets '3'. The small maximum
// also keeps the value from overflowing. On failure `out` is untouched, but `pos` may have moved.
bool ReadNumber(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& out) {
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits) return false;
    out = value;
    return true;
}

// Moves the position only on a match.
bool ReadChar(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

// The text is cleared before the arguments are read, so none of the views may point into
// `builder`. Digits and a leading capital get an underscore too: "x2Speed" gives "X_2_SPEED" and
// "Gold" gives "_GOLD". Changing this rule changes the keys, and values saved under the old ones
// would no longer be found.
std::string ProfileDataUtils::GetPlayerPrefsKeyByFieldName(std::string_view fieldName, std::string_view optionalPrefix,
                                                           std::string_view optionalSuffix, std::string* builder) {
    static std::string shared;
    std::string& text = builder ? *builder : shared;
    text.clear();
    // Room for the worst case, where every character of the name needs an underscore.
    text.reserve(optionalPrefix.size() + fieldName.size() * 2 + optionalSuffix.size());
    text.append(optionalPrefix);
    for (char c : fieldName) {
        if (c >= 'a' && c <= 'z') {
            text.push_back(static_cast<char>(c - 'a' + 'A'));
        } else {
            text.push_back('_');
            text.push_back(c);
        }
    }
    text.append(optionalSuffix);
    // Returns a copy, so the result stays valid when the next call refills the buffer.
    return text;
}

BigInteger ProfileDataUtils::GetBigInteger(const KeyValueStore& store, std::string_view key,
                                           const BigInteger& defaultValue) {
    // The type is looked up first so that an absent key, which is normal on a first run, gives the
    // default without an error in the log.
    std::optional<KeyValueType> type = store.TypeOf(key);
    if (!type) return defaultValue;
    if (*type == KeyValueType::Int) return BigInteger(static_cast<long long>(store.GetInt(key)));
    if (*type != KeyValueType::String) {
        Log::Errorf("Saved value \"{}\" is not a decimal number; using {}", key, defaultValue.ToString());
        return defaultValue;
    }
    const std::string text = store.GetString(key);
    if (std::optional<BigInteger> value = BigInteger::TryParse(text)) return std::move(*value);
    Log::Errorf("Saved value \"{}\" is not a decimal number (\"{}\"); using {}", key, Excerpt(text),
                defaultValue.ToString());
    return defaultValue;
}

void ProfileDataUtils::SetBigInteger(KeyValueStore& store, std::string_view key, const BigInteger& value) {
    static std::string text;
    value.ToString(text);
    store.SetString(key, text);
}

// Clamps to the nearest end: with a count of 5, a saved 7 gives 4 and a saved -3 gives 0. The
// default is held to the same range. A count of 0 or less gives 0, which is no valid index into an
// empty list, so the caller must check for that.
int ProfileDataUtils::GetIndex(const KeyValueStore& store, std::string_view key, int defaultValue, int count) {
    const int value = GetInt(store, key, defaultValue);
    const int last = count > 0 ? count - 1 : 0;
    if (value >= 0 && value <= last) return value;
    const int held = std::clamp(value, 0, last);
    Log::Errorf("Saved value \"{}\" = {} is out of range; using {}", key, value, held);
    return held;
}

int ProfileDataUtils::GetInt(const KeyValueStore& store, std::string_view key, int defaultValue) {
    // Read as 64 bits and compared before narrowing; a direct cast would turn a huge value into an
    // unrelated number instead of the nearest limit.
    const int64_t value = store.GetInt(key, defaultValue);
    constexpr int64_t MIN = std::numeric_limits<int>::min();
    constexpr int64_t MAX = std::numeric_limits<int>::max();
    if (value < MIN || value > MAX) {
        const int held = value < MIN ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        Log::Errorf("Saved value \"{}\" = {} is out of range; using {}", key, value, held);
        return held;
    }
    return static_cast<int>(value);
}

bool ProfileDataUtils::GetBool(const KeyValueStore& store, std::string_view key, bool defaultValue) {
    // The default travels as 1 or 0, so an absent key passes the same test as a saved one. A saved
    // 2 reads as false.
    return store.GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ProfileDataUtils::SetBool(KeyValueStore& store, std::string_view key, bool value) {
    store.SetInt(key, value ? 1 : 0);
}

std::optional<DateTime> ProfileDataUtils::GetDateSeconds(const KeyValueStore& store, std::string_view key) {
    // Absent reads as 0, which puts a missing key and a saved 0 on the same path to no date.
    const int64_t seconds = store.GetInt(key, 0);
    if (seconds <= 0) return std::nullopt;
    return TimeUtils::ConvertToDateTime(seconds);
}

// A date at or before the start of the count is stored as 0 or less, and so reads back as no date.
void ProfileDataUtils::SetDateSeconds(KeyValueStore& store, std::string_view key, const DateTime& date) {
    store.SetInt(key, TimeUtils::ConvertToTimeInSecond(date));
}

std::string ProfileDataUtils::FormatDateText(const DateTime& date) {
    const int hour = date.Hour();
    // Midnight and noon both show as 12: hour 0 gives 12 AM, 12 gives 12 PM and 15 gives 3 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", date.Month(), date.Day(), date.Year(), hour12, date.Minute(),
                       date.Second(), hour < 12 ? "AM" : "PM");
}

// Works in two passes: first the shape, field by field, then the ranges. Any mismatch gives no
// date, never a partly read one.
std::optional<DateTime> ProfileDataUtils::ParseDateText(std::string_view text) {
    size_t pos = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, pos, 1, 2, month) || !ReadChar(text, pos, '/')) return std::nullopt;
    if (!ReadNumber(text, pos, 1, 2, day) || !ReadChar(text, pos, '/')) return std::nullopt;
    if (!ReadNumber(text, pos, 4, 4, year) || !ReadChar(text, pos, ' ')) return std::nullopt;
    if (!ReadNumber(text, pos, 1, 2, hour) || !ReadChar(text, pos, ':')) return std::nullopt;
    if (!ReadNumber(text, pos, 2, 2, minute) || !ReadChar(text, pos, ':')) return std::nullopt;
    if (!ReadNumber(text, pos, 2, 2, second) || !ReadChar(text, pos, ' ')) return std::nullopt;
    // Exactly two characters must remain, which rejects trailing text and makes the two reads
    // below stay inside the view.
    if (text.size() - pos != 2) return std::nullopt;
    // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
    const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
    if ((a != 'A' && a != 'P') || m != 'M') return std::nullopt;
    // The month is checked before DaysInMonth is called with it, so keep this order. Lower bounds
    // are needed because "0" and "0000" pass as digits.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
    if (hour < 1 || hour > 12 || minute > 59 || second > 59) return std::nullopt;
    // Reverses the 12-hour form: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    const int hour24 = hour % 12 + (a == 'P' ? 12 : 0);
    return DateTime::FromCivil(year, month, day, hour24, minute, second);
}

DateTime ProfileDataUtils::MinDate() {
    return DateTime::FromCivil(1, 1, 1);
}

size_t ProfileDataUtils::CountUtf8CodePoints(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        // Every byte that is not a continuation byte (10xxxxxx) starts a code point.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Cuts just before the code point that would exceed the limit, so the bytes of the last one kept
// stay together. For "aéb" with a limit of 2, the 'b' at byte 3 is one too many and the first
// three bytes are returned. A limit of 0 gives an empty text.
std::string ProfileDataUtils::CapUtf8(std::string_view text, size_t maxCodePoints) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes belong to the code point already counted, so they can neither raise
        // the count nor be a place to cut.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count == maxCodePoints) return std::string(text.substr(0, i));
        ++count;
    }
    return std::string(text);
}

}  // namespace rh
