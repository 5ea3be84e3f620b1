#include "engine/core/Coroutine.h"

#include <algorithm>
#include <exception>
#include <memory_resource>
#include <new>
#include <unordered_map>
#include <vector>

#include "engine/core/BlockRecycler.h"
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
    // A new number at every wait, so that the lists below can tell a stale entry from the current wait.
    uint64_t waitSerial = 0;
};

namespace {

// A wait that the scheduler looks at: the task and which of its waits.
struct WaitEntry {
    uint64_t id;
    uint64_t serial;
};

// A timed wait, kept by due time so that a phase looks only at the waits that are due.
struct TimedEntry {
    double target;
    uint64_t id;
    uint64_t serial;
};

bool LaterDue(const TimedEntry& a, const TimedEntry& b) {
    return a.target != b.target ? a.target > b.target : a.id > b.id;
}

// The timed waits on one clock. Most sequences wait the same few lengths again and again (an effect's life, a
// shot's last moment): the waits of one length are made in due order, since the clock never goes back, so
// each length has a queue whose front is its next due wait. Other lengths, and a wait that would be out of
// order in its queue (a clock that was reset), go to a heap.
class TimedWaits {
public:
    void Push(double amount, const TimedEntry& e) {
        for (Lane& lane : lanes_) {
            if (lane.amount != amount) continue;
            if (lane.head < lane.entries.size() && lane.entries.back().target > e.target) break;
            lane.entries.push_back(e);
            ++queued_;
            return;
        }
        if (lanes_.size() < MAX_LANES && std::none_of(lanes_.begin(), lanes_.end(),
                                                      [amount](const Lane& l) { return l.amount == amount; })) {
            lanes_.push_back(Lane{amount, {e}, 0});
            ++queued_;
            return;
        }
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), LaterDue);
    }

    // Moves the waits due by `now` to `out`, in no particular order.
    template <class IsCurrent>
    void PopDue(double now, std::vector<WaitEntry>& out, size_t live, IsCurrent&& isCurrent) {
        // Stopped sequences leave their entries behind; sweep them once they outnumber the live sequences.
        if (heap_.size() > 64 && heap_.size() > 2 * live) {
            heap_.erase(std::remove_if(heap_.begin(), heap_.end(), [&](const TimedEntry& e) { return !isCurrent(e); }),
                        heap_.end());
            std::make_heap(heap_.begin(), heap_.end(), LaterDue);
        }
        if (queued_ > 64 && queued_ > 2 * live) {
            queued_ = 0;
            for (Lane& lane : lanes_) {
                auto kept = std::remove_if(lane.entries.begin() + static_cast<std::ptrdiff_t>(lane.head),
                                           lane.entries.end(), [&](const TimedEntry& e) { return !isCurrent(e); });
                lane.entries.erase(kept, lane.entries.end());
                lane.entries.erase(lane.entries.begin(), lane.entries.begin() + static_cast<std::ptrdiff_t>(lane.head));
                lane.head = 0;
                queued_ += lane.entries.size();
            }
        }
        while (!heap_.empty() && heap_.front().target <= now) {
            std::pop_heap(heap_.begin(), heap_.end(), LaterDue);
            out.push_back({heap_.back().id, heap_.back().serial});
            heap_.pop_back();
        }
        for (Lane& lane : lanes_) {
            std::vector<TimedEntry>& q = lane.entries;
            while (lane.head < q.size() && q[lane.head].target <= now) {
                out.push_back({q[lane.head].id, q[lane.head].serial});
                ++lane.head;
                --queued_;
            }
            // The done front is dropped once it is most of the queue (the storage stays).
            if (lane.head == q.size()) {
                q.clear();
                lane.head = 0;
            } else if (lane.head > 32 && lane.head * 2 > q.size()) {
                q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(lane.head));
                lane.head = 0;
            }
        }
    }

    void Clear() {
        heap_.clear();
        for (Lane& lane : lanes_) {
            lane.entries.clear();
            lane.head = 0;
        }
        queued_ = 0;
    }

