#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/world/Animator.h"

namespace rh {
namespace {

using test::WorldTest;
using Lines = std::vector<std::string>;

// A zombie's controller: idle, walk, a looping attack whose blow lands at 40% of the swing, a hit reaction
// that returns to idle when it ends, and death from any state.
std::shared_ptr<AnimatorController> ZombieController() {
    auto c = std::make_shared<AnimatorController>("Zombie");
    c->AddBool("Move");
    c->AddBool("Attack");
    c->AddTrigger("Die");
    c->AddTrigger("Hit");
    c->AddFloat("AttackSpeed", 1.0f);
    c->AddInt("Mood");
    c->AddState("Idle", AnimationClip{"idle", 1.0f, true}.AddEvent(0.5f, "Breathe"));
    c->AddState("Walk", {"walk", 1.0f, true});
    c->AddState("Attack", AnimationClip{"Zombie_Atk", 0.5f, true}.AddEvent(0.4f, "DealDamage").AddEvent(0.0f, "Swing"));
    c->AddState("Hit", AnimationClip{"hit", 0.5f}.AddEvent(1.0f, "Flinch"));
    c->AddState("Dead", AnimationClip{"die", 2.0f}.AddEvent(0.5f, "Fall"));
    c->AddState("Dance", {"dance", 1.0f, true});
    c->SetSpeedParameter("Attack", "AttackSpeed");
    c->AddAnyStateTransition("Dead").If("Die");
    c->AddAnyStateTransition("Hit").If("Hit");
    c->AddTransition("Idle", "Walk").If("Move");
    c->AddTransition("Walk", "Idle").IfNot("Move");
    c->AddTransition("Idle", "Attack").If("Attack");
    c->AddTransition("Walk", "Attack").If("Attack");
    c->AddTransition("Attack", "Idle").IfNot("Attack");
    c->AddTransition("Hit", "Idle").ExitTime(1.0f);
    c->AddTransition("Idle", "Dance").Equals("Mood", 3);
    c->AddTransition("Dance", "Idle").Less("Mood", 1.0f);
    return c;
}

// Takes the animation events of its object, as the model's event component does.
class Receiver : public Component, public IAnimationEventReceiver {
public:
    explicit Receiver(Lines* log) : log_(log) {}
    void OnAnimationEvent(const AnimationEvent& e) override { log_->push_back(e.functionName); }

private:
    Lines* log_;
};

class AnimatorTest : public WorldTest {
protected:
    Animator* MakeAnimator(const std::string& name = "zombie") {
        GameObject* go = GameObject::Create(name);
        auto* a = go->AddComponent<Animator>();
        a->SetController(controller);
        a->AddEventListener([this](const AnimationEvent& e) { events.push_back(e.functionName); });
        return a;
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    std::shared_ptr<AnimatorController> controller = ZombieController();
    Lines events;
};

TEST_F(AnimatorTest, EventsFireOncePerPassHoweverTheFramesFall) {
    // Two attacks a second: the 0.5 s swing plays at speed 2 and lands its blow at 0.1 s into each 0.25 s pass.
    for (float dt : {1.0f / 60.0f, 0.1f, 0.37f, 2.0f, 10.3f}) {
        SCOPED_TRACE(dt);
        events.clear();
        Animator* a = MakeAnimator();
        a->SetBool("Attack", true);
        a->SetFloat("AttackSpeed", 2.0f);
        const int frames = static_cast<int>(std::lround(10.3 / dt));
        double t = 0.0;
        for (int i = 0; i < frames; ++i) {
            a->Advance(dt);
            t += dt;
        }
        EXPECT_TRUE(a->IsInState("Attack"));
        const int blows = static_cast<int>(std::floor((t - 0.1) / 0.25)) + 1;
        const int swings = static_cast<int>(std::floor(t / 0.25)) + 1;  // at the start of each pass, the first too
        EXPECT_EQ(Count("DealDamage"), blows);
        EXPECT_EQ(Count("Swing"), swings);
        EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, t / 0.25, 1e-3);
        DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimatorTest, OneLongFrameRunsThroughExitTimesAndEventsInOrder) {
    Animator* a = MakeAnimator();
    a->SetTrigger("Hit");
    // 0.5 s of the hit (its event at the end), then 1.1 s of idle (its event at 0.5 s).
    a->Advance(1.6f);
    EXPECT_EQ(events, (Lines{"Flinch", "Breathe"}));
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 1.1f, 1e-4f);
    EXPECT_FALSE(a->IsTriggerSet("Hit")) << "the transition used the trigger up";
    // A clip that does not loop fires its events once, however long it stays.
    a->SetTrigger("Die");
    a->Advance(0.1f);
    a->Advance(30.0f);
    a->Advance(30.0f);
    EXPECT_EQ(Count("Fall"), 1);
    EXPECT_TRUE(a->IsInState("Dead"));
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 30.05f, 1e-3f);
}

TEST_F(AnimatorTest, ParametersChooseTheState) {
    Animator* a = MakeAnimator();
    struct Step {
        const char* what;
        std::function<void()> set;
        const char* state;
    } steps[] = {
        {"nothing set", [] {}, "Idle"},
        {"walking", [&] { a->SetBool("Move", true); }, "Walk"},
        {"attacking while walking", [&] { a->SetBool("Attack", true); }, "Attack"},
        {"attack off", [&] { a->SetBool("Attack", false); }, "Idle"},
        {"still walking, from idle", [] {}, "Walk"},
        {"stopped", [&] { a->SetBool("Move", false); }, "Idle"},
        {"mood 2", [&] { a->SetInteger("Mood", 2); }, "Idle"},
        {"mood 3", [&] { a->SetInteger("Mood", 3); }, "Dance"},
        {"mood 0", [&] { a->SetInteger("Mood", 0); }, "Idle"},
        {"killed", [&] { a->SetTrigger("Die"); }, "Dead"},
        {"killed again", [&] { a->SetTrigger("Die"); }, "Dead"},
        {"moving when dead", [&] { a->SetBool("Move", true); }, "Dead"},
    };
    for (const Step& s : steps) {
        s.set();
        a->Advance(0.05f);
        EXPECT_TRUE(a->IsInState(s.state)) << s.what << ": in " << a->GetCurrentStateInfo().name;
    }
    // Dying again does not restart death: the second trigger waits unused.
    EXPECT_TRUE(a->IsTriggerSet("Die"));
    EXPECT_LT(a->GetCurrentStateInfo().normalizedTime, 0.1f);
    // A jump by name, and the clips for a length lookup.
    a->Play("Attack", 0.5f);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Attack"));
    EXPECT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.5f);
    std::vector<std::string> names;
    for (const AnimationClip* c : a->clips())
        names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "walk", "Zombie_Atk", "hit", "die", "dance"}));
}

