#pragma once
// Tweens: a value moved from where it is to an end value over a duration, with an ease, an optional start
// delay, loops and callbacks; sequences that play tweens, intervals and callbacks on one timeline; and
// delayed calls. Everything runs in TweenManager::Update, once a frame, on game time (scaled) or real time.
//
//     Tween::To([this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.3f)
//         .SetEase(Ease::OutBack).SetUpdate(true).SetLink(self);
//
// Tweens are referred to by small copyable handles that stay safe after the tween has ended: a handle to a
// finished or killed tween is inactive and every call on it does nothing.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace rh {

enum class LoopType {
    Restart,      // each loop plays from the start again
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop continues from where the previous one ended (an endless spin); sequences restart
};

// Values a tween can drive: anything with a + b, a - b and a * float (floats, vectors, colours), and
// integers, which are rounded to the nearest whole number.
template <class T>
concept Tweenable = std::is_arithmetic_v<T> || requires(const T& a, const T& b, float f) {
    { a + b } -> std::convertible_to<T>;
    { a - b } -> std::convertible_to<T>;
    { a* f } -> std::convertible_to<T>;
};

namespace detail {

template <Tweenable T>
T Add(const T& a, const T& b) {
    return static_cast<T>(a + b);
}
template <Tweenable T>
T Subtract(const T& a, const T& b) {
    return static_cast<T>(a - b);
}
// start + change * f.
template <Tweenable T>
T Compose(const T& start, const T& change, float f) {
    if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(start + static_cast<T>(std::llround(static_cast<double>(change) * f)));
    } else {
        return static_cast<T>(start + change * f);
    }
}

// The typed part of a tween: where its value comes from and goes to.
class TweenValue {
public:
    virtual ~TweenValue() = default;
    // Fixes the start and end values; called once, when the tween starts (a From tween: on its first update).
    virtual void Setup(bool relative) = 0;
    // Sets the value at progress f (0 the start, 1 the end; beyond for overshooting eases and incremental loops).
    virtual void Apply(float f) = 0;
    // True when the start value must be applied before the start delay is over (From tweens).
    virtual bool SetsUpEarly() const = 0;

    // Values come from recycled blocks: effects make new tweens every time they are taken from their pools.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
};

enum class ValueMode { To, From, FromTo };

template <Tweenable T>
class TypedTweenValue final : public TweenValue {
public:
    TypedTweenValue(ValueMode mode, std::function<T()> getter, std::function<void(T)> setter, T given, T from)
        : mode_(mode), getter_(std::move(getter)), setter_(std::move(setter)), given_(given), from_(from) {}

    void Setup(bool relative) override {
        switch (mode_) {
            case ValueMode::To:
                start_ = getter_();
                end_ = relative ? Add(start_, given_) : given_;
                break;
            case ValueMode::From:
                end_ = getter_();
                start_ = relative ? Add(end_, given_) : given_;
                break;
            case ValueMode::FromTo:
                start_ = from_;
                end_ = relative ? Add(from_, given_) : given_;
                break;
        }
        change_ = Subtract(end_, start_);
    }
    void Apply(float f) override { setter_(Compose(start_, change_, f)); }
    bool SetsUpEarly() const override { return mode_ == ValueMode::From; }

private:
    ValueMode mode_;
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T given_, from_;
    T start_{}, end_{}, change_{};
};

}  // namespace detail

// Identity of one tween: a pool slot and the slot's generation, so that a reused slot is never mistaken
// for the tween that held it before.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no tween
    bool operator==(const TweenId&) const = default;
};

class TweenHandle;
class Sequence;

// What tween and sequence handles share. The option setters return the handle, so that they chain.
template <class Self>
class BasicTweenHandle {
public:
    BasicTweenHandle() = default;
    explicit BasicTweenHandle(TweenId id) : id_(id) {}

    TweenId Id() const { return id_; }
    bool operator==(const BasicTweenHandle& other) const { return id_ == other.id_; }

    // True from creation until the tween completes or is killed.
    bool IsActive() const;
    // Active and not paused (a tween inside a sequence plays while its sequence does).
    bool IsPlaying() const;
    // Ends the tween. With `complete`, it first jumps to its end value and runs OnComplete (an endless tween
    // ends its current loop). OnKill runs either way. A tween inside a sequence is controlled by the sequence.
    void Kill(bool complete = false) const;
    // Same as Kill(true).
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Seconds played after the start delay: over all loops, or within the current loop. 0 once gone.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of all loops (infinity when endless) or of one loop, without the start delay. 0 once gone.
    float Duration(bool includeLoops = true) const;
    // Loops played to their end so far.
    int CompletedLoops() const;

    // Options. Timing options (delay, loops) only take effect before the tween starts and before it is added
    // to a sequence.
    Self SetEase(Ease ease, float overshoot = Easing::DEFAULT_OVERSHOOT) const;
    // Follows the curve instead of an ease: normalised time 0..1 maps to 0..the curve's last key time, and the
    // curve's value is the progress (0 the start value, 1 the end value).
    Self SetEase(const AnimationCurve& curve) const;
    Self SetDelay(float seconds) const;
    // Real time: driven by the unscaled delta, so it runs on while the game's time scale is 0.
    Self SetUpdate(bool realTime) const;
    // count -1 loops for ever; 0 and 1 play once.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start value (a From tween: the start is an offset from the end).
    Self SetRelative(bool relative = true) const;
    Self SetId(int id) const;
    Self SetId(const void* target) const { return SetTarget(target); }
    Self SetTarget(const void* target) const;
    // Killed (OnKill runs, OnComplete does not) as soon as the linked object is gone: no setter or callback
    // runs into a destroyed owner.
    Self SetLink(std::weak_ptr<void> owner) const;

