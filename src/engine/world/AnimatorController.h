#pragma once
// An animation state machine authored in code: parameters (float, int, bool, trigger), states that each play
// one clip (a name, a length in seconds, looping or not, and events at normalised times), and transitions
// between states with conditions on the parameters and an optional exit time. One controller is shared by
// every Animator that plays it; build it fully before handing it out.
//
//   auto c = std::make_shared<AnimatorController>("Zombie");
//   c->AddBool("Move");
//   c->AddTrigger("Die");
//   c->AddFloat("AttackSpeed", 1.0f);
//   c->AddState("Idle", {"idle", 1.0f, true});
//   c->AddState("Attack", AnimationClip{"atk", 0.8f, true}.AddEvent(0.4f, "DealDamage"));
//   c->SetSpeedParameter("Attack", "AttackSpeed");
//   c->AddTransition("Idle", "Attack").If("Attack");
//   c->AddAnyStateTransition("Dead").If("Die");
//   c->AddTransition("Hit", "Idle").ExitTime(1.0f);
//
// Names that do not exist are logged where they are used; such a transition or condition never fires.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

// The number that stands for a state or parameter name (Animator::StringToHash).
int AnimatorStringToHash(std::string_view name);

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimationEvent {
    // Normalised time in the clip, 0 (start) to 1 (end).
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;

    AnimationClip() = default;
    AnimationClip(std::string name_, float length_, bool loop_ = false)
        : name(std::move(name_)), length(length_), loop(loop_) {}
    AnimationClip& AddEvent(float normalizedTime, std::string functionName);
    AnimationClip& AddEvent(AnimationEvent event);
};

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters; -1 never passes
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    AnimationClip clip;
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter that multiplies the speed; -1 for none
};

class AnimatorController;

class AnimatorTransition {
public:
    static constexpr int ANY_STATE = -1;

    int from = ANY_STATE;
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // For transitions from any state: whether the current state may restart itself.
    bool canTransitionToSelf = false;

    // Bool or trigger true / bool false; float or int compared with a threshold. A trigger a transition tests
    // is used up when the transition fires.
    AnimatorTransition& If(std::string_view parameter);
    AnimatorTransition& IfNot(std::string_view parameter);
    AnimatorTransition& Greater(std::string_view parameter, float threshold);
    AnimatorTransition& Less(std::string_view parameter, float threshold);
    AnimatorTransition& Equals(std::string_view parameter, int value);
    AnimatorTransition& NotEqual(std::string_view parameter, int value);
    // Fires only when the state's normalised time reaches `normalizedTime` (each pass of a looping clip).
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& AllowTransitionToSelf(bool allow = true);

private:
    friend class AnimatorController;
    AnimatorTransition& Add(std::string_view parameter, AnimatorConditionMode mode, float threshold);
    AnimatorController* owner_ = nullptr;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& name() const { return name_; }

    void AddFloat(std::string name, float defaultValue = 0.0f);
    void AddInt(std::string name, int defaultValue = 0);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);

    // The first state added is the default state. The reference stays valid.
    AnimatorState& AddState(std::string name, AnimationClip clip, float speed = 1.0f);
    void SetDefaultState(std::string_view state);
    void SetSpeedParameter(std::string_view state, std::string_view floatParameter);
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);

    int FindState(std::string_view name) const;
    int FindStateByHash(int nameHash) const;
    int FindParameter(std::string_view name) const;
    int FindParameterByHash(int nameHash) const;

    const std::deque<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    // transitions().size(), kept as a number (an animator compares it every frame).
    size_t TransitionCount() const { return transitionCount_; }
    int defaultState() const { return defaultState_; }
    // Every state's clip once (by its name as added), in the order the states were added.
    const std::vector<const AnimationClip*>& clips() const { return clips_; }

private:
    void AddParameter(AnimatorParameter p);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::vector<const AnimationClip*> clips_;
    std::deque<AnimatorTransition> transitions_;
    size_t transitionCount_ = 0;
    AnimatorTransition discarded_;
    int defaultState_ = -1;
};

}  // namespace rh
