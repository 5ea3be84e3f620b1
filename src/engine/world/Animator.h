#pragma once
// Plays an AnimatorController on its object: holds the parameters, the current state and its normalised time
// (0 at the start of the clip, 1 at its end; it keeps counting past 1, one unit per pass of a looping clip).
//
// Each frame, after the ordinary components' Update, it advances by the frame time (scaled, or real time with
// `useUnscaledTime`) times `speed`, the state's speed and the state's speed parameter. At the start of the
// frame one transition whose conditions hold may be taken (from any state first, then from the current state,
// in the order they were added); a transition with an exit time is taken when the time reaches it, and the
// state it leads to may again take one such transition. Events fire once for each pass
// through their time, in time order, even when one frame spans several passes or transitions; each goes to
// the IAnimationEventReceiver components of the animator's object and then to the listeners added here. A
// callback may change parameters or the state (Play), or destroy the object; the frame's remaining time is
// then dropped.
//
// A newly enabled animator starts over in the default state with default parameters, unless
// `keepStateOnDisable` is set and it has run before.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/world/AnimatorController.h"

namespace rh {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

struct AnimatorStateInfo {
    int nameHash = 0;
    std::string_view name;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // the clip's length in seconds at speed 1
    bool loop = false;
    float speed = 1.0f;  // the speed it plays at now (all factors)

    bool IsName(std::string_view n) const;
};

class Animator : public Component {
public:
    static constexpr int EXECUTION_ORDER = 5000;
    // One frame never runs more passes of a clip than this (the rest of the frame's time is dropped).
    static constexpr int MAX_PASSES_PER_FRAME = 1000;

    float speed = 1.0f;
    bool useUnscaledTime = false;
    bool keepStateOnDisable = false;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }
    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    // Starts over in the controller's default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Setting or reading a parameter the controller lacks, or of another type, is logged once per name and
    // does nothing (reads give 0 / false).
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int nameHash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int nameHash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int nameHash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int nameHash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int nameHash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int nameHash) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int nameHash);
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    bool IsTriggerSet(int nameHash) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at a normalised time (its events at that time fire on the next advance). An unknown
    // state is logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0.0f) { Play(StringToHash(state), normalizedTime); }
    void Play(int stateHash, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentStateInfo() const;
    bool IsInState(std::string_view state) const;
    const std::vector<const AnimationClip*>& clips() const;

    // Advances by `seconds` of animation time (before speeds), as Update does with the frame time.
    void Advance(float seconds);
    // Back to the default state and the default parameter values.
    void Rebind();

    int AddEventListener(std::function<void(const AnimationEvent&)> listener);
    void RemoveEventListener(int id);

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Listener {
        int id;
        std::function<void(const AnimationEvent&)> fn;
    };
    struct Moment {
        double time;     // within a pass, normalised
        int event;       // index into the clip's events, or -1
        int transition;  // index into the controller's transitions, or -1
    };
    const AnimatorState* Current() const;
    int Param(int nameHash, AnimatorParameterType type) const;
    void Enter(int state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    int FindTransition() const;
    void AdvanceBy(double seconds);
    bool AdvanceQuietly(double seconds);
    double TimeAfter(double remaining, double rate, double len) const;
    void BuildMoments(const AnimatorState& s, bool loop);
    void Take(int transition);
    float Rate(const AnimatorState& s) const;
    // False when the callback removed the animator or changed its state.
    bool Fire(const AnimationEvent& e);

    // What every frame reads comes first, close together.
    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    int momentsState_ = -1;
    const AnimatorState* currentState_ = nullptr;  // states()[state_]
    double time_ = 0.0;
    bool atEntry_ = false;  // events at exactly time_ have not fired yet
    bool hasRun_ = false;
    bool advancing_ = false;
    // Whether moments_ is empty, kept here so that a quiet frame does not read the list's own line.
    bool momentsEmpty_ = true;
    uint64_t stateSerial_ = 0;
    // Counts changes of the parameter values.
    uint64_t valuesSerial_ = 0;
    // What the last FindTransition that found nothing looked at (see there).
    struct IdleCheck {
        bool valid = false;
        int stateIndex = -1;
        const AnimatorController* controller = nullptr;
        size_t transitions = 0;
        uint64_t values = 0;
        uint64_t state = 0;
    };
    mutable IdleCheck idleCheck_;
    std::vector<Moment> moments_;  // of the state momentsState_
    std::vector<Value> values_;
    std::vector<Listener> listeners_;
    mutable std::vector<int> warned_;
    int nextListenerId_ = 1;
};

}  // namespace rh