// Frames that change nothing skip the search for a transition; a parameter set afterwards, a state entered by
// name, or a clip that reaches its exit time must still lead out of the state.
TEST_F(AnimatorTest, QuietFramesStillLeaveTheStateOnceAParameterOrTheExitTimeAllows) {
    controller = std::make_shared<AnimatorController>("Door");
    controller->AddBool("Open");
    controller->AddTrigger("Slam");
    controller->AddState("Shut", {"shut", 1.0f, true});
    controller->AddState("Opening", {"opening", 1.0f});
    controller->AddState("Wide", {"wide", 1.0f, true});
    controller->AddTransition("Shut", "Opening").If("Open");
    // Leaves only once the clip is past its half and the bool still holds.
    controller->AddTransition("Opening", "Wide").ExitTime(0.5f).If("Open");
    controller->AddAnyStateTransition("Shut").If("Slam");
    Animator* a = MakeAnimator("door");
    struct Step {
        const char* what;
        std::function<void()> set;
        float seconds;
        const char* state;
    } steps[] = {
        {"quiet", [] {}, 0.1f, "Shut"},
        {"still quiet", [] {}, 0.1f, "Shut"},
        {"opened", [&] { a->SetBool("Open", true); }, 0.05f, "Opening"},
        {"let go before the exit time", [&] { a->SetBool("Open", false); }, 0.6f, "Opening"},
        {"quiet past the exit time", [] {}, 0.1f, "Opening"},
        {"held again past the exit time", [&] { a->SetBool("Open", true); }, 0.05f, "Wide"},
        {"slammed", [&] { a->SetTrigger("Slam"); }, 0.05f, "Shut"},
        {"quiet while open is held", [] {}, 0.05f, "Opening"},
        {"played by name and let go",
         [&] {
             a->Play("Shut");
             a->SetBool("Open", false);
         },
         0.1f, "Shut"},
        {"quiet after the jump", [] {}, 0.1f, "Shut"},
    };
    for (const Step& s : steps) {
        s.set();
        a->Advance(s.seconds);
        EXPECT_TRUE(a->IsInState(s.state)) << s.what << ": in " << a->GetCurrentStateInfo().name;
    }
}

