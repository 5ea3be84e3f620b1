#pragma once
// A min-priority queue paired with a set of the queued elements, so that "is it queued?" is a hash lookup.
// An element enqueued twice is queued twice while the set holds it once; callers that test Contains before
// Enqueue never do that. Both parts keep their storage across Clear, so a container reused for search after
// search allocates only when it grows.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace rh {

template <class T, class TPriority, class Hash = std::hash<T>>
class HashSetPriorityQueue {
public:
    HashSetPriorityQueue() = default;
    explicit HashSetPriorityQueue(size_t initialCapacity) {
        Entries storage;
        storage.reserve(initialCapacity);
        queue_ = Queue(Later{}, std::move(storage));
        set_.Rehash(initialCapacity * 2);
    }

    void Enqueue(const T& element, TPriority priority) {
        queue_.push({priority, order_++, element});
        set_.Insert(element);
    }
    // The element of lowest priority (the earliest queued among equals). The queue must not be empty.
    T Dequeue() {
        T element = queue_.top().element;
        queue_.pop();
        set_.Erase(element);
        return element;
    }
    const T& Peek() const { return queue_.top().element; }
    bool Contains(const T& element) const { return set_.Contains(element); }
    void Clear() {
        while (!queue_.empty())
            queue_.pop();
        set_.Clear();
        order_ = 0;
    }
    size_t Count() const { return queue_.size(); }

private:
    struct Entry {
        TPriority priority;
        unsigned long long order;
        T element;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            if (b.priority < a.priority) return true;
            if (a.priority < b.priority) return false;
            return a.order > b.order;
        }
    };
    // Open addressing with linear probing; erased slots are marked and reused, and Clear empties all.
    class FlatSet {
    public:
        void Insert(const T& key) {
            if ((used_ + 1) * 2 > keys_.size()) Rehash(std::max<size_t>(16, keys_.size() * 2));
            const size_t mask = keys_.size() - 1;
            size_t reuse = SIZE_MAX;
            for (size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
                if (state_[i] == FULL && keys_[i] == key) return;
                if (state_[i] == ERASED && reuse == SIZE_MAX) reuse = i;
                if (state_[i] == EMPTY) {
                    if (reuse == SIZE_MAX) {
                        reuse = i;
                        ++used_;
                    }
                    break;
                }
            }
            keys_[reuse] = key;
            state_[reuse] = FULL;
        }
        void Erase(const T& key) {
            if (const size_t i = Find(key); i != SIZE_MAX) state_[i] = ERASED;
        }
        bool Contains(const T& key) const { return Find(key) != SIZE_MAX; }
        void Clear() {
            std::fill(state_.begin(), state_.end(), EMPTY);
            used_ = 0;
        }
        // Room for at least `capacity` slots (a power of two); the elements held stay.
        void Rehash(size_t capacity) {
            size_t size = 16;
            while (size < capacity)
                size *= 2;
            if (size < keys_.size()) return;
            std::vector<T> keys(size);
            std::vector<uint8_t> state(size, EMPTY);
            keys.swap(keys_);
            state.swap(state_);
            used_ = 0;
            for (size_t i = 0; i < keys.size(); ++i)
                if (state[i] == FULL) Insert(keys[i]);
        }

    private:
        static constexpr uint8_t EMPTY = 0, FULL = 1, ERASED = 2;
        size_t Find(const T& key) const {
            if (keys_.empty()) return SIZE_MAX;
            const size_t mask = keys_.size() - 1;
            for (size_t i = Hash{}(key)&mask, n = 0; n < keys_.size(); i = (i + 1) & mask, ++n) {
                if (state_[i] == EMPTY) return SIZE_MAX;
                if (state_[i] == FULL && keys_[i] == key) return i;
            }
            return SIZE_MAX;
        }
        std::vector<T> keys_;
        std::vector<uint8_t> state_;
        size_t used_ = 0;  // slots full or erased
    };
    using Entries = std::vector<Entry>;
    using Queue = std::priority_queue<Entry, Entries, Later>;
    Queue queue_;
    FlatSet set_;
    unsigned long long order_ = 0;
};

}  // namespace rh
