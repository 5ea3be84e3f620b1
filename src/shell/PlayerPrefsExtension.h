#pragma once
// Lists in the saved-state stores: the items' texts joined by a single comma, without spaces or a trailing
// comma. Integers are written in decimal, booleans as "True" or "False", texts as they are (an item must not
// contain a comma). A missing or empty list is written as the empty text, and the empty text (or an absent
// key) reads back as no list at all, not as an empty one.
//
// The last argument of every operation picks the store: the progress store when true, the settings store
// when false. The operations share one text buffer: main thread only, not re-entrant.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace rh {

template <class T>
concept SavedListItem = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::string>;

class PlayerPrefsExtension {
public:
    static KeyValueStore& Store(bool isSecured);

    template <SavedListItem T>
    static void SetList(std::string_view key, const std::vector<T>& list, bool isSecured);
    template <SavedListItem T>
    static void SetList(std::string_view key, const std::optional<std::vector<T>>& list, bool isSecured) {
        if (list) {
            SetList<T>(key, *list, isSecured);
        } else {
            SetList<T>(key, std::vector<T>{}, isSecured);
        }
    }

    // Splits the saved text at every comma and converts each piece with TryParse: a boolean or integer piece
    // that cannot be converted becomes false or 0 (and is logged); an empty text piece is left out.
    template <SavedListItem T>
    static std::optional<std::vector<T>> GetList(std::string_view key, bool isSecured);

    // The text as a T: booleans are "True" or "False" in any case, integers are 32-bit decimal numbers, both
    // with surrounding white space allowed. An empty text gives the type's default quietly; a text that does
    // not convert is logged as "TryParse error : value : {0} to Type : {1} " and gives the default.
    template <SavedListItem T>
    static T TryParse(std::string_view value);

    static void SetListInt(std::string_view key, const std::vector<int>& list, bool isSecured);
    static void SetListInt(std::string_view key, const std::optional<std::vector<int>>& list, bool isSecured);
    // Like GetList<int>, except that a piece that is not an integer is logged as
    // "GetListInt error : parse to int failed : " followed by the piece and left out of the list.
    static std::optional<std::vector<int>> GetListInt(std::string_view key, bool isSecured);

    // The conversions behind the operations above, for tools and tests.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);
};

}  // namespace rh
