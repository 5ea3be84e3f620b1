#include "engine/core/MainThreadDispatcher.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Time.h"

namespace rh {

namespace {

// Float frame steps do not add up exactly (18 steps of 1/60 s fall short of 0.3 s by a hair).
constexpr double TIME_EPSILON = 1e-6;

struct Item {
    int id;
    long postedFrame;
    double remaining;
    MainThreadDispatcher::Callback callback;
};

std::vector<Item>& Pending() {
    static std::vector<Item> items;
    return items;
}

// The batch being run: a callback may cancel one that comes after it.
std::vector<Item>& Running() {
    static std::vector<Item> items;
    return items;
}

int nextId = 1;

int Add(double seconds, MainThreadDispatcher::Callback callback) {
    if (!callback) return 0;
    if (!(seconds > 0.0)) seconds = 0.0;  // also NaN
    const int id = nextId++;
    Pending().push_back(Item{id, Time::frameCount(), seconds, std::move(callback)});
    return id;
}

}  // namespace

int MainThreadDispatcher::Post(Callback callback) {
    return Add(0.0, std::move(callback));
}

int MainThreadDispatcher::PostAfter(double seconds, Callback callback) {
    return Add(seconds, std::move(callback));
}

bool MainThreadDispatcher::Cancel(int id) {
    if (id == 0) return false;
    for (auto* list : {&Pending(), &Running()}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->id == id && it->callback) {
                if (list == &Pending()) {
                    list->erase(it);
                } else {
                    it->callback = nullptr;
                }
                return true;
            }
        }
    }
    return false;
}

bool MainThreadDispatcher::IsPending(int id) {
    if (id == 0) return false;
    for (const auto* list : {&Pending(), &Running()}) {
        for (const Item& item : *list) {
            if (item.id == id && item.callback) return true;
        }
    }
    return false;
}

size_t MainThreadDispatcher::PendingCount() {
    size_t n = Pending().size();
    for (const Item& item : Running())
        n += item.callback ? 1 : 0;
    return n;
}

void MainThreadDispatcher::Clear() {
    Pending().clear();
    for (Item& item : Running())
        item.callback = nullptr;
}

void MainThreadDispatcher::RunFrame() {
    const long frame = Time::frameCount();
    const double delta = Time::unscaledDeltaTime();
    std::vector<Item>& pending = Pending();
    std::vector<Item>& running = Running();
    if (pending.empty() || !running.empty()) return;  // nothing to do, or called from inside a callback

    // A frame counter that went backwards (the engine's time was reset) counts as a later frame too.
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->postedFrame == frame) {
            ++it;
            continue;
        }
        it->remaining -= delta;
        if (it->remaining <= TIME_EPSILON) {
            running.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < running.size(); ++i) {
        if (!running[i].callback) continue;
        Callback callback = std::move(running[i].callback);
        running[i].callback = nullptr;
        callback();
    }
    running.clear();
}

}  // namespace rh
