#pragma once
// Helpers on arrays, lists and maps: emptiness, a random element, and the game's shuffle.
#include <type_traits>
#include <climits>
#include <cstddef>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace rh {

class ArrayAndListExtensions {
public:
    // True when the collection is absent or holds nothing.
    template <class Collection>
    static bool IsNullOrEmpty(const Collection* collection) {
        return collection == nullptr || collection->empty();
    }
    template <class Collection>
        requires(!std::is_pointer_v<Collection>)
    static bool IsNullOrEmpty(const Collection& collection) {
        return collection.empty();
    }

    // The element at a uniform random index. Callers check for an empty list first; on an empty one the
    // mistake is logged and the default value (none, 0) comes back.
    template <class List>
    static typename List::value_type GetRandomElement(const List& list) {
        if (list.empty()) {
            Log::Error("GetRandomElement on an empty list");
            return typename List::value_type{};
        }
        const size_t count = list.size() > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : list.size();
        return list[static_cast<size_t>(Random::Range(0, static_cast<int>(count)))];
    }

    // Permutes in place: for i from the last index down to 1, swaps element i with one at a uniform index
    // below i (never i itself). The result is always a single cycle: with two or more elements, none stays
    // in its place.
    template <class List>
    static void ShuffleList(List& list) {
        const size_t count = list.size() > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : list.size();
        for (size_t i = count; i-- > 1;) {
            const size_t j = static_cast<size_t>(Random::Range(0, static_cast<int>(i)));
            using std::swap;
            swap(list[i], list[j]);
        }
    }
};

}  // namespace rh
