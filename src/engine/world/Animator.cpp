#include "engine/world/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rh {

namespace {
// Transitions one advance may take (a chain of transitions that hold at once stops here).
constexpr int MAX_TRANSITIONS_PER_ADVANCE = 8;
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view n) const {
    return nameHash == AnimatorStringToHash(n);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    values_.clear();
    ++valuesSerial_;
    state_ = -1;
    currentState_ = nullptr;
    momentsState_ = -1;
    time_ = 0.0;
    atEntry_ = false;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
    if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0.0f);
}

void Animator::OnEnable() {
    if (!keepStateOnDisable || !hasRun_) Rebind();
    hasRun_ = true;
}

void Animator::Update() {
    Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

int Animator::Param(int nameHash, AnimatorParameterType type) const {
    int index = controller_ ? controller_->FindParameterByHash(nameHash) : -1;
    if (index >= 0 && controller_->parameters()[static_cast<size_t>(index)].type == type) return index;
    if (std::find(warned_.begin(), warned_.end(), nameHash) == warned_.end()) {
        warned_.push_back(nameHash);
        const char* what = index < 0 ? "does not exist" : "is of another type";
        std::string name =
            index >= 0 ? controller_->parameters()[static_cast<size_t>(index)].name : std::to_string(nameHash);
        Log::Warningf("Animator on '{}': parameter {} {}", gameObject() ? gameObject()->name() : std::string("?"), name,
                      what);
    }
    return -1;
}

void Animator::SetFloat(int h, float v) {
    if (int p = Param(h, AnimatorParameterType::Float); p >= 0) {
        values_[static_cast<size_t>(p)].f = v;
        ++valuesSerial_;
    }
}
float Animator::GetFloat(int h) const {
    int p = Param(h, AnimatorParameterType::Float);
    return p >= 0 ? values_[static_cast<size_t>(p)].f : 0.0f;
}
void Animator::SetInteger(int h, int v) {
    if (int p = Param(h, AnimatorParameterType::Int); p >= 0) {
        values_[static_cast<size_t>(p)].i = v;
        ++valuesSerial_;
    }
}
int Animator::GetInteger(int h) const {
    int p = Param(h, AnimatorParameterType::Int);
    return p >= 0 ? values_[static_cast<size_t>(p)].i : 0;
}
void Animator::SetBool(int h, bool v) {
    if (int p = Param(h, AnimatorParameterType::Bool); p >= 0) {
        values_[static_cast<size_t>(p)].b = v;
        ++valuesSerial_;
    }
}
bool Animator::GetBool(int h) const {
    int p = Param(h, AnimatorParameterType::Bool);
    return p >= 0 && values_[static_cast<size_t>(p)].b;
}
void Animator::SetTrigger(int h) {
    if (int p = Param(h, AnimatorParameterType::Trigger); p >= 0) {
        values_[static_cast<size_t>(p)].b = true;
        ++valuesSerial_;
    }
}
void Animator::ResetTrigger(int h) {
    if (int p = Param(h, AnimatorParameterType::Trigger); p >= 0) {
        values_[static_cast<size_t>(p)].b = false;
        ++valuesSerial_;
    }
}
bool Animator::IsTriggerSet(int h) const {
    int p = Param(h, AnimatorParameterType::Trigger);
    return p >= 0 && values_[static_cast<size_t>(p)].b;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

const AnimatorState* Animator::Current() const {
    return currentState_;
}

void Animator::Play(int stateHash, float normalizedTime) {
    int index = controller_ ? controller_->FindStateByHash(stateHash) : -1;
    if (index < 0) {
        Log::Warningf("Animator on '{}' has no state {} to play",
                      gameObject() ? gameObject()->name() : std::string("?"), stateHash);
        return;
    }
    Enter(index, std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0f);
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    // A controller's states never move (it only adds them).
    currentState_ = &controller_->states()[static_cast<size_t>(state)];
    time_ = normalizedTime;
    atEntry_ = true;
    ++stateSerial_;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    const AnimatorState* s = Current();
    if (!s) return info;
    info.nameHash = s->nameHash;
    info.name = s->name;
    info.normalizedTime = static_cast<float>(time_);
    info.length = s->clip.length;
    info.loop = s->clip.loop;
    info.speed = Rate(*s);
    return info;
}

bool Animator::IsInState(std::string_view state) const {
    const AnimatorState* s = Current();
    return s && s->nameHash == AnimatorStringToHash(state);
}

const std::vector<const AnimationClip*>& Animator::clips() const {
    static const std::vector<const AnimationClip*> none;
    return controller_ ? controller_->clips() : none;
}

float Animator::Rate(const AnimatorState& s) const {
    float rate = speed * s.speed;
    if (s.speedParameter >= 0) rate *= values_[static_cast<size_t>(s.speedParameter)].f;
    return std::isfinite(rate) && rate > 0.0f ? rate : 0.0f;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameter < 0) return false;
        const auto& p = controller_->parameters()[static_cast<size_t>(c.parameter)];
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        float number = p.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// The first transition that may be taken now: from any state first, then from the current one, each in the
// order added. Exit-time transitions count here only on a clip that does not loop and is past its exit time.
// One pass: the first any-state transition that holds wins, else the first one from the current state.
//
// Most frames nothing has changed since the last look (same state, same parameter values): when that look
// found nothing and no transition was waiting for the clip to reach its exit time, it still finds nothing.
int Animator::FindTransition() const {
    const auto& all = controller_->transitions();
    if (idleCheck_.valid && idleCheck_.controller == controller_.get() &&
        idleCheck_.transitions == controller_->TransitionCount() && idleCheck_.values == valuesSerial_ &&
        idleCheck_.state == stateSerial_ && idleCheck_.stateIndex == state_) {
        return -1;
    }
    const AnimatorState* s = Current();
    int fromCurrent = -1;
    bool waitsForTime = false;
    int i = 0;
    for (auto it = all.begin(); it != all.end(); ++it, ++i) {
        const AnimatorTransition& t = *it;
        if (t.to < 0) continue;
        const bool any = t.from == AnimatorTransition::ANY_STATE;
        if (!any && (t.from != state_ || fromCurrent >= 0)) continue;
        if (any && t.to == state_ && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && (s->clip.loop || time_ < t.exitTime)) {
            if (!s->clip.loop) waitsForTime = true;
            continue;
        }
        if (!ConditionsHold(t)) continue;
        if (any) return i;
        fromCurrent = i;
    }
    if (fromCurrent < 0 && !waitsForTime) {
        idleCheck_ = {true, state_, controller_.get(), controller_->TransitionCount(), valuesSerial_, stateSerial_};
    } else {
        idleCheck_.valid = false;
    }
    return fromCurrent;
}

void Animator::Take(int transition) {
    const AnimatorTransition& t = controller_->transitions()[static_cast<size_t>(transition)];
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameter >= 0 &&
            controller_->parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            values_[static_cast<size_t>(c.parameter)].b = false;
            ++valuesSerial_;
        }
    }
    Enter(t.to, 0.0f);
}

