#pragma once
// Timed sequences on the main thread, written as C++20 coroutines:
//
//   Coroutine Blink(Image* img) {
//       co_await WaitForSeconds{0.5f};      // scaled game time
//       co_await WaitForSecondsRealtime{1};  // real time, runs at time scale 0 too
//       co_await WaitUntil{[&] { return ready; }};
//       co_await WaitForEndOfFrame{};
//       co_await NextFrame{};
//       co_await OtherSequence();            // runs a nested sequence to its end
//   }
//   handle = component->StartCoroutine(Blink(img));
//
// A started sequence runs at once up to its first wait. Waits are checked once per frame after the
// components' Update (end-of-frame waits after the frame is drawn). Stopping a sequence destroys it and
// every nested sequence it is waiting on.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace rh {

struct CoroutineTask;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};
struct NextFrame {};

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct WaitAwaiter {
        int kind;
        double amount;
        std::function<bool()> predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Handle child;
        ~ChildAwaiter();
        ChildAwaiter(Handle c) : child(c) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(o.child) { o.child = {}; }
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        CoroutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from recycled blocks: effects and shots start the same few sequences all the time.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        WaitAwaiter await_transform(WaitForSeconds w) { return {0, w.seconds, {}}; }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {1, w.seconds, {}}; }
        WaitAwaiter await_transform(WaitUntil w) { return {2, 0, std::move(w.predicate)}; }
        WaitAwaiter await_transform(WaitWhile w) {
            auto p = std::move(w.predicate);
            return {2, 0, [p] { return !p(); }};
        }
        WaitAwaiter await_transform(WaitForEndOfFrame) { return {3, 0, {}}; }
        WaitAwaiter await_transform(NextFrame) { return {4, 0, {}}; }
        ChildAwaiter await_transform(Coroutine&& child) { return ChildAwaiter(child.Release()); }
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Coroutine& operator=(Coroutine&& o) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

// The scheduler of every running sequence.
class Coroutines {
public:
    // `ownerKey` groups sequences for StopAll; `owner` (optional) stops the sequence once it expires.
    static CoroutineHandle Start(Coroutine routine, const void* ownerKey = nullptr,
                                 std::weak_ptr<void> owner = {});
    static void Stop(CoroutineHandle handle);
    static void StopAll(const void* ownerKey);
    static bool IsRunning(CoroutineHandle handle);
    static size_t Count();
    // Called by the frame loop.
    static void RunFramePhase();
    static void RunEndOfFramePhase();
    // Destroys every sequence (engine shutdown, tests).
    static void Clear();
};

}  // namespace rh
