/*
 * Drives timed value changes, delayed calls and timelines built from both. Tweens live in pooled
 * slots that handles name by index and generation, so a handle to a released slot finds nothing.
 * Update adds the frame time to the running top-level tweens through Goto, which works out the
 * loop and position, applies the value or advances a sequence's items, and fires callbacks;
 * finished tweens are then killed. A sequence moves its children through the same Goto. Killing
 * only marks a slot, which is freed when the outermost scope closes, because callbacks may kill or
 * create tweens midway.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/BlockRecycler.h"
#include "engine/core/Log.h"

namespace rh {
namespace {

// Stands for "no index": a tween without a parent, or a sequence item without a child.
constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();
// The full duration of an endless tween. No finite time reaches it, so the end test in Goto stays
// false without a special case.
constexpr double INF = std::numeric_limits<double>::infinity();
// Frame times are sums of floats; a tween that is this close to a boundary counts as on it.
constexpr double EPS = 1e-6;

// Call has no value to apply; its function runs through CB_CALL once its duration has passed.
enum class Kind : std::uint8_t { Tween, Sequence, Call };

// Each entry indexes the callback arrays and is also a bit position in armed and replaced. Those
// are 8 bits wide, so there is room for at most eight kinds before CB_COUNT.
enum Callback : int { CB_START, CB_UPDATE, CB_STEP, CB_COMPLETE, CB_KILL, CB_CALL, CB_COUNT };

// One entry on a sequence's timeline, either a child tween or a plain callback. The fired flag
// matters only for callbacks; a child keeps its own time and completed flag.
struct SequenceItem {
    double start = 0.0;
    std::uint32_t child = NONE;  // NONE: a callback
    std::function<void()> callback;
    bool fired = false;
};

}  // namespace

// Every update reads the fields at the front of a tween, so they come first and the tween starts on a cache line
// of its own: a running tween costs one or two lines a frame, not its whole size.
struct alignas(64) TweenManager::Core {
    // Flags and options read every update
    bool inUse = false;
    // Set once by KillCore and cleared on release. Until the slot is freed the tween still sits in
    // running_, so loops over that list have to test this flag.
    bool killed = false;
    bool paused = false;
    bool realTime = false;
    bool hasLink = false;
    // Setup has run on the value. It may come before started, for values that set up early, and it
    // survives a rewind so that Setup runs once.
    bool setUp = false;
    // The delay has been passed at least once. Rewind leaves it set, so OnStart fires once even
    // when a sequence loops.
    bool started = false;
    // The end has been reached and the completion callbacks were fired. Moving the tween back
    // clears it, so a child in a looping sequence can complete again.
    bool completed = false;
    Kind kind = Kind::Tween;
    bool useCurve = false;
    bool relative = false;
    // The callbacks that are set, a bit for each (so that firing an unset one reads nothing else).
    std::uint8_t armed = 0;
    // Slot index of the owning sequence. A tween with a parent is skipped by Update and moved only
    // by that sequence.
    std::uint32_t parent = NONE;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::DEFAULT_OVERSHOOT;
    double delay = 0.0;
    double duration = 0.0;  // one loop
    double time = 0.0;      // along its own timeline, the delay included
    std::int64_t loop = 0;  // the loop it is in
    std::unique_ptr<detail::TweenValue> value;
    std::weak_ptr<void> link;

    // Position in slots_, set when the slot is created and kept through every reuse.
    std::uint32_t index = 0;
    // Goes up when the slot is released, which makes older handles stale. Zero is skipped because
    // Find treats it as no tween.
    std::uint32_t generation = 1;
    AnimationCurve curve;
    bool hasId = false;
    int id = 0;
    const void* target = nullptr;
    // Address of the link's owner, kept only for comparison in KillLinked and not dereferenced.
    const void* linkObject = nullptr;
    std::array<std::function<void()>, CB_COUNT> callbacks;
    // A callback replaced while it runs is swapped in once it has returned.
    std::array<std::function<void()>, CB_COUNT> replacements;
    // How many calls of each callback are on the stack now; above 1 when a callback makes itself
    // fire again.
    std::array<std::uint8_t, CB_COUNT> firing{};
    std::uint8_t replaced = 0;

    // Sequence
    std::vector<SequenceItem> items;  // by start time
    double local = 0.0;               // position within the current loop's timeline
    double lastStart = 0.0;           // where Join puts the next tween

    // A zero-length tween with loops at -1 does not count as endless: it could never move forward
    // through its loops, so it plays once and completes.
    bool Endless() const { return loops < 0 && duration > 0.0; }
    int EffectiveLoops() const { return duration > 0.0 ? loops : 1; }
    // Delay plus all loops: a delay of 1, a duration of 2 and 3 loops give 7. The delay runs once,
    // not before each loop.
    double FullDuration() const { return Endless() ? INF : delay + duration * EffectiveLoops(); }
    bool LinkGone() const { return hasLink && link.expired(); }
};

// The working parts of the manager, as static functions that take it explicitly. Each Core is
// allocated on its own, so a Core& stays valid when a callback creates tweens and slots_ grows; a
// reference into slots_ or running_ would not.
struct TweenManager::Ops {
    // Keeps callbacks safe: slots of killed tweens are only freed when the outermost call into the manager
    // returns, so that no tween is reused while a callback of it may still be on the stack.
    struct Scope {
        explicit Scope(TweenManager& m) : m(m) { ++m.depth_; }
        ~Scope() {
            if (--m.depth_ == 0) Flush(m);
        }
        TweenManager& m;
    };

    static TweenManager& M() { return TweenManager::Instance(); }

    // Resolves a handle to its slot, or to null when the slot has been released since. A killed
    // tween that is still waiting to be freed is found here; FindLive filters it out.
    static Core* Find(TweenManager& m, TweenId id) {
        if (id.generation == 0 || id.index >= m.slots_.size()) return nullptr;
        Core* c = m.slots_[id.index].get();
        return c->inUse && c->generation == id.generation ? c : nullptr;
    }
    static Core* FindLive(TweenManager& m, TweenId id) {
        Core* c = Find(m, id);
        return c != nullptr && !c->killed ? c : nullptr;
    }
    static Core& At(TweenManager& m, std::uint32_t index) { return *m.slots_[index]; }

    // Takes the most recently freed slot, or adds one. A reused slot is already at its defaults
    // because Release restored them. The tween joins the end of running_, so an Update in
    // progress, which stops at the count it began with, does not reach it.
    static TweenId Allocate(TweenManager& m, Kind kind) {
        std::uint32_t index;
        if (m.free_.empty()) {
            index = static_cast<std::uint32_t>(m.slots_.size());
            m.slots_.push_back(std::make_unique<Core>());
            m.slots_.back()->index = index;
        } else {
            index = m.free_.back();
            m.free_.pop_back();
        }
        Core& c = At(m, index);
        c.inUse = true;
        c.kind = kind;
        m.running_.push_back(index);
        ++m.liveCount_;
        return TweenId{index, c.generation};
    }

    // Back to the pool, ready for reuse; containers keep their capacity.
    static void Release(Core& c) {
        c.inUse = false;
        // Raised before any callback is destroyed below, so a destructor that uses a handle to
        // this tween finds it already gone.
        if (++c.generation == 0) c.generation = 1;
        c.delay = c.duration = 0.0;
        c.loops = 1;
        c.loopType = LoopType::Restart;
        c.ease = Ease::OutQuad;
        c.overshoot = Easing::DEFAULT_OVERSHOOT;
        c.useCurve = false;
        c.curve = AnimationCurve();
        c.realTime = c.relative = c.hasId = c.hasLink = false;
        c.id = 0;
        c.target = c.linkObject = nullptr;
        c.link.reset();
        for (auto& f : c.callbacks)
            f = nullptr;
        c.armed = 0;
        for (auto& f : c.replacements)
            f = nullptr;
        c.firing.fill(0);
        c.replaced = 0;
        c.value.reset();
        c.parent = NONE;
        c.paused = c.killed = c.setUp = c.started = c.completed = false;
        c.time = 0.0;
        c.loop = 0;
        c.items.clear();
        c.local = c.lastStart = 0.0;
    }

    // Drops killed and adopted tweens from running_ and returns dead slots to the pool. It runs
    // only at depth zero, when no loop over running_ is in progress.
    static void Flush(TweenManager& m) {
        if (m.dead_.empty() && !m.runningDirty_) return;
        ++m.depth_;  // destructors of released callbacks may call back in; what they kill waits for the next round
        while (!m.dead_.empty() || m.runningDirty_) {
            m.runningDirty_ = false;
            // This has to come before Release, which clears killed and parent. The index would
            // otherwise stay in running_ and appear there twice once the slot was reused.
            std::erase_if(m.running_, [&](std::uint32_t i) {
                const Core& c = At(m, i);
                return c.killed || c.parent != NONE;
            });
            // Releasing can run destructors that kill more tweens and append to dead_. Swapping
            // the list out keeps the vector being walked unchanged, and the outer loop picks up
            // the additions.
            m.releasing_.swap(m.dead_);
            for (std::uint32_t i : m.releasing_) {
                Release(At(m, i));
                // The slot becomes available only after Release has finished, so a tween created
                // by one of its destructors cannot land in a half-cleared slot.
                m.free_.push_back(i);
            }
            m.releasing_.clear();
        }
        --m.depth_;
    }

    // Keeps the bit in armed equal to whether the function is set. It has to follow each direct
    // change to callbacks, or Fire would skip a set function or call an empty one.
    static void Arm(Core& c, Callback k) {
        const auto bit = static_cast<std::uint8_t>(1u << k);
        c.armed = static_cast<std::uint8_t>(c.callbacks[k] ? c.armed | bit : c.armed & ~bit);
    }

    // Most tweens have no callbacks: the test is inlined, the call is not.
    static void Fire(Core& c, Callback k) {
        if ((c.armed & (1u << k)) != 0) FireArmed(c, k);
    }
    // Runs a callback and counts the nesting. Replacing a std::function while it executes would
    // destroy the code's own captures, so a replacement waits until the outermost call of that
    // kind has returned.
    [[gnu::noinline]] static void FireArmed(Core& c, Callback k) {
        ++c.firing[k];
        c.callbacks[k]();
        --c.firing[k];
        const auto bit = static_cast<std::uint8_t>(1u << k);
        if (c.firing[k] == 0 && (c.replaced & bit) != 0) {
            c.callbacks[k] = std::move(c.replacements[k]);
            c.replacements[k] = nullptr;
            c.replaced &= static_cast<std::uint8_t>(~bit);
            Arm(c, k);
        }
    }

    // Sets or clears a callback; an empty function disarms it. If that callback is running now,
    // the new one is parked and FireArmed installs it, and a second replacement during the same
    // call overrides the first.
    static void SetCallback(Core& c, Callback k, std::function<void()> fn) {
        if (c.firing[k] == 0) {
            c.callbacks[k] = std::move(fn);
            Arm(c, k);
            return;
        }
        c.replacements[k] = std::move(fn);
        c.replaced |= static_cast<std::uint8_t>(1u << k);
    }

    // Turns progress from 0 to 1 into the eased factor. A curve is stretched to fit the loop: with
    // its last key at 2, progress 0.5 reads the curve at 1. A curve ending at or before 0 is read
    // at the progress itself.
    static float EaseAt(const Core& c, double p) {
        const auto t = static_cast<float>(p);
        if (!c.useCurve) return Easing::Evaluate(c.ease, t, c.overshoot);
        const float end = c.curve.EndTime();
        return c.curve.Evaluate(end > 0.0f ? t * end : t);
    }

    // Runs the value's Setup once. relative is read only here, so changing that option afterwards
    // has no effect on this tween.
    static void SetUp(Core& c) {
        if (c.setUp) return;
        c.setUp = true;
        if (c.value) c.value->Setup(c.relative);
    }

    // Ends a tween: OnKill, the same for the tweens a sequence owns, and the slot is freed later.
    static void KillCore(TweenManager& m, Core& c) {
        if (c.killed) return;
        // Set before OnKill fires, so a callback that kills the same tween again returns at once
        // and its handle is already inactive.
        c.killed = true;
        // Children were taken out of the count when their sequence adopted them.
        if (c.parent == NONE) --m.liveCount_;
        m.dead_.push_back(c.index);
        Fire(c, CB_KILL);
        for (const SequenceItem& item : c.items) {
            if (item.child != NONE) KillCore(m, At(m, item.child));
        }
    }

    // Jumps to the end (the end of the current loop for an endless tween), runs OnComplete, then kills.
    static void CompleteCore(TweenManager& m, Core& c) {
        if (c.killed) return;
        // Makes an endless tween finite so that it has an end to jump to. In loop 2, which is the
        // third, loops becomes 3 and the full duration ends with that loop.
        if (c.Endless())
            c.loops = static_cast<int>(std::min<std::int64_t>(c.loop + 1, std::numeric_limits<int>::max()));
        // Goto fires the callbacks on the way, so completing a tween that is still in its delay
        // also runs OnStart. One of them may kill the tween, hence the check below.
        Goto(m, c, c.FullDuration());
        if (!c.killed) KillCore(m, c);
    }

    // Puts a tween owned by a sequence back to its start, without callbacks.
    static void Rewind(TweenManager& m, Core& c) {
        c.time = 0.0;
        c.loop = 0;
        c.completed = false;
        if (c.kind == Kind::Tween && c.setUp && c.value) c.value->Apply(EaseAt(c, 0.0));
        if (c.kind == Kind::Sequence) RewindItems(m, c);
    }

    // Puts a sequence's timeline back to 0 for its next loop: tweens to their starts, callbacks armed again.
    static void RewindItems(TweenManager& m, Core& s) {
        // Goes from last to first: where several tweens drive the same thing, the start of the
        // earliest one is applied last and is what remains.
        for (std::size_t i = s.items.size(); i-- > 0;) {
            SequenceItem& item = s.items[i];
            item.fired = false;
            if (item.child != NONE) {
                Core& child = At(m, item.child);
                // A child that was never set up has applied nothing yet, so there is nothing to
                // put back.
                if (child.started || child.setUp) Rewind(m, child);
            }
        }
        s.local = 0.0;
    }

    // Moves a tween owned by a sequence to `t` seconds from its place in the sequence (negative: before it).
    static void GotoChild(TweenManager& m, Core& c, double t) {
        if (c.killed || c.LinkGone()) return;
        if (t < 0.0) {
            if (c.started) {
                // Rewinds once when the timeline moves back past the child's place. After that
                // time is 0, so further frames before its place cost nothing.
                if (c.time > 0.0 || c.completed) Rewind(m, c);
            } else if (!c.setUp && c.value && c.value->SetsUpEarly()) {
                SetUp(c);
                c.value->Apply(EaseAt(c, 0.0));
            }
            return;
        }
        // Goto snaps a finished child's time to exactly its full duration, so this clamp makes the
        // comparison below match. A finished child then gets no more updates while the sequence
        // plays on.
        t = std::min(t, c.FullDuration());
        if (c.started && t == c.time) return;
        Goto(m, c, t);
    }

    // Moves a sequence's timeline to `to` (within one loop), running the items on the way.
    static void Advance(TweenManager& m, Core& s, double to) {
        const double from = s.local;
        s.local = to;
        // Staying in place counts as forward, so callbacks at time 0 fire on the first step even
        // when it moves nowhere.
        if (to >= from) {
            for (std::size_t i = 0; i < s.items.size(); ++i) {
                SequenceItem& item = s.items[i];
                if (item.child == NONE) {
                    if (!item.fired && to + EPS >= item.start) {
                        item.fired = true;
                        if (item.callback) item.callback();
                    }
                } else {
                    GotoChild(m, At(m, item.child), to - item.start);
                }
                // A callback or child may have killed the sequence. Its items still exist, because
                // the slot is not released during this call, but they must not run any further.
                if (s.killed) return;
            }
        } else {
            // Backwards (a yoyo): tweens run back; callbacks passed are armed again for the next forward pass.
            for (std::size_t i = s.items.size(); i-- > 0;) {
                SequenceItem& item = s.items[i];
                if (item.child == NONE) {
                    // The second test is for callbacks at time 0, which a timeline that stops at 0
                    // can never be before.
                    if (to + EPS < item.start || to <= 0.0) item.fired = false;
                } else {
                    GotoChild(m, At(m, item.child), to - item.start);
                }
                if (s.killed) return;
            }
        }
    }

    // Where the timeline stands when a loop ends: odd yoyo loops run backwards and finish at 0,
    // others at the duration.
    static double LoopEnd(const Core& c, std::int64_t loop) {
        return c.loopType == LoopType::Yoyo && loop % 2 == 1 ? 0.0 : c.duration;
    }

    // Moves a tween to `t` seconds along its own timeline and runs what it passes.
    static void Goto(TweenManager& m, Core& c, double t) {
        const double full = c.FullDuration();
        // Sets the time to exactly the full duration, so the end test below and the equality test
        // in GotoChild need no tolerance.
        if (t >= full - EPS) t = full;
        if (t < 0.0) t = 0.0;
        c.time = t;

        // Values of this kind are set up and shown at their start while the delay is still
        // running; others wait until it is over.
        if (!c.setUp && c.value && c.value->SetsUpEarly()) {
            SetUp(c);
            if (t + EPS < c.delay) c.value->Apply(EaseAt(c, 0.0));
        }
        if (t + EPS < c.delay) {
            // Still waiting; a tween that a sequence has moved back into its delay shows its start.
            if (c.started) {
                if (c.kind == Kind::Tween && c.value) c.value->Apply(EaseAt(c, 0.0));
                if (c.kind == Kind::Sequence) Advance(m, c, 0.0);
                c.loop = 0;
            }
            c.completed = false;
            return;
        }
        if (!c.started) {
            c.started = true;
            // Comes before OnStart, so that callback sees a tween whose value has been set up.
            SetUp(c);
            Fire(c, CB_START);
            if (c.killed) return;
        }

        // Which loop, and where in it.
        const bool atEnd = t >= full;
        std::int64_t loop = 0;
        double pos = 0.0;
        if (c.duration <= 0.0) {
            loop = 0;
        } else if (atEnd) {
            // At the end the last loop is shown complete rather than the first instant of another.
            // With 3 loops of 2 seconds and no delay, time 6 gives loop 2 and pos 2; dividing
            // would give loop 3 and pos 0.
            loop = c.EffectiveLoops() - 1;
            pos = c.duration;
        } else {
            // With a delay of 1, a duration of 2 and t at 5.5, the quotient is 2.25, so loop is 2
            // and pos is 0.5. EPS can lift a quotient just below a whole number over it, which
            // makes pos slightly negative; the max turns that into 0.
            const double q = std::floor((t - c.delay) / c.duration + EPS);
            loop = static_cast<std::int64_t>(q);
            pos = std::max(0.0, t - c.delay - q * c.duration);
        }

        if (loop > c.loop) {
            // Finish the loop being left; loops skipped whole by a long frame are not played out.
            if (c.kind == Kind::Sequence) {
                // Brings the timeline to the end of its loop first, so remaining callbacks fire
                // and children finish before the items are rewound.
                Advance(m, c, LoopEnd(c, c.loop));
                if (c.killed) return;
            }
            // OnStepComplete fires once for each finished loop, even if one long frame passes
            // several: from loop 0 to loop 3 it fires three times. An endless tween fires it once
            // per frame at most, which bounds the work.
            const std::int64_t steps = c.Endless() ? 1 : loop - c.loop;
            c.loop = loop;
            for (std::int64_t i = 0; i < steps; ++i) {
                Fire(c, CB_STEP);
                if (c.killed) return;
            }
            // A yoyo keeps its items where they are and runs them back from there. Incremental has
            // no meaning of its own for a sequence, which rewinds as with Restart.
            if (c.kind == Kind::Sequence && c.loopType != LoopType::Yoyo) RewindItems(m, c);
        } else if (loop < c.loop) {
            // Only a sequence moving a child backwards gets here; loops undone this way fire
            // nothing.
            c.loop = loop;
        }

        // A zero-length tween counts as fully played, so it applies its end value.
        double p = c.duration > 0.0 ? pos / c.duration : 1.0;
        // Odd loops run backwards. Two yoyo loops therefore finish with p at 1 turned into 0, back
        // at the start value.
        if (c.loopType == LoopType::Yoyo && loop % 2 == 1) p = 1.0 - p;
        switch (c.kind) {
            case Kind::Tween: {
                float f = EaseAt(c, p);
                // Each loop continues from the end of the one before: an eased factor of 0.25 in
                // loop 2 is applied as 2.25.
                if (c.loopType == LoopType::Incremental) f += static_cast<float>(loop);
                if (c.value) c.value->Apply(f);
                break;
            }
            case Kind::Sequence:
                Advance(m, c, p * c.duration);
                break;
            case Kind::Call:
                break;
        }
        if (c.killed) return;
        Fire(c, CB_UPDATE);
        if (c.killed) return;

        if (!atEnd) {
            c.completed = false;
            return;
        }
        // Arriving at the end again without having moved back does not repeat the completion
        // callbacks.
        if (c.completed) return;
        // Set before the callbacks, so one that leads back into Goto cannot start them a second
        // time.
        c.completed = true;
        // The last loop's step. The block above covers only changes from one loop to the next, so
        // 3 loops give two steps there and one here.
        Fire(c, CB_STEP);
        if (c.killed) return;
        Fire(c, CB_CALL);
        if (c.killed) return;
        Fire(c, CB_COMPLETE);
    }

    // Checks for the Sequence builders: the sequence must be new, and so must the tween put in it.
    static Core* EditableSequence(TweenManager& m, TweenId id, const char* what) {
        Core* s = FindLive(m, id);
        if (s == nullptr) return nullptr;
        if (s->kind != Kind::Sequence) return nullptr;
        if (s->started || s->time > 0.0 || s->parent != NONE) {
            Log::Warningf("Sequence.{}: the sequence has started or is inside another sequence; ignored", what);
            return nullptr;
        }
        return s;
    }

    // Returns the tween if the sequence may take it over. Both sides must be without a parent and
    // differ from each other, so sequences cannot end up containing themselves, directly or
    // through others.
    static Core* Adoptable(TweenManager& m, Core& s, TweenId id, const char* what) {
        Core* c = FindLive(m, id);
        if (c == nullptr) {
            Log::Warningf("Sequence.{}: the tween is not active; ignored", what);
            return nullptr;
        }
        if (c == &s || c->parent != NONE || c->started || c->time > 0.0) {
            Log::Warningf("Sequence.{}: the tween has started or belongs to a sequence already; ignored", what);
            return nullptr;
        }
        if (c->Endless()) {
            Log::Warningf("Sequence.{}: an endless tween plays one loop inside a sequence", what);
            // Without this the sequence's duration would become infinite and nothing could be
            // appended after it.
            c->loops = 1;
        }
        return c;
    }

    // Inserts an item and, for a child, makes the sequence its owner. Appending a 1 second tween
    // gives a duration of 1; joining one of 2 seconds with a delay of 0.5 puts it at 0 and raises
    // the duration to 2.5, where the next Append starts.
    static void AddItem(TweenManager& m, Core& s, double start, std::uint32_t child, std::function<void()> fn) {
        SequenceItem item;
        item.start = start;
        item.child = child;
        item.callback = std::move(fn);
        // upper_bound places an item after others with the same start, so equal times run in the
        // order they were added.
        auto at = std::upper_bound(s.items.begin(), s.items.end(), start,
                                   [](double t, const SequenceItem& i) { return t < i.start; });
        s.items.insert(at, std::move(item));
        s.lastStart = start;
        if (child != NONE) {
            Core& c = At(m, child);
            c.parent = s.index;
            // Handles refuse Pause and Play on a child, so a pause carried in from before could
            // not be lifted.
            c.paused = false;
            --m.liveCount_;
            // Makes the next Flush drop the child from running_. Until then, loops over that list
            // skip it because it has a parent.
            m.runningDirty_ = true;
            s.duration = std::max(s.duration, start + c.FullDuration());
        } else {
            s.duration = std::max(s.duration, start);
        }
    }

    // Negative, infinite and NaN times become 0 with a warning, so durations and starts taken from
    // callers stay finite and never run backwards.
    static double Seconds(float s, const char* what) {
        if (std::isfinite(s) && s >= 0.0f) return s;
        Log::Warningf("{}: {} seconds is not a valid time, using 0", what, s);
        return 0.0;
    }

    // The option setters share this: the tween if it is alive, and for timing options also not yet started.
    static Core* ForOption(TweenId id) { return FindLive(M(), id); }
    // Delay and loops are fixed once the tween moves or has a parent, since its current position
    // and the parent's duration were worked out from them.
    static Core* ForTiming(TweenId id, const char* what) {
        Core* c = FindLive(M(), id);
        if (c == nullptr) return nullptr;
        if (c->started || c->time > 0.0 || c->parent != NONE) {
            Log::Warningf("Tween.{}: the tween has started or belongs to a sequence; ignored", what);
            return nullptr;
        }
        return c;
    }
    // Pausing or killing is refused for a child: its sequence sets its time and has already
    // counted its length.
    static Core* ForControl(TweenId id, const char* what) {
        Core* c = FindLive(M(), id);
        if (c == nullptr) return nullptr;
        if (c->parent != NONE) {
            Log::Warningf("Tween.{}: the tween belongs to a sequence; control the sequence instead", what);
            return nullptr;
        }
        return c;
    }

    template <class Match>
    static int KillWhere(TweenManager& m, bool complete, Match match) {
        Scope scope(m);
        int count = 0;
        const std::size_t n = m.running_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Core& c = At(m, m.running_[i]);
            if (c.killed || c.parent != NONE || !match(c)) continue;
            ++count;
            if (complete) {
                CompleteCore(m, c);
            } else {
                KillCore(m, c);
            }
        }
        return count;
    }

    template <class Match>
    static bool AnyWhere(const TweenManager& m, Match match) {
        for (std::uint32_t i : m.running_) {
            const Core& c = *m.slots_[i];
            if (!c.killed && c.parent == NONE && match(c)) return true;
        }
        return false;
    }
};

using Ops = TweenManager::Ops;
using Core = TweenManager::Core;

// ---- Manager

TweenManager::TweenManager() = default;
// Defined here because destroying the slots needs the complete Core type.
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

// Moves the running tweens by one frame. Bad deltas become 0, so time never goes backwards. A
// nested call is refused, since it would advance tweens twice within one frame.
void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_) {
        Log::Error("TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    if (!std::isfinite(scaledDelta) || scaledDelta < 0.0f) {
        Log::Warningf("TweenManager::Update: bad scaled delta {}, using 0", scaledDelta);
        scaledDelta = 0.0f;
    }
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) {
        Log::Warningf("TweenManager::Update: bad unscaled delta {}, using 0", unscaledDelta);
        unscaledDelta = 0.0f;
    }
    Ops::Scope scope(*this);
    updating_ = true;
    // Tweens created by callbacks are appended beyond this count and first move in the next
    // Update. Access by index keeps working if running_ reallocates; the scope keeps it from
    // shrinking.
    const std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Core& c = Ops::At(*this, running_[i]);
        if (c.killed || c.parent != NONE) continue;
        // Tested before paused, so a paused tween is also killed once its owner is gone.
        if (c.LinkGone()) {
            Ops::KillCore(*this, c);
            continue;
        }
        if (c.paused) continue;
        const double dt = c.realTime ? unscaledDelta : scaledDelta;
        // With time standing still, started tweens do no work and fire no OnUpdate. One that has
        // not started still goes through, so it can start or show its first value.
        if (dt == 0.0 && c.started) continue;
        Ops::Goto(*this, c, c.time + dt);
        if (!c.killed && c.completed) Ops::KillCore(*this, c);
    }
    updating_ = false;
}

int TweenManager::KillAll(bool complete) {
    return Ops::KillWhere(*this, complete, [](const Core&) { return true; });
}

int TweenManager::Kill(int id, bool complete) {
    return Ops::KillWhere(*this, complete, [id](const Core& c) { return c.hasId && c.id == id; });
}

// Null is refused because it is also what a tween without a target holds, and every such tween
// would match.
int TweenManager::Kill(const void* target, bool complete) {
    if (target == nullptr) return 0;
    return Ops::KillWhere(*this, complete, [target](const Core& c) { return c.target == target; });
}

int TweenManager::KillLinked() {
    return Ops::KillWhere(*this, false, [](const Core& c) { return c.LinkGone(); });
}

// Tweens whose owner is gone are left out: a new object may have been given the same address.
int TweenManager::KillLinked(const void* owner, bool complete) {
    if (owner == nullptr) return 0;
    return Ops::KillWhere(*this, complete,
                          [owner](const Core& c) { return c.hasLink && !c.LinkGone() && c.linkObject == owner; });
}

bool TweenManager::IsTweening(int id) const {
    return Ops::AnyWhere(*this, [id](const Core& c) { return c.hasId && c.id == id; });
}

bool TweenManager::IsTweening(const void* target) const {
    if (target == nullptr) return false;
    return Ops::AnyWhere(*this, [target](const Core& c) { return c.target == target; });
}

// Drops every tween without firing OnKill and without completing anything. Raising depth_ by hand
// stops calls made by destructors from flushing while the slots are being cleared.
void TweenManager::Reset() {
    if (depth_ > 0) {
        Log::Error("TweenManager::Reset called from inside a tween callback; ignored");
        return;
    }
    ++depth_;
    const std::size_t n = slots_.size();
    // Invalidate every handle first: destructors of the callbacks released below may still use them.
    for (std::size_t i = 0; i < n; ++i) {
        Core& c = *slots_[i];
        if (!c.inUse) continue;
        c.killed = true;
        if (++c.generation == 0) c.generation = 1;
    }
    running_.clear();
    dead_.clear();
    liveCount_ = 0;
    std::vector<std::uint32_t> released;
    for (std::size_t i = 0; i < n; ++i) {
        Core& c = *slots_[i];
        // A destructor run by an earlier release may have created a tween in a slot that was free
        // before. It is in use but not killed, and it must survive the reset.
        if (!c.inUse || !c.killed) continue;
        const std::uint32_t generation = c.generation;
        Ops::Release(c);
        // Release raises the generation as well; the value from the first pass is put back, so the
        // slot moves on by one.
        c.generation = generation;
        released.push_back(static_cast<std::uint32_t>(i));
    }
    // The slots are offered for reuse only after the loop, so tweens created by destructors take
    // other slots meanwhile.
    free_.insert(free_.end(), released.begin(), released.end());
    --depth_;
    // Frees whatever those destructors killed in the meantime.
    Ops::Flush(*this);
}

// ---- Making tweens

namespace {
// Tween values by size class (multiples of 32 bytes up to 256), up to 64 KB of spare blocks each.
constinit BlockRecycler<32, 8> g_valueBlocks{std::size_t{1} << 16};
}  // namespace

void* detail::TweenValue::operator new(std::size_t size) {
    return g_valueBlocks.Take(size);
}

// The size picks the size class the block goes back to, so it must equal the size given to
// operator new. Deleting a derived value through the base passes the right size only with a
// virtual destructor.
void detail::TweenValue::operator delete(void* block, std::size_t size) noexcept {
    g_valueBlocks.Give(block, size);
}

// Registers a tween that does not move yet, which leaves the caller time to set delay, loops and
// other options on the returned handle.
TweenHandle Tween::Create(std::unique_ptr<detail::TweenValue> value, float duration) {
    TweenManager& m = TweenManager::Instance();
    Ops::Scope scope(m);
    const TweenId id = Ops::Allocate(m, Kind::Tween);
    TweenManager::Core& c = Ops::At(m, id.index);
    c.value = std::move(value);
    c.duration = Ops::Seconds(duration, "Tween duration");
    return TweenHandle(id);
}

TweenHandle Tween::Refuse(const char* why) {
    Log::Warning(why);
    return TweenHandle();
}

// A tween without a value whose duration is the wait. The function has a callback kind of its own,
// so OnComplete stays free for the caller and runs after it. Killing drops the call; killing with
// complete makes it at once.
TweenHandle Tween::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
    if (!fn) return Refuse("Tween::DelayedCall: nothing to call");
    TweenManager& m = TweenManager::Instance();
    Ops::Scope scope(m);
    const TweenId id = Ops::Allocate(m, Kind::Call);
    TweenManager::Core& c = Ops::At(m, id.index);
    c.duration = Ops::Seconds(seconds, "Tween::DelayedCall");
    c.realTime = realTime;
    c.callbacks[CB_CALL] = std::move(fn);
    Ops::Arm(c, CB_CALL);
    return TweenHandle(id);
}

// The sequence is running from the moment it is made. If it is still empty and has no delay at its
// first Update, it completes and is killed, so items should be added before that.
Sequence Tween::NewSequence() {
    TweenManager& m = TweenManager::Instance();
    Ops::Scope scope(m);
    return Sequence(Ops::Allocate(m, Kind::Sequence));
}

int Tween::Kill(int id, bool complete) {
    return TweenManager::Instance().Kill(id, complete);
}
int Tween::Kill(const void* target, bool complete) {
    return TweenManager::Instance().Kill(target, complete);
}
int Tween::KillAll(bool complete) {
    return TweenManager::Instance().KillAll(complete);
}

// ---- Handles

template <class Self>
bool BasicTweenHandle<Self>::IsActive() const {
    return Ops::FindLive(Ops::M(), id_) != nullptr;
}

template <class Self>
bool BasicTweenHandle<Self>::IsPlaying() const {
    // Pause applies to whole trees, so the answer comes from the outermost sequence. A tween
    // waiting in its delay counts as playing.
    TweenManager& m = Ops::M();
    const TweenManager::Core* c = Ops::FindLive(m, id_);
    while (c != nullptr && c->parent != NONE)
        c = &Ops::At(m, c->parent);
    return c != nullptr && !c->paused;
}

template <class Self>
void BasicTweenHandle<Self>::Kill(bool complete) const {
    TweenManager& m = Ops::M();
    TweenManager::Core* c = Ops::ForControl(id_, "Kill");
    if (c == nullptr) return;
    // Opened before any callback can run, so the Core behind c is not reused until this call is
    // finished with it.
    Ops::Scope scope(m);
    if (complete) {
        Ops::CompleteCore(m, *c);
    } else {
        Ops::KillCore(m, *c);
    }
}

template <class Self>
void BasicTweenHandle<Self>::Complete() const {
    Kill(true);
}

template <class Self>
void BasicTweenHandle<Self>::Pause() const {
    if (TweenManager::Core* c = Ops::ForControl(id_, "Pause")) c->paused = true;
}

template <class Self>
void BasicTweenHandle<Self>::Play() const {
    if (TweenManager::Core* c = Ops::ForControl(id_, "Play")) c->paused = false;
}

template <class Self>
float BasicTweenHandle<Self>::Elapsed(bool includeLoops) const {
    const TweenManager::Core* c = Ops::FindLive(Ops::M(), id_);
    if (c == nullptr) return 0.0f;
    const double played = std::max(0.0, c->time - c->delay);
    if (includeLoops) return static_cast<float>(played);
    if (c->duration <= 0.0) return 0.0f;
    if (c->completed) return static_cast<float>(c->duration);
    return static_cast<float>(std::max(0.0, played - static_cast<double>(c->loop) * c->duration));
}

template <class Self>
float BasicTweenHandle<Self>::Duration(bool includeLoops) const {
    const TweenManager::Core* c = Ops::FindLive(Ops::M(), id_);
    if (c == nullptr) return 0.0f;
    if (!includeLoops) return static_cast<float>(c->duration);
    if (c->Endless()) return std::numeric_limits<float>::infinity();
    return static_cast<float>(c->duration * c->EffectiveLoops());
}

template <class Self>
int BasicTweenHandle<Self>::CompletedLoops() const {
    const TweenManager::Core* c = Ops::FindLive(Ops::M(), id_);
    if (c == nullptr) return 0;
    // loop is an index and stays on the last one at the end: after 3 loops it is 2, so a completed
    // tween reports its loop count instead.
    const std::int64_t done = c->completed ? c->EffectiveLoops() : c->loop;
    return static_cast<int>(std::min<std::int64_t>(done, std::numeric_limits<int>::max()));
}

template <class Self>
Self BasicTweenHandle<Self>::SetEase(Ease ease, float overshoot) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) {
        c->ease = ease;
        c->overshoot = std::isfinite(overshoot) ? overshoot : Easing::DEFAULT_OVERSHOOT;
        c->useCurve = false;
    }
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetEase(const AnimationCurve& curve) const {
    TweenManager::Core* c = Ops::ForOption(id_);
    if (c == nullptr) return Me();
    if (curve.Empty()) {
        Log::Warning("Tween.SetEase: the curve has no keys; the tween keeps its ease");
        return Me();
    }
    c->curve = curve;
    c->useCurve = true;
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetDelay(float seconds) const {
    if (TweenManager::Core* c = Ops::ForTiming(id_, "SetDelay")) c->delay = Ops::Seconds(seconds, "Tween.SetDelay");
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetUpdate(bool realTime) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) c->realTime = realTime;
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetLoops(int count, LoopType type) const {
    if (TweenManager::Core* c = Ops::ForTiming(id_, "SetLoops")) {
        if (count < -1) {
            Log::Warningf("Tween.SetLoops: {} loops is not valid, playing once", count);
            count = 1;
        }
        // Zero is treated as playing once; -1 is kept and means endless.
        c->loops = count == 0 ? 1 : count;
        c->loopType = type;
    }
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetRelative(bool relative) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) c->relative = relative;
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetId(int id) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) {
        // A separate flag, so that 0 is a usable id and tweens without one do not match it.
        c->hasId = true;
        c->id = id;
    }
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetTarget(const void* target) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) c->target = target;
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetLink(std::weak_ptr<void> owner) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) {
        c->hasLink = true;
        // Read before owner is moved from. An owner that has already expired gives null here, and
        // the next Update kills the tween.
        c->linkObject = owner.lock().get();
        c->link = std::move(owner);
    }
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::OnStart(std::function<void()> fn) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) Ops::SetCallback(*c, CB_START, std::move(fn));
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::OnUpdate(std::function<void()> fn) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) Ops::SetCallback(*c, CB_UPDATE, std::move(fn));
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::OnStepComplete(std::function<void()> fn) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) Ops::SetCallback(*c, CB_STEP, std::move(fn));
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::OnComplete(std::function<void()> fn) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) Ops::SetCallback(*c, CB_COMPLETE, std::move(fn));
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::OnKill(std::function<void()> fn) const {
    if (TweenManager::Core* c = Ops::ForOption(id_)) Ops::SetCallback(*c, CB_KILL, std::move(fn));
    return Me();
}

// The handle members are defined in this file, so both handle types are instantiated here for
// other files to link against. These lines must follow the definitions, since only members defined
// by then are covered.
template class BasicTweenHandle<TweenHandle>;
template class BasicTweenHandle<Sequence>;

// ---- Sequence building

Sequence Sequence::Append(TweenHandle tween) const {
    TweenManager& m = Ops::M();
    Ops::Scope scope(m);
    TweenManager::Core* s = Ops::EditableSequence(m, id_, "Append");
    if (s == nullptr) return *this;
    if (TweenManager::Core* c = Ops::Adoptable(m, *s, tween.Id(), "Append")) {
        Ops::AddItem(m, *s, s->duration, c->index, nullptr);
    }
    return *this;
}

// Starts the tween together with the item added last, including one placed by Insert or a
// callback, not only after Append.
Sequence Sequence::Join(TweenHandle tween) const {
    TweenManager& m = Ops::M();
    Ops::Scope scope(m);
    TweenManager::Core* s = Ops::EditableSequence(m, id_, "Join");
    if (s == nullptr) return *this;
    if (TweenManager::Core* c = Ops::Adoptable(m, *s, tween.Id(), "Join")) {
        Ops::AddItem(m, *s, s->lastStart, c->index, nullptr);
    }
    return *this;
}

// Places the tween at a fixed time. It may overlap others or lie beyond the end, which then moves
// out to cover it.
Sequence Sequence::Insert(float time, TweenHandle tween) const {
    TweenManager& m = Ops::M();
    Ops::Scope scope(m);
    TweenManager::Core* s = Ops::EditableSequence(m, id_, "Insert");
    if (s == nullptr) return *this;
    if (TweenManager::Core* c = Ops::Adoptable(m, *s, tween.Id(), "Insert")) {
        Ops::AddItem(m, *s, Ops::Seconds(time, "Sequence.Insert"), c->index, nullptr);
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    TweenManager& m = Ops::M();
    if (TweenManager::Core* s = Ops::EditableSequence(m, id_, "AppendInterval")) {
        // A Join after an interval starts where the interval begins: with a duration of 2, an
        // interval of 1 lets Join start at 2 and Append at 3.
        s->lastStart = s->duration;
        s->duration += Ops::Seconds(seconds, "Sequence.AppendInterval");
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    TweenManager& m = Ops::M();
    if (TweenManager::Core* s = Ops::EditableSequence(m, id_, "PrependInterval")) {
        const double shift = Ops::Seconds(seconds, "Sequence.PrependInterval");
        // All starts move by the same amount, so the items stay sorted without inserting them
        // again.
        for (auto& item : s->items)
            item.start += shift;
        s->lastStart += shift;
        s->duration += shift;
    }
    return *this;
}

// Adds a callback at the current end. No scope is needed, as no tween changes owner. A later Join
// starts at this same time.
Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    TweenManager& m = Ops::M();
    if (TweenManager::Core* s = Ops::EditableSequence(m, id_, "AppendCallback")) {
        Ops::AddItem(m, *s, s->duration, NONE, std::move(fn));
    }
    return *this;
}

// A time beyond the end lengthens the sequence, so the callback is still reached.
Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
    TweenManager& m = Ops::M();
    if (TweenManager::Core* s = Ops::EditableSequence(m, id_, "InsertCallback")) {
        Ops::AddItem(m, *s, Ops::Seconds(time, "Sequence.InsertCallback"), NONE, std::move(fn));
    }
    return *this;
}

}  // namespace rh
