#pragma once
// Helpers on maps (std::map, std::unordered_map and the like).
#include <utility>

namespace rh {

class DictionaryExtenstions {
public:
    // Adds the pair and returns true when the key is absent; returns false and leaves the map unchanged when
    // it is present.
    template <class Map, class Key, class Value>
    static bool AddIfKeyNotPresent(Map& dict, Key&& key, Value&& value) {
        return dict.try_emplace(std::forward<Key>(key), std::forward<Value>(value)).second;
    }

    // Adds the pair, or overwrites the value of an existing key.
    template <class Map, class Key, class Value>
    static void AddOrUpdate(Map& dict, Key&& key, Value&& value) {
        dict.insert_or_assign(std::forward<Key>(key), std::forward<Value>(value));
    }
};

}  // namespace rh
