#pragma once
// A bounded map that forgets the entry used least recently when it grows past its capacity. The eviction hook
// sees each value that leaves (on eviction, Erase and Clear) so that it can free what the value owns.
//
// Hash and KeyEqual may be transparent (declare is_transparent) to look up with a cheaper key type than the one
// stored, e.g. a string_view for a stored string.
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace rh {

template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class LruCache {
public:
    using EvictHook = std::function<void(Value&)>;

    explicit LruCache(std::size_t capacity, EvictHook onEvict = {})
        : capacity_(capacity < 1 ? 1 : capacity), onEvict_(std::move(onEvict)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value under the key, now the most recently used; null when absent.
    template <class K>
    Value* Find(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }

    // Stores the value (replacing any under the same key) as the most recently used, then evicts past capacity.
    Value& Insert(Key key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) {
            Evicted(it->second->second);
            it->second->second = std::move(value);
            entries_.splice(entries_.begin(), entries_, it->second);
            return it->second->second;
        }
        entries_.emplace_front(std::move(key), std::move(value));
        index_.emplace(entries_.front().first, entries_.begin());
        while (entries_.size() > capacity_) {
            auto last = std::prev(entries_.end());
            Evicted(last->second);
            index_.erase(last->first);
            entries_.erase(last);
        }
        return entries_.front().second;
    }

    template <class K>
    bool Erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        auto entry = it->second;
        Evicted(entry->second);
        index_.erase(it);
        entries_.erase(entry);
        return true;
    }

    void Clear() {
        for (auto& e : entries_)
            Evicted(e.second);
        index_.clear();
        entries_.clear();
    }

    std::size_t Size() const { return entries_.size(); }
    std::size_t Capacity() const { return capacity_; }

private:
    void Evicted(Value& v) {
        if (onEvict_) onEvict_(v);
    }

    using Entries = std::list<std::pair<Key, Value>>;
    std::size_t capacity_;
    EvictHook onEvict_;
    Entries entries_;
    std::unordered_map<Key, typename Entries::iterator, Hash, KeyEqual> index_;
};

}  // namespace rh
