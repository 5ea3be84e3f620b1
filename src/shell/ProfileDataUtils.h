#pragma once
// The saved-value conventions that every profile follows: keys built from field names, big numbers as
// decimal text, booleans as 1 or 0, dates as seconds since 2015 or as date text, and texts of capped length.
//
// Readers never trust the store: a value that cannot be read is logged with its key and replaced by the
// profile's default, so one damaged key never stops the rest of a profile from loading.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/BigInteger.h"
#include "engine/core/DateTime.h"
#include "engine/storage/KeyValueStore.h"

namespace rh {

class ProfileDataUtils {
public:
    // The prefix, then the field name with every lower-case ASCII letter in upper case and every other
    // character preceded by an underscore, then the suffix: ("currentLevel", "ZOMBIE_CAPTURE_") gives
    // "ZOMBIE_CAPTURE_CURRENT_LEVEL". The text is built in `builder` when one is given (its storage is
    // reused), else in a shared one; main thread only.
    static std::string GetPlayerPrefsKeyByFieldName(std::string_view fieldName, std::string_view optionalPrefix = {},
                                                    std::string_view optionalSuffix = {},
                                                    std::string* builder = nullptr);

    // A big number saved as decimal text. An absent key gives `defaultValue`; a value that is not decimal
    // text is logged as an error naming the key and gives `defaultValue` as well. A whole number saved as
    // an integer is taken as it is.
    static BigInteger GetBigInteger(const KeyValueStore& store, std::string_view key,
                                    const BigInteger& defaultValue = BigInteger());
    static void SetBigInteger(KeyValueStore& store, std::string_view key, const BigInteger& value);

    // A 32-bit integer. A saved value outside the 32-bit range is logged and held at the range's end.
    static int GetInt(const KeyValueStore& store, std::string_view key, int defaultValue);
    // An int that indexes a list of `count` entries; a saved value outside it is logged and held at the range.
    static int GetIndex(const KeyValueStore& store, std::string_view key, int defaultValue, int count);
    // A boolean saved as an integer: true only when the value is exactly 1.
    static bool GetBool(const KeyValueStore& store, std::string_view key, bool defaultValue);
    static void SetBool(KeyValueStore& store, std::string_view key, bool value);

    // A date saved as whole seconds since 2015-01-01 00:00 local time; 0 or less (or absent) is no date.
    static std::optional<DateTime> GetDateSeconds(const KeyValueStore& store, std::string_view key);
    static void SetDateSeconds(KeyValueStore& store, std::string_view key, const DateTime& date);

    // The date text of saved state: the general date-and-time form "M/d/yyyy h:mm:ss AM" (the seconds
    // are whole; a fraction is cut off). Parsing accepts exactly that form, AM or PM in any case.
    static std::string FormatDateText(const DateTime& date);
    static std::optional<DateTime> ParseDateText(std::string_view text);
    // The earliest date (0001-01-01 00:00:00): what an unreadable or absent date text stands for.
    static DateTime MinDate();

    // `text` cut to at most `maxCodePoints` UTF-8 code points (never inside a character).
    static std::string CapUtf8(std::string_view text, size_t maxCodePoints);
    static size_t CountUtf8CodePoints(std::string_view text);
};

}  // namespace rh
