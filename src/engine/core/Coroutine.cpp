#include "engine/core/Coroutine.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {

enum WaitKind { kSeconds = 0, kRealtime = 1, kUntil = 2, kEndOfFrame = 3, kNextFrame = 4, kNone = 5 };

struct CoroutineTask {
    uint64_t id = 0;
    Coroutine::Handle root;
    std::coroutine_handle<> leaf;
    const void* ownerKey = nullptr;
    std::weak_ptr<void> owner;
    bool hasOwner = false;
    int kind = kNone;
    double target = 0;
    long frame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
};

namespace {

// Every running sequence, in start order, with indexes by id and by owner key so that stopping one sequence
// or every sequence of an owner (each component of an object returned to a pool) costs what that owner has,
// not what the whole game runs.
struct Scheduler {
    std::vector<std::unique_ptr<CoroutineTask>> tasks;
    std::unordered_map<uint64_t, CoroutineTask*> byId;
    std::unordered_map<const void*, std::vector<CoroutineTask*>> byOwner;
    size_t finished = 0;  // destroyed tasks still in `tasks`, awaiting compaction
    uint64_t nextId = 1;
    bool iterating = false;
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

void Unindex(Scheduler& s, CoroutineTask& t) {
    s.byId.erase(t.id);
    if (!t.ownerKey) return;
    auto it = s.byOwner.find(t.ownerKey);
    if (it == s.byOwner.end()) return;
    std::vector<CoroutineTask*>& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == &t) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    }
    if (list.empty()) s.byOwner.erase(it);
}

void DestroyTask(CoroutineTask& t) {
    if (t.root) {
        Scheduler& s = S();
        Unindex(s, t);
        ++s.finished;
        t.root.destroy();
        t.root = {};
    }
}

// Resumes the waiting leaf; returns true when the task is finished (done or stopped).
bool Resume(CoroutineTask& t) {
    t.kind = kNone;
    t.predicate = nullptr;
    t.running = true;
    t.leaf.resume();
    t.running = false;
    if (t.stopRequested || !t.root || t.root.done()) {
        DestroyTask(t);
        return true;
    }
    return false;
}

void CompactNow() {
    Scheduler& s = S();
    if (s.finished == 0) return;
    auto& v = s.tasks;
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& t) { return !t->root; }), v.end());
    s.finished = 0;
}

// Between phases, finished tasks are only swept once they are half the list: a stop costs what it stops.
void Compact() {
    Scheduler& s = S();
    if (s.finished * 2 >= s.tasks.size()) CompactNow();
}

bool Ready(CoroutineTask& t, bool endOfFrame) {
    switch (t.kind) {
        case kSeconds: return !endOfFrame && Time::time() >= t.target;
        case kRealtime: return !endOfFrame && Time::unscaledTime() >= t.target;
        case kUntil: return !endOfFrame && (!t.predicate || t.predicate());
        case kNextFrame: return !endOfFrame && Time::frameCount() > t.frame;
        case kEndOfFrame: return endOfFrame;
        default: return false;
    }
}

void RunPhase(bool endOfFrame) {
    Scheduler& s = S();
    s.iterating = true;
    size_t n = s.tasks.size();
    for (size_t i = 0; i < n && i < s.tasks.size(); ++i) {
        CoroutineTask& t = *s.tasks[i];
        if (!t.root || t.running) continue;
        if (t.stopRequested || (t.hasOwner && t.owner.expired())) {
            DestroyTask(t);
            continue;
        }
        if (Ready(t, endOfFrame)) Resume(t);
    }
    s.iterating = false;
    CompactNow();
}

}  // namespace

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (h.promise().continuation) return h.promise().continuation;
    return std::noop_coroutine();
}

void Coroutine::WaitAwaiter::await_suspend(Handle h) {
    CoroutineTask* t = h.promise().task;
    if (!t) return;
    t->leaf = h;
    t->kind = kind;
    t->predicate = std::move(predicate);
    t->frame = Time::frameCount();
    if (kind == kSeconds) t->target = Time::time() + amount;
    if (kind == kRealtime) t->target = Time::unscaledTime() + amount;
}

Coroutine::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

std::coroutine_handle<> Coroutine::ChildAwaiter::await_suspend(Handle parent) {
    child.promise().continuation = parent;
    child.promise().task = parent.promise().task;
    return child;
}

void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("Timed sequence failed: {}", e.what());
    } catch (...) {
        Log::Error("Timed sequence failed with an unknown error");
    }
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (h_) h_.destroy();
}

CoroutineHandle Coroutines::Start(Coroutine routine, const void* ownerKey, std::weak_ptr<void> owner) {
    Coroutine::Handle h = routine.Release();
    if (!h) return {};
    Scheduler& s = S();
    auto task = std::make_unique<CoroutineTask>();
    task->id = s.nextId++;
    task->root = h;
    task->leaf = h;
    task->ownerKey = ownerKey;
    task->hasOwner = !owner.expired();
    task->owner = std::move(owner);
    h.promise().task = task.get();
    CoroutineTask* raw = task.get();
    s.byId.emplace(raw->id, raw);
    if (ownerKey) s.byOwner[ownerKey].push_back(raw);
    s.tasks.push_back(std::move(task));
    CoroutineHandle handle{raw->id};
    // Runs at once up to its first wait.
    if (Resume(*raw) && !s.iterating) Compact();
    return handle;
}

void Coroutines::Stop(CoroutineHandle handle) {
    if (!handle) return;
    Scheduler& s = S();
    auto it = s.byId.find(handle.id);
    if (it == s.byId.end()) return;
    CoroutineTask& t = *it->second;
    if (t.running) {
        t.stopRequested = true;
    } else {
        DestroyTask(t);
    }
    if (!s.iterating) Compact();
}

void Coroutines::StopAll(const void* ownerKey) {
    if (!ownerKey) return;
    Scheduler& s = S();
    auto it = s.byOwner.find(ownerKey);
    if (it == s.byOwner.end()) return;
    // A copy: destroying a task takes it out of the owner's list.
    const std::vector<CoroutineTask*> owned = it->second;
    for (CoroutineTask* t : owned) {
        if (!t->root) continue;
        if (t->running) {
            t->stopRequested = true;
        } else {
            DestroyTask(*t);
        }
    }
    if (!s.iterating) Compact();
}

bool Coroutines::IsRunning(CoroutineHandle handle) {
    Scheduler& s = S();
    auto it = s.byId.find(handle.id);
    return it != s.byId.end() && it->second->root && !it->second->stopRequested;
}

size_t Coroutines::Count() {
    size_t n = 0;
    for (auto& t : S().tasks) n += (t->root && !t->stopRequested) ? 1 : 0;
    return n;
}

void Coroutines::RunFramePhase() { RunPhase(false); }
void Coroutines::RunEndOfFramePhase() { RunPhase(true); }

void Coroutines::Clear() {
    Scheduler& s = S();
    for (auto& t : s.tasks) {
        if (!t->running) DestroyTask(*t);
    }
    if (!s.iterating) CompactNow();
}

}  // namespace rh
