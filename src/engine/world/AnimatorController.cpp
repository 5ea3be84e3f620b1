/*
 * Builds the state machine by appending parameters, states and transitions to lists and linking
 * them by index, so a parameter or state has to be added before a condition or transition names
 * it. Lookups hash the name and search from the front, giving the first match or -1. The chained
 * transition calls edit the stored transition in place and resolve parameter names through its
 * owner. Nothing here removes or reorders entries, which is what keeps the stored indices right.
 */
#include "engine/world/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace rh {

// The lookups below compare only these numbers and not the text, so two names with the same hash
// count as one name.
int AnimatorStringToHash(std::string_view name) {
    // FNV-1a, 32 bits.
    uint32_t h = 2166136261u;
    for (char ch : name) {
        // Where char is signed, a byte above 127 would otherwise widen to a negative number and
        // flip the upper 24 bits, giving different hashes on different platforms.
        h ^= static_cast<uint8_t>(ch);
        h *= 16777619u;
    }
    // The bits are kept as they are, so a valid hash may well be negative; only an index uses -1
    // for "not found".
    return static_cast<int>(h);
}

AnimationClip& AnimationClip::AddEvent(float normalizedTime, std::string functionName) {
    AnimationEvent e;
    e.time = normalizedTime;
    e.functionName = std::move(functionName);
    return AddEvent(std::move(e));
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    if (!(event.time >= 0.0f && event.time <= 1.0f)) {
        Log::Warningf("Animation event '{}' of clip '{}' is at time {}; it is moved into 0 to 1", event.functionName,
                      name, event.time);
        // 1.3 becomes 1 and -0.2 becomes 0, while NaN and both infinities become 0.
        event.time = std::isfinite(event.time) ? Mathf::Clamp01(event.time) : 0.0f;
    }
    // Kept in time order (stable, so events at the same time fire in the order they were added).
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    // With events at 0.2, 0.5 and 0.8, a new one at 0.5 goes in at index 2, behind the equal one.
    events.insert(at, std::move(event));
    return *this;
}

// An unknown parameter still adds its condition, with index -1. Leaving it out would give the
// transition one test fewer and let it fire too easily.
AnimatorTransition& AnimatorTransition::Add(std::string_view parameter, AnimatorConditionMode mode, float threshold) {
    AnimatorCondition c;
    c.mode = mode;
    c.threshold = threshold;
    // The owner is null on the discarded transition that a failed AddTransition returns; its error
    // is already logged, so conditions chained on it stay silent.
    c.parameter = owner_ ? owner_->FindParameter(parameter) : -1;
    if (owner_ && c.parameter < 0) {
        Log::Errorf("Animator controller '{}' has no parameter '{}'; the condition never holds", owner_->name(),
                    parameter);
    }
    conditions.push_back(c);
    return *this;
}

AnimatorTransition& AnimatorTransition::If(std::string_view p) {
    return Add(p, AnimatorConditionMode::If, 0.0f);
}
AnimatorTransition& AnimatorTransition::IfNot(std::string_view p) {
    return Add(p, AnimatorConditionMode::IfNot, 0.0f);
}
AnimatorTransition& AnimatorTransition::Greater(std::string_view p, float v) {
    return Add(p, AnimatorConditionMode::Greater, v);
}
AnimatorTransition& AnimatorTransition::Less(std::string_view p, float v) {
    return Add(p, AnimatorConditionMode::Less, v);
}
AnimatorTransition& AnimatorTransition::Equals(std::string_view p, int v) {
    return Add(p, AnimatorConditionMode::Equals, static_cast<float>(v));
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string_view p, int v) {
    return Add(p, AnimatorConditionMode::NotEqual, static_cast<float>(v));
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    // A negative, NaN or infinite time falls back to 1, the end of the first pass. Values above 1,
    // such as 2.5, are kept.
    exitTime = std::isfinite(normalizedTime) && normalizedTime >= 0.0f ? normalizedTime : 1.0f;
    return *this;
}

AnimatorTransition& AnimatorTransition::AllowTransitionToSelf(bool allow) {
    canTransitionToSelf = allow;
    return *this;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::AddParameter(AnimatorParameter p) {
    p.nameHash = AnimatorStringToHash(p.name);
    // The type plays no part in this check: a bool named like an existing float is dropped, and
    // the float keeps its type and default.
    if (FindParameterByHash(p.nameHash) >= 0) {
        Log::Warningf("Animator controller '{}' already has a parameter '{}'; the second is ignored", name_, p.name);
        return;
    }
    parameters_.push_back(std::move(p));
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = defaultValue;
    AddParameter(std::move(p));
}

void AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = defaultValue;
    AddParameter(std::move(p));
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = defaultValue;
    AddParameter(std::move(p));
}