    Self OnStart(std::function<void()> fn) const;
    Self OnUpdate(std::function<void()> fn) const;
    // At the end of every loop, the last included.
    Self OnStepComplete(std::function<void()> fn) const;
    Self OnComplete(std::function<void()> fn) const;
    Self OnKill(std::function<void()> fn) const;

protected:
    Self Me() const { return static_cast<const Self&>(*this); }
    TweenId id_;
};

class TweenHandle : public BasicTweenHandle<TweenHandle> {
public:
    using BasicTweenHandle::BasicTweenHandle;
};

// A timeline of tweens, intervals and callbacks. The sequence owns the tweens put in it: they no longer run
// on their own, and killing or completing the sequence does the same to them. Build a sequence before it
// first updates; a sequence that has started cannot be changed. A sequence's own timeline is linear (SetEase
// has no effect on it); in a yoyo loop its tweens play backwards and its callbacks fire on forward passes.
class Sequence : public BasicTweenHandle<Sequence> {
public:
    using BasicTweenHandle::BasicTweenHandle;
    operator TweenHandle() const { return TweenHandle(id_); }

    // At the end of the timeline.
    Sequence Append(TweenHandle tween) const;
    // At the start time of the last tween, interval or callback added.
    Sequence Join(TweenHandle tween) const;
    // At `time` seconds from the start; the timeline grows to fit.
    Sequence Insert(float time, TweenHandle tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything added so far later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float time, std::function<void()> fn) const;
};

extern template class BasicTweenHandle<TweenHandle>;
extern template class BasicTweenHandle<Sequence>;

// Making tweens. Each starts on the first update after its delay (a From tween moves to its start value on
// its first update); the default ease is OutQuad.
class Tween {
public:
    // From the getter's value when the tween starts to `end`.
    template <class Getter, class Setter>
    requires std::invocable<Getter&> && Tweenable<std::decay_t<std::invoke_result_t<Getter&>>>
    static TweenHandle To(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> end,
                          float duration) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        return MakeValue<T>(detail::ValueMode::To, std::function<T()>(std::move(getter)),
                            std::function<void(T)>(std::move(setter)), end, T{}, duration);
    }

    // From `from` to the getter's value, read on the tween's first update (when it also moves to `from`).
    template <class Getter, class Setter>
    requires std::invocable<Getter&> && Tweenable<std::decay_t<std::invoke_result_t<Getter&>>>
    static TweenHandle From(Getter getter, Setter setter, std::decay_t<std::invoke_result_t<Getter&>> from,
                            float duration) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        return MakeValue<T>(detail::ValueMode::From, std::function<T()>(std::move(getter)),
                            std::function<void(T)>(std::move(setter)), from, T{}, duration);
    }

    // The value behind a pointer. The pointee must outlive the tween (link the tween to its owner).
    template <Tweenable T>
    static TweenHandle To(T* value, std::type_identity_t<T> end, float duration) {
        if (value == nullptr) return Refuse("Tween::To: no value to tween");
        return To([value] { return *value; }, [value](T v) { *value = v; }, end, duration);
    }
    template <Tweenable T>
    static TweenHandle From(T* value, std::type_identity_t<T> from, float duration) {
        if (value == nullptr) return Refuse("Tween::From: no value to tween");
        return From([value] { return *value; }, [value](T v) { *value = v; }, from, duration);
    }

    // A free-standing value from `from` to `to`, handed to `onValue` at every step (counters, sliders).
    template <Tweenable T, class Setter>
    static TweenHandle Value(T from, std::type_identity_t<T> to, float duration, Setter onValue) {
        return MakeValue<T>(detail::ValueMode::FromTo, std::function<T()>(), std::function<void(T)>(std::move(onValue)),
                            to, from, duration);
    }

    // Calls `fn` after `seconds` (of real time with `realTime`).
    static TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);
    static Sequence NewSequence();

    // Shortcuts to the manager. Each returns how many tweens it ended.
    static int Kill(int id, bool complete = false);
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);

private:
    template <Tweenable T>
    static TweenHandle MakeValue(detail::ValueMode mode, std::function<T()> getter, std::function<void(T)> setter,
                                 T given, T from, float duration) {
        if (!setter) return Refuse("Tween: no setter to drive");
        if (mode != detail::ValueMode::FromTo && !getter) return Refuse("Tween: no getter to read the value from");
        return Create(
            std::make_unique<detail::TypedTweenValue<T>>(mode, std::move(getter), std::move(setter), given, from),
            duration);
    }
    static TweenHandle Create(std::unique_ptr<detail::TweenValue> value, float duration);
    static TweenHandle Refuse(const char* why);
};

}  // namespace rh