bool Animator::Fire(const AnimationEvent& e) {
    Ref<Animator> self(this);
    const uint64_t serial = stateSerial_;
    GameObject* go = gameObject();
    auto still = [&] { return self && stateSerial_ == serial && go->activeInHierarchy(); };
    std::vector<std::pair<Ref<Component>, IAnimationEventReceiver*>> receivers;
    for (const auto& comp : go->components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<IAnimationEventReceiver*>(comp.get())) receivers.emplace_back(comp.get(), r);
    }
    for (auto& [ref, receiver] : receivers) {
        if (!still()) return false;
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled()) receiver->OnAnimationEvent(e);
    }
    if (!listeners_.empty()) {
        // A listener may add or remove listeners.
        std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (!still()) return false;
            bool present =
                std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; });
            if (present) l.fn(e);
        }
    }
    return still();
}

void Animator::BuildMoments(const AnimatorState& s, bool loop) {
    momentsState_ = state_;
    moments_.clear();
    for (size_t i = 0; i < s.clip.events.size(); ++i)
        moments_.push_back({s.clip.events[i].time, static_cast<int>(i), -1});
    const auto& all = controller_->transitions();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < all.size(); ++i) {
            const AnimatorTransition& t = all[i];
            if (!t.hasExitTime || t.to < 0) continue;
            if (pass == 0 ? t.from != AnimatorTransition::ANY_STATE : t.from != state_) continue;
            if (t.from == AnimatorTransition::ANY_STATE && t.to == state_ && !t.canTransitionToSelf) continue;
            // On a looping clip an exit time counts in every pass; 1 is the end of each pass.
            double at = t.exitTime;
            if (loop) {
                at -= std::floor(at);
                if (at == 0.0) at = 1.0;
            }
            moments_.push_back({at, -1, static_cast<int>(i)});
        }
    }
    // Insertion sort, stable: events (already in time order) before exit times at the same time.
    auto before = [](const Moment& a, const Moment& b) {
        if (a.time != b.time) return a.time < b.time;
        return a.event >= 0 && b.event < 0;
    };
    for (size_t i = 1; i < moments_.size(); ++i) {
        Moment m = moments_[i];
        size_t j = i;
        for (; j > 0 && before(m, moments_[j - 1]); --j)
            moments_[j] = moments_[j - 1];
        moments_[j] = m;
    }
    momentsEmpty_ = moments_.empty();
}

void Animator::Advance(float seconds) {
    if (!controller_ || state_ < 0 || !gameObject()) return;
    if (advancing_) {
        Log::Warning("An animator was advanced from one of its own events; the inner advance is skipped");
        return;
    }
    const double remaining = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    if (AdvanceQuietly(remaining)) return;
    advancing_ = true;
    Ref<Animator> self(this);
    AdvanceBy(remaining);
    if (self) advancing_ = false;
}