void AnimatorController::AddTrigger(std::string name) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Trigger;
    AddParameter(std::move(p));
}

AnimatorState& AnimatorController::AddState(std::string name, AnimationClip clip, float speed) {
    // Zero, negative and NaN lengths all end up as exactly 0, so later code has one special value
    // to handle.
    if (!(clip.length > 0.0f)) {
        Log::Warningf("Clip '{}' of animator controller '{}' has no length; it plays one pass per frame", clip.name,
                      name_);
        clip.length = 0.0f;
    }
    // The second state is still added, but a lookup by name finds the first.
    if (FindState(name) >= 0) Log::Warningf("Animator controller '{}' has two states named '{}'", name_, name);
    AnimatorState s;
    // The hash has to be taken before the next line moves the name away.
    s.nameHash = AnimatorStringToHash(name);
    s.name = std::move(name);
    s.clip = std::move(clip);
    // Zero and negative speeds are finite and pass through unchanged.
    s.speed = std::isfinite(speed) ? speed : 1.0f;
    states_.push_back(std::move(s));
    // The pointer is taken from the stored state, not from the local one. Appending to a deque
    // leaves its elements where they are, so the pointers in clips_ and the returned reference
    // stay valid.
    const AnimationClip& added = states_.back().clip;
    if (std::none_of(clips_.begin(), clips_.end(), [&](const AnimationClip* c) { return c->name == added.name; }))
        clips_.push_back(&added);
    // Only the first state finds -1 here, so adding more states later does not undo
    // SetDefaultState.
    if (defaultState_ < 0) defaultState_ = 0;
    return states_.back();
}

void AnimatorController::SetDefaultState(std::string_view state) {
    int index = FindState(state);
    if (index < 0) {
        Log::Errorf("Animator controller '{}' has no state '{}' to start in", name_, state);
        return;
    }
    defaultState_ = index;
}

void AnimatorController::SetSpeedParameter(std::string_view state, std::string_view floatParameter) {
    int s = FindState(state);
    int p = FindParameter(floatParameter);
    // The index test comes before the type test, which would otherwise read parameters_ at -1.
    if (s < 0 || p < 0 || parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
        Log::Errorf("Animator controller '{}': state '{}' can't take its speed from '{}'", name_, state,
                    floatParameter);
        return;
    }
    states_[static_cast<size_t>(s)].speedParameter = p;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    int f = FindState(from), t = FindState(to);
    // An unknown source must not be stored: its -1 equals ANY_STATE and would turn the transition
    // into one from every state.
    if (f < 0 || t < 0) {
        Log::Errorf("Animator controller '{}' can't go from '{}' to '{}': no such state", name_, from, to);
        // Resetting it clears what earlier failed calls chained on. It is not in transitions_, so
        // nothing set on it reaches the machine.
        discarded_ = AnimatorTransition{};
        return discarded_;
    }
    AnimatorTransition tr;
    tr.from = f;
    tr.to = t;
    // Needed by the conditions chained on the returned reference. The controller can't be copied,
    // so the pointer holds for as long as the controller lives.
    tr.owner_ = this;
    transitions_.push_back(std::move(tr));
    // Has to follow each push, here and in AddAnyStateTransition, or TransitionCount would differ
    // from the list.
    transitionCount_ = transitions_.size();
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    int t = FindState(to);
    if (t < 0) {
        Log::Errorf("Animator controller '{}' can't go to '{}': no such state", name_, to);
        discarded_ = AnimatorTransition{};
        return discarded_;
    }
    AnimatorTransition tr;
    tr.from = AnimatorTransition::ANY_STATE;
    tr.to = t;
    tr.owner_ = this;
    transitions_.push_back(std::move(tr));
    transitionCount_ = transitions_.size();
    return transitions_.back();
}

int AnimatorController::FindState(std::string_view name) const {
    return FindStateByHash(AnimatorStringToHash(name));
}

int AnimatorController::FindStateByHash(int nameHash) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    return FindParameterByHash(AnimatorStringToHash(name));
}

int AnimatorController::FindParameterByHash(int nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace rh