private:
    static constexpr size_t MAX_LANES = 8;
    struct Lane {
        double amount;
        std::vector<TimedEntry> entries;  // due times never decrease
        size_t head;                      // the entries before it are done
    };
    std::vector<Lane> lanes_;
    size_t queued_ = 0;             // entries in the lanes, from their heads
    std::vector<TimedEntry> heap_;  // LaterDue
};

// Every running sequence, by slot and by owner key, so that stopping one sequence or every sequence of an
// owner (each component of an object returned to a pool) costs what that owner has, not what the whole game
// runs. A sequence's id holds its slot in the low SLOT_BITS bits and the number of its start above them: ids
// still grow with each start, and finding a sequence by id is one look at its slot. A phase resumes the due ones in start order (ids grow with each start): the timed waits that have come
// due, and the waits that must be asked every time (conditions, next frame, end of frame).
//
// A battle starts and ends sequences all the time (every shot, every effect): the index nodes come from a
// pool of their own, finished tasks are kept for the next start, and an owner's emptied list stays for its
// next sequence (pooled objects start the same ones again) until emptied lists outnumber the others.
struct Scheduler {
    // First: the indexes below give their storage back to it.
    std::pmr::unsynchronized_pool_resource nodes;
    std::vector<std::unique_ptr<CoroutineTask>> bySlot;
    std::vector<uint64_t> freeSlots;
    size_t live = 0;  // tasks in bySlot
    std::pmr::unordered_map<const void*, std::pmr::vector<CoroutineTask*>> byOwner{&nodes};
    size_t emptyOwners = 0;
    TimedWaits scaledWaits;
    TimedWaits realWaits;
    std::vector<WaitEntry> polledWaits;  // in id order once sorted
    bool polledSorted = true;
    std::vector<WaitEntry> due;
    std::vector<CoroutineTask*> stopScratch;  // StopAll's copy of an owner's list
    // Destroyed tasks stay allocated until no call that may still hold them is running; then they wait in
    // `spare` for the next start.
    std::vector<std::unique_ptr<CoroutineTask>> graveyard;
    std::vector<std::unique_ptr<CoroutineTask>> spare;
    int depth = 0;
    uint64_t nextStart = 1;
    bool iterating = false;
};

// As many spare tasks as fit in a megabyte: a big fight ends and starts thousands of sequences a frame.
constexpr size_t MAX_SPARE_TASKS = (size_t{1} << 20) / sizeof(CoroutineTask);

// Frees the dead tasks: they become spare tasks, as good as new.
void Recycle(Scheduler& s) {
    for (auto& t : s.graveyard) {
        if (s.spare.size() >= MAX_SPARE_TASKS) break;
        *t = CoroutineTask{};
        s.spare.push_back(std::move(t));
    }
    s.graveyard.clear();
}

// Drops the owners' emptied lists once they outnumber the others (owners that went away leave theirs).
void SweepEmptyOwners(Scheduler& s) {
    if (s.emptyOwners <= 64 || s.emptyOwners * 2 <= s.byOwner.size()) return;
    for (auto it = s.byOwner.begin(); it != s.byOwner.end();) {
        if (it->second.empty())
            it = s.byOwner.erase(it);
        else
            ++it;
    }
    s.emptyOwners = 0;
}

Scheduler& S() {
    static Scheduler s;
    return s;
}

// Marks a call into the scheduler; the outermost one frees the destroyed tasks on its way out.
struct Busy {
    Scheduler& s;
    explicit Busy(Scheduler& sched) : s(sched) { ++s.depth; }
    ~Busy() {
        if (--s.depth == 0) Recycle(s);
    }
};

constexpr int SLOT_BITS = 24;
constexpr uint64_t SLOT_MASK = (uint64_t{1} << SLOT_BITS) - 1;