// The normalised time `remaining` seconds from now at `rate` on a clip of `len` seconds (one of no length ends
// its pass at once).
double Animator::TimeAfter(double remaining, double rate, double len) const {
    if (!(remaining > 0.0 && rate > 0.0)) return time_;
    return len > 0.0 ? time_ + remaining * rate / len : std::floor(time_) + 1.0;
}

// Most frames of most animators: no transition can be taken (see FindTransition) and no event or exit time
// of the state falls within the frame, so the time just moves on. Such a frame calls nobody back; it is
// done here without the guards that callbacks need. False (nothing done) when the frame needs the full step.
bool Animator::AdvanceQuietly(double remaining) {
    if (momentsState_ != state_ || !idleCheck_.valid || idleCheck_.values != valuesSerial_ ||
        idleCheck_.state != stateSerial_ || idleCheck_.stateIndex != state_ ||
        idleCheck_.controller != controller_.get() || idleCheck_.transitions != controller_->TransitionCount()) {
        return false;
    }
    const AnimatorState& s = *Current();
    const double rate = Rate(s);
    const double len = s.clip.length;
    const bool loop = s.clip.loop;
    const double t0 = time_;
    const double t1 = TimeAfter(remaining, rate, len);
    if (t1 == t0 && !atEntry_) return true;
    // (A frame well short of the limit needs no exact look.)
    if (loop && t1 - t0 > MAX_PASSES_PER_FRAME - 2 && t1 - std::floor(t0) > MAX_PASSES_PER_FRAME) return false;
    if (!momentsEmpty_) {
        // Only a frame within one pass; the moments of that pass must all lie outside it.
        if (loop && std::floor(t1) != std::floor(t0)) return false;
        const double pass = loop ? std::floor(t0) : 0.0;
        for (const Moment& m : moments_) {
            const double at = pass + m.time;
            if (at > t1) break;
            if (at > t0 || (at == t0 && atEntry_)) return false;
        }
    }
    time_ = t1;
    atEntry_ = false;
    return true;
}

void Animator::AdvanceBy(double remaining) {
    int taken = 0;
    bool checkConditions = true;
    std::vector<Moment>& moments = moments_;
    while (true) {
        // On entering the frame, and a state within it, one transition whose conditions hold may be taken.
        if (checkConditions && taken < MAX_TRANSITIONS_PER_ADVANCE) {
            checkConditions = false;
            int t = FindTransition();
            if (t >= 0) {
                Take(t);
                ++taken;
            }
        }
        const AnimatorState& s = *Current();
        const double rate = Rate(s);
        const double len = s.clip.length;
        const bool loop = s.clip.loop;
        const double t0 = time_;
        double t1 = TimeAfter(remaining, rate, len);
        if (t1 == t0 && !atEntry_) return;
        if (loop && t1 - std::floor(t0) > MAX_PASSES_PER_FRAME) {
            Log::Warningf("Animator on '{}' skips passes of '{}': one frame spans more than {}", gameObject()->name(),
                          s.name, MAX_PASSES_PER_FRAME);
            t1 = std::floor(t0) + MAX_PASSES_PER_FRAME;
        }
        // What can happen in one pass, in time order: events first on equal times, then exit times. The list
        // belongs to the state; it is made when the state is entered.
        if (momentsState_ != state_) BuildMoments(s, loop);
        if (moments.empty()) {
            time_ = t1;
            atEntry_ = false;
            return;
        }
        const auto& all = controller_->transitions();
        const bool inclusive = atEntry_;
        const long firstPass = loop ? static_cast<long>(std::floor(t0)) : 0;
        const long lastPass = loop ? static_cast<long>(std::floor(t1)) : 0;
        bool switched = false;
        for (long k = firstPass; k <= lastPass && !switched; ++k) {
            for (const Moment& m : moments) {
                const double at = static_cast<double>(k) + m.time;
                if (at < t0 || (at == t0 && !inclusive)) continue;
                if (at > t1) break;
                time_ = at;
                if (m.event >= 0) {
                    atEntry_ = false;
                    if (!Fire(s.clip.events[static_cast<size_t>(m.event)])) return;
                    continue;
                }
                const AnimatorTransition& t = all[static_cast<size_t>(m.transition)];
                if (taken >= MAX_TRANSITIONS_PER_ADVANCE || !ConditionsHold(t)) continue;
                remaining = len > 0.0 && rate > 0.0 ? (t1 - at) * len / rate : 0.0;
                Take(m.transition);
                ++taken;
                switched = true;
                checkConditions = true;
                break;
            }
        }
        if (switched) continue;
        time_ = t1;
        atEntry_ = false;
        return;
    }
}

int Animator::AddEventListener(std::function<void(const AnimationEvent&)> listener) {
    listeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void Animator::RemoveEventListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
        listeners_.end());
}

}  // namespace rh
