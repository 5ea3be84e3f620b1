#pragma once
// A list of callbacks called together, in the order they were added (the "+= handler" of game objects).
// Add returns an id for Remove; callbacks added with an owner token can all be removed with RemoveAll.
// An invocation calls the list as it stood when it began (handlers added meanwhile wait for the next one,
// handlers removed meanwhile are still called), like the event bus. The list is an immutable vector
// replaced on change, so invoking allocates nothing.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rh {

template <class... Args>
class MulticastDelegate {
public:
    using Handler = std::function<void(Args...)>;

    MulticastDelegate() = default;
    // Subscriptions belong to one object: copies start empty.
    MulticastDelegate(const MulticastDelegate&) {}
    MulticastDelegate& operator=(const MulticastDelegate&) { return *this; }

    // Returns the id to remove it with (never 0); an empty handler is not added and gives 0.
    int Add(Handler handler) { return Add(nullptr, std::move(handler)); }
    int Add(const void* owner, Handler handler) {
        if (!handler) return 0;
        auto next = std::make_shared<Entries>();
        if (entries_) {
            next->reserve(entries_->size() + 1);
            *next = *entries_;
        }
        const int id = nextId_++;
        next->push_back(Entry{id, owner, std::move(handler)});
        entries_ = std::move(next);
        return id;
    }

    void Remove(int id) {
        RemoveIf([id](const Entry& e) { return e.id == id; });
    }
    void RemoveAll(const void* owner) {
        if (owner != nullptr) RemoveIf([owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() { entries_.reset(); }

    bool Empty() const { return !entries_ || entries_->empty(); }
    size_t Count() const { return entries_ ? entries_->size() : 0; }

    void Invoke(Args... args) const {
        std::shared_ptr<const Entries> snapshot = entries_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot)
            e.handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        int id;
        const void* owner;
        Handler handler;
    };
    using Entries = std::vector<Entry>;

    template <class Pred>
    void RemoveIf(Pred pred) {
        if (!entries_) return;
        bool any = false;
        for (const Entry& e : *entries_)
            any = any || pred(e);
        if (!any) return;
        auto next = std::make_shared<Entries>();
        for (const Entry& e : *entries_) {
            if (!pred(e)) next->push_back(e);
        }
        if (next->empty()) {
            entries_.reset();
        } else {
            entries_ = std::move(next);
        }
    }

    std::shared_ptr<const Entries> entries_;
    int nextId_ = 1;
};

}  // namespace rh