CoroutineTask* Find(Scheduler& s, uint64_t id) {
    const uint64_t slot = id & SLOT_MASK;
    if (slot >= s.bySlot.size()) return nullptr;
    CoroutineTask* t = s.bySlot[slot].get();
    return t && t->id == id ? t : nullptr;
}

void Unindex(Scheduler& s, CoroutineTask& t) {
    if (t.ownerKey) {
        auto it = s.byOwner.find(t.ownerKey);
        if (it != s.byOwner.end()) {
            std::pmr::vector<CoroutineTask*>& list = it->second;
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i] == &t) {
                    list.erase(list.begin() + static_cast<long>(i));
                    if (list.empty()) {
                        ++s.emptyOwners;
                        SweepEmptyOwners(s);
                    }
                    break;
                }
            }
        }
    }
    const uint64_t slot = t.id & SLOT_MASK;
    if (slot < s.bySlot.size() && s.bySlot[slot].get() == &t) {
        s.graveyard.push_back(std::move(s.bySlot[slot]));
        s.freeSlots.push_back(slot);
        --s.live;
    }
}

void DestroyTask(CoroutineTask& t) {
    if (t.root) {
        Scheduler& s = S();
        Unindex(s, t);
        t.kind = kNone;
        Coroutine::Handle root = t.root;
        t.root = {};
        root.destroy();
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

bool IsCurrent(Scheduler& s, uint64_t id, uint64_t serial) {
    CoroutineTask* t = Find(s, id);
    return t && t->root && t->waitSerial == serial;
}

void PopDue(Scheduler& s, TimedWaits& waits, double now, std::vector<WaitEntry>& out) {
    waits.PopDue(now, out, s.live, [&s](const TimedEntry& e) { return IsCurrent(s, e.id, e.serial); });
}

void RunPhase(bool endOfFrame) {
    Scheduler& s = S();
    Busy busy(s);
    s.iterating = true;
    // What is looked at is fixed before anything runs: sequences started or waiting anew meanwhile wait for
    // the next phase.
    std::vector<WaitEntry> due = std::move(s.due);
    due.clear();
    if (!endOfFrame) {
        PopDue(s, s.scaledWaits, Time::time(), due);
        PopDue(s, s.realWaits, Time::unscaledTime(), due);
    }
    if (!s.polledSorted) {
        std::sort(s.polledWaits.begin(), s.polledWaits.end(),
                  [](const WaitEntry& a, const WaitEntry& b) { return a.id < b.id; });
        s.polledSorted = true;
    }
    size_t kept = 0;
    for (const WaitEntry& e : s.polledWaits) {
        if (!IsCurrent(s, e.id, e.serial)) continue;
        s.polledWaits[kept++] = e;
        due.push_back(e);
    }
    s.polledWaits.resize(kept);
    std::sort(due.begin(), due.end(), [](const WaitEntry& a, const WaitEntry& b) { return a.id < b.id; });
    for (const WaitEntry& e : due) {
        CoroutineTask* t = Find(s, e.id);
        if (!t || !t->root || t->running || t->waitSerial != e.serial) continue;
        if (t->stopRequested || (t->hasOwner && t->owner.expired())) {
            DestroyTask(*t);
            continue;
        }
        if (Ready(*t, endOfFrame)) Resume(*t);
    }
    s.iterating = false;
    due.clear();
    s.due = std::move(due);
}

}  // namespace

namespace {

// Sequence frames by size class (multiples of 64 bytes, up to 16 of them). Each class keeps up to a megabyte
// of spare blocks: enough for the thousands of short sequences a big fight ends and starts again within one
// frame (the effects and shots that wait to go back to their pools).
constinit thread_local BlockRecycler<64, 16> g_framePool{std::size_t{1} << 20};

}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
    return g_framePool.Take(size);
}