TEST_F(AnimatorTest, ACallbackThatEndsTheAnimatorOrChangesItsStateStopsTheFrame) {
    struct Case {
        const char* what;
        std::function<void(Animator*)> act;
        int blowsAfter;  // blows counted when the long frame ends
    } cases[] = {
        {"destroys the object", [](Animator* a) { DestroyImmediate(a->gameObject()); }, 1},
        {"deactivates the object", [](Animator* a) { a->gameObject()->SetActive(false); }, 1},
        {"plays another state", [](Animator* a) { a->Play("Idle"); }, 1},
        {"changes a parameter only", [](Animator* a) { a->SetInteger("Mood", 7); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Animator* a = MakeAnimator();
        a->SetBool("Attack", true);
        int blows = 0;
        a->AddEventListener([&, a](const AnimationEvent& e) {
            if (e.functionName != "DealDamage") return;
            if (++blows == 1) c.act(a);
        });
        a->Advance(0.05f);  // into the attack
        Ref<Animator> alive(a);
        a->Advance(1.9f);  // four blows' worth
        EXPECT_EQ(blows, c.blowsAfter);
        if (alive) DestroyImmediate(alive->gameObject());
    }
}

TEST_F(AnimatorTest, AnimatorsRunAfterUpdateOnGameTimeAndStartOverWhenEnabled) {
    Lines received;
    Animator* a = MakeAnimator();
    a->gameObject()->AddComponent<Receiver>(&received);
    Frame();
    // A trigger set by a component's Update is used in the same frame.
    struct Setter : Component {
        Animator* target = nullptr;
        void Update() override { target->SetTrigger("Hit"); }
    };
    auto* setter = GameObject::Create("setter")->AddComponent<Setter>();
    setter->target = a;
    Frame();
    EXPECT_TRUE(a->IsInState("Hit"));
    setter->SetEnabled(false);
    // 0.5 s later the hit has ended: its event reaches the object's receiver and the listeners.
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_EQ(received, (Lines{"Flinch"}));
    EXPECT_EQ(events, (Lines{"Flinch"}));

    // Game time stops with the time scale; real time does not.
    Time::SetTimeScale(0.0f);
    float before = a->GetCurrentStateInfo().normalizedTime;
    Frame();
    EXPECT_EQ(a->GetCurrentStateInfo().normalizedTime, before);
    a->useUnscaledTime = true;
    Frame();
    EXPECT_GT(a->GetCurrentStateInfo().normalizedTime, before);
    Time::SetTimeScale(1.0f);

    // Taken from a pool again: default state, default parameters.
    a->SetBool("Move", true);
    Frame();
    EXPECT_TRUE(a->IsInState("Walk"));
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FALSE(a->GetBool("Move"));
    // Unless it keeps its state.
    a->keepStateOnDisable = true;
    a->SetBool("Move", true);
    a->Advance(0.01f);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->IsInState("Walk"));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    LogCapture log;
    Animator* a = MakeAnimator();
    for (int i = 0; i < 3; ++i)
        a->SetBool("Run", true);
    EXPECT_EQ(log.Count(LogLevel::Warning, "parameter"), 1);
    a->SetFloat("Move", 2.0f);  // a bool, not a float
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Move is of another type"));
    EXPECT_FALSE(a->GetBool("Move"));
    a->Play("Fly");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state"));
    EXPECT_TRUE(a->IsInState("Idle"));

    AnimatorController c("Broken");
    c.AddBool("On");
    c.AddState("A", {"a", 0.0f, true});  // no length: one pass per frame
    c.AddTransition("A", "Nowhere").If("On");
    c.AddTransition("A", "A").If("Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no length"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no such state"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no parameter 'Missing'"));
}

}  // namespace
}  // namespace rh
