#pragma once
// A min-priority queue paired with a set of the queued elements, so that "is it queued?" is a hash lookup.
// An element enqueued twice is queued twice while the set holds it once; callers that test Contains before
// Enqueue never do that.
#include <functional>
#include <queue>
#include <unordered_set>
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
        set_.reserve(initialCapacity);
    }

    void Enqueue(const T& element, TPriority priority) {
        queue_.push({priority, order_++, element});
        set_.insert(element);
    }
    // The element of lowest priority (the earliest queued among equals). The queue must not be empty.
    T Dequeue() {
        T element = queue_.top().element;
        queue_.pop();
        set_.erase(element);
        return element;
    }
    const T& Peek() const { return queue_.top().element; }
    bool Contains(const T& element) const { return set_.count(element) != 0; }
    void Clear() {
        while (!queue_.empty())
            queue_.pop();
        set_.clear();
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
    using Entries = std::vector<Entry>;
    using Queue = std::priority_queue<Entry, Entries, Later>;
    Queue queue_;
    std::unordered_set<T, Hash> set_;
    unsigned long long order_ = 0;
};

}  // namespace rh