void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    g_framePool.Give(frame, size);
}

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
    const uint64_t serial = ++t->waitSerial;
    Scheduler& s = S();
    if (kind == kSeconds || kind == kRealtime) {
        t->target = (kind == kSeconds ? Time::time() : Time::unscaledTime()) + amount;
        (kind == kSeconds ? s.scaledWaits : s.realWaits).Push(amount, {t->target, t->id, serial});
        return;
    }
    if (!s.polledWaits.empty() && s.polledWaits.back().id > t->id) s.polledSorted = false;
    s.polledWaits.push_back({t->id, serial});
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
    Busy busy(s);
    uint64_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = s.bySlot.size();
        if (slot > SLOT_MASK) {
            Log::Error("Too many sequences are running at once; a new one is not started");
            h.destroy();
            return {};
        }
        s.bySlot.emplace_back();
    }
    std::unique_ptr<CoroutineTask> task;
    if (!s.spare.empty()) {
        task = std::move(s.spare.back());
        s.spare.pop_back();
    } else {
        task = std::make_unique<CoroutineTask>();
    }
    task->id = (s.nextStart++ << SLOT_BITS) | slot;
    task->root = h;
    task->leaf = h;
    task->ownerKey = ownerKey;
    task->hasOwner = !owner.expired();
    task->owner = std::move(owner);
    h.promise().task = task.get();
    CoroutineTask* raw = task.get();
    if (ownerKey) {
        auto [it, added] = s.byOwner.try_emplace(ownerKey);
        if (!added && it->second.empty()) --s.emptyOwners;
        it->second.push_back(raw);
    }
    s.bySlot[slot] = std::move(task);
    ++s.live;
    CoroutineHandle handle{raw->id};
    // Runs at once up to its first wait.
    Resume(*raw);
    return handle;
}

void Coroutines::Stop(CoroutineHandle handle) {
    if (!handle) return;
    Scheduler& s = S();
    Busy busy(s);
    CoroutineTask* t = Find(s, handle.id);
    if (!t) return;
    if (t->running) {
        t->stopRequested = true;
    } else {
        DestroyTask(*t);
    }
}

void Coroutines::StopAll(const void* ownerKey) {
    if (!ownerKey) return;
    Scheduler& s = S();
    auto it = s.byOwner.find(ownerKey);
    if (it == s.byOwner.end()) return;
    Busy busy(s);
    // A copy: destroying a task takes it out of the owner's list. Its storage is kept for the next call
    // (pooled objects stop their sequences each time they go back); a nested call makes its own.
    std::vector<CoroutineTask*> owned;
    owned.swap(s.stopScratch);
    owned.assign(it->second.begin(), it->second.end());
    for (CoroutineTask* t : owned) {
        if (!t->root) continue;
        if (t->running) {
            t->stopRequested = true;
        } else {
            DestroyTask(*t);
        }
    }
    owned.clear();
    if (owned.capacity() > s.stopScratch.capacity()) owned.swap(s.stopScratch);
}

bool Coroutines::IsRunning(CoroutineHandle handle) {
    CoroutineTask* t = Find(S(), handle.id);
    return t && t->root && !t->stopRequested;
}

size_t Coroutines::Count() {
    size_t n = 0;
    for (const auto& t : S().bySlot)
        n += (t && t->root && !t->stopRequested) ? 1 : 0;
    return n;
}

void Coroutines::RunFramePhase() { RunPhase(false); }
void Coroutines::RunEndOfFramePhase() { RunPhase(true); }

void Coroutines::Clear() {
    Scheduler& s = S();
    Busy busy(s);
    std::vector<uint64_t> ids;
    ids.reserve(s.live);
    for (const auto& t : s.bySlot) {
        if (t) ids.push_back(t->id);
    }
    std::sort(ids.begin(), ids.end());
    for (uint64_t id : ids) {
        CoroutineTask* t = Find(s, id);
        if (t && !t->running) DestroyTask(*t);
    }
    if (s.live == 0) {
        s.scaledWaits.Clear();
        s.realWaits.Clear();
        s.polledWaits.clear();
        s.polledSorted = true;
    }
}

}  // namespace rh
