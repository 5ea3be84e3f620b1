#include "framework/fsm/FsmBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/tick/TickManager.h"

namespace rh {
namespace {

using V = std::vector<std::string>;

struct Call {
    std::string what;
    float dt;
};
std::vector<Call>* g_calls = nullptr;

// Writes its name and dt.
class RecordAction : public FsmAction {
public:
    using FsmAction::FsmAction;
    void Execute(FsmBehaviour&, float dt) override {
        if (g_calls) g_calls->push_back({name, dt});
    }
};

// Runs a function (for actions that act on the runner or on the test).
class FnAction : public FsmAction {
public:
    explicit FnAction(std::function<void(FsmBehaviour&, float)> f) : fn(std::move(f)) {}
    void Execute(FsmBehaviour& runner, float dt) override { fn(runner, dt); }
    std::function<void(FsmBehaviour&, float)> fn;
};

class FlagCondition : public FsmCondition {
public:
    explicit FlagCondition(bool v) : value(v) {}
    bool Verify(FsmBehaviour&) override { return value; }
    bool value;
};

// A component that the actions of an agent reach through the runner.
class Mover : public Component {};

std::shared_ptr<FsmAction> Rec(const std::string& name) {
    return std::make_shared<RecordAction>(name);
}

// A state whose four lists each record "<name>.enter", ".exit", ".update", ".fixed".
std::shared_ptr<FsmState> MakeState(const std::string& name, float interval = 0.0f) {
    auto s = std::make_shared<FsmState>(name);
    s->enterActions = {Rec(name + ".enter")};
    s->exitActions = {Rec(name + ".exit")};
    s->updateActions = {Rec(name + ".update")};
    s->fixUpdateActions = {Rec(name + ".fixed")};
    s->useCustomUpdateTime = interval > 0.0f;
    s->customUpdateTime = interval;
    return s;
}

class FsmBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedDeltaTime(100.0f);  // no fixed steps unless a test asks for them
        g_calls = &calls;
        engine = std::make_unique<Engine>();
        GameObject::Create("TickManager")->AddComponent<TickManager>();
        agent = GameObject::Create("Zombie");
        runner = agent->AddComponent<FsmBehaviour>();
        machine = std::make_shared<FiniteStateMachine>("ZombieFsm");
        a = MakeState("A");
        b = MakeState("B");
        c = MakeState("C");
        machine->SetInitialState(a);
        runner->OnStateChanged.Add(
            [this](FsmState* from, FsmState* to) { changes.push_back(from->name + ">" + to->name); });
    }
    void TearDown() override {
        engine.reset();
        g_calls = nullptr;
        Time::Reset();
    }

    V Names() const {
        V out;
        for (const auto& c : calls)
            out.push_back(c.what);
        return out;
    }
    V Frame(float dt = 1.0f / 60.0f) {
        calls.clear();
        engine->Step(dt);
        return Names();
    }
    V Start() {
        calls.clear();
        runner->StartFsm(machine);
        return Names();
    }
    std::shared_ptr<FlagCondition> Flag(bool v) { return std::make_shared<FlagCondition>(v); }

    std::vector<Call> calls;
    V changes;
    std::unique_ptr<Engine> engine;
    GameObject* agent = nullptr;
    FsmBehaviour* runner = nullptr;
    std::shared_ptr<FiniteStateMachine> machine;
    std::shared_ptr<FsmState> a, b, c;
};

TEST_F(FsmBehaviourTest, StartWithoutInitialStateLogsAndStaysStopped) {
    LogCapture log;
    machine->SetInitialState(nullptr);
    EXPECT_TRUE(Start().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "<b><color=white>ZombieFsm</color></b> has no initial state attached to it, the state "
                             "machine can't be initialized."));
    EXPECT_EQ(runner->Status(), FsmStatus::Stop);
    EXPECT_EQ(runner->CurrentState(), nullptr);
    EXPECT_TRUE(Frame().empty());

    // No machine at all: reported, nothing else.
    log.Clear();
    runner->SetFSM(nullptr);
    runner->StartFsm();
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1);
    EXPECT_EQ(runner->Status(), FsmStatus::Stop);
}

TEST_F(FsmBehaviourTest, StartEntersTheInitialStateAndItsActionsRunOnFramesAndFixedSteps) {
    EXPECT_EQ(runner->GetId(), TickGroupKey<FsmBehaviour>());
    EXPECT_EQ(TickManager::Current()->KeyList(), (std::vector<int>{TickGroupKey<FsmBehaviour>()}));

    EXPECT_EQ(Start(), (V{"A.enter"}));
    EXPECT_EQ(calls[0].dt, 0.0f);
    EXPECT_EQ(runner->Status(), FsmStatus::Playing);
    EXPECT_EQ(runner->CurrentState(), a);

    Time::SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(2.0f);
    EXPECT_EQ(Frame(0.02f), (V{"A.fixed", "A.fixed", "A.update"}));
    EXPECT_FLOAT_EQ(calls[0].dt, 0.02f);
    EXPECT_FLOAT_EQ(calls[2].dt, 0.04f);

    // Only while its component is enabled.
    runner->SetEnabled(false);
    EXPECT_TRUE(Frame(0.02f).empty());
    runner->SetEnabled(true);
    EXPECT_EQ(Frame(0.02f), (V{"A.fixed", "A.fixed", "A.update"}));
}

TEST_F(FsmBehaviourTest, IntervalStateRunsOnceTheGatheredTimeExceedsItsInterval) {
    machine->SetInitialState(MakeState("Chase", 0.5f));
    Start();
    const float frame = 1.0f / 60.0f;
    // The first frame whose gathered time is above 0.5 s, gathering as the runner does.
    int expectedFrame = 0;
    float gathered = 0.0f;
    while (gathered <= 0.5f) {
        gathered += frame;
        ++expectedFrame;
    }
    ASSERT_GE(expectedFrame, 30);
    ASSERT_LE(expectedFrame, 31);
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= expectedFrame; ++i) {
            V got = Frame(frame);
            if (i < expectedFrame) {
                ASSERT_TRUE(got.empty()) << "round " << round << " frame " << i;
            } else {
                ASSERT_EQ(got, (V{"Chase.update"})) << "round " << round;
                EXPECT_FLOAT_EQ(calls[0].dt, gathered);
            }
        }
    }
}

TEST_F(FsmBehaviourTest, IntervalStateGathersFixedStepsTheSameWay) {
    // One 0.125 s step per frame under a 0.3 s interval: every third step, with 0.375 s.
    Time::SetFixedDeltaTime(0.125f);
    machine->SetInitialState(MakeState("Search", 0.3f));
    Start();
    std::vector<int> runFrames;
    for (int i = 1; i <= 6; ++i) {
        Frame(0.125f);
        for (const Call& call : calls) {
            if (call.what != "Search.fixed") continue;
            runFrames.push_back(i);
            EXPECT_EQ(call.dt, 0.375f);
        }
    }
    EXPECT_EQ(runFrames, (std::vector<int>{3, 6}));
}

// Each case gives the transitions out of A (conditions true "T", false "F" or missing "-"; targets by name
// or "-"), and what one frame's check does.
TEST_F(FsmBehaviourTest, TransitionsAreTriedInOrderAndTheFirstExistingCandidateWins) {
    struct T {
        const char* cond;
        const char* trueState;
        const char* falseState;
    };
    struct Case {
        const char* what;
        std::vector<T> transitions;
        V expected;  // the enter and exit actions run by the check
        V changes;
        const char* stateAfter;
    };
    const std::vector<Case> cases = {
        {"first true wins", {{"T", "B", "-"}, {"T", "C", "-"}}, {"A.exit", "B.enter"}, {"A>B"}, "B"},
        {"true without trueState lets the next decide",
         {{"T", "-", "C"}, {"T", "B", "-"}},
         {"A.exit", "B.enter"},
         {"A>B"},
         "B"},
        {"false takes falseState", {{"F", "B", "C"}}, {"A.exit", "C.enter"}, {"A>C"}, "C"},
        {"missing condition is skipped", {{"-", "B", "B"}, {"T", "C", "-"}}, {"A.exit", "C.enter"}, {"A>C"}, "C"},
        {"no candidate stays", {{"F", "B", "-"}, {"T", "-", "C"}}, {}, {}, "A"},
        {"no transitions stays", {}, {}, {}, "A"},
        {"same state exits and re-enters", {{"T", "A", "-"}}, {"A.exit", "A.enter"}, {"A>A"}, "A"},
    };
    auto state = [this](const std::string& n) -> std::shared_ptr<FsmState> {
        if (n == "A") return a;
        if (n == "B") return b;
        if (n == "C") return c;
        return nullptr;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<FsmTransition> list;
        for (const T& t : k.transitions) {
            std::string cond = t.cond;
            list.push_back({cond == "-" ? nullptr : Flag(cond == "T"), state(t.trueState), state(t.falseState)});
        }
        machine->SetTransitions(a, list);
        Start();
        changes.clear();
        Frame();
        V checked;
        for (const auto& n : Names()) {
            if (!n.ends_with(".update") && !n.ends_with(".fixed")) checked.push_back(n);
        }
        EXPECT_EQ(checked, k.expected);
        EXPECT_EQ(changes, k.changes);
        EXPECT_EQ(runner->CurrentState(), state(k.stateAfter));
    }
}

// A condition that hands the runner another machine, as a boss that changes its behaviour might.
// Records its name and holds false.
class RecordCondition : public FsmCondition {
public:
    explicit RecordCondition(std::string n) : label(std::move(n)) {}
    bool Verify(FsmBehaviour&) override {
        if (g_calls) g_calls->push_back({label, 0.0f});
        return false;
    }
    std::string label;
};

class SwapMachineCondition : public FsmCondition {
public:
    explicit SwapMachineCondition(std::shared_ptr<FiniteStateMachine> m) : next(std::move(m)) {}
    bool Verify(FsmBehaviour& runner) override {
        if (runner.StateMachine() != next) runner.StartFsm(next);
        return false;
    }
    std::shared_ptr<FiniteStateMachine> next;
};

TEST_F(FsmBehaviourTest, AConditionThatReplacesTheMachineKeepsTheOldOneUntilItsTransitionsHaveBeenTried) {
    auto other = std::make_shared<FiniteStateMachine>("BossFsm");
    other->SetInitialState(c);
    machine->SetTransitions(a, {{std::make_shared<SwapMachineCondition>(other), b, nullptr},
                                {std::make_shared<RecordCondition>("A.second"), b, nullptr}});
    Start();
    std::weak_ptr<FiniteStateMachine> old = machine;
    machine.reset();  // the runner's is the last reference
    EXPECT_EQ(Frame(), (V{"A.update", "C.enter", "A.second"}));
    // The old machine's second transition was still tried, and the machine went once the check was over.
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(runner->StateMachine(), other);
    EXPECT_EQ(runner->CurrentState(), c);
    EXPECT_EQ(Frame(), (V{"C.update"}));
}

TEST_F(FsmBehaviourTest, AtMostOneTransitionPerFrameAfterTheFrameActions) {
    auto seen = Flag(false);
    a->updateActions.push_back(std::make_shared<FnAction>([seen](FsmBehaviour&, float) { seen->value = true; }));
    machine->SetTransitions(a, {{seen, b, nullptr}});
    machine->SetTransitions(b, {{Flag(true), c, nullptr}});
    Start();
    EXPECT_EQ(Frame(), (V{"A.update", "A.exit", "B.enter"}));
    EXPECT_EQ(Frame(), (V{"B.update", "B.exit", "C.enter"}));
    EXPECT_EQ(Frame(), (V{"C.update"}));
    EXPECT_EQ(changes, (V{"A>B", "B>C"}));
}

TEST_F(FsmBehaviourTest, BothIntervalTimersStartFromZeroAfterATransition) {
    auto go = Flag(false);
    a = MakeState("A", 0.5f);
    b = MakeState("B", 0.5f);
    machine->SetInitialState(a);
    machine->SetTransitions(a, {{go, b, nullptr}});
    Time::SetFixedDeltaTime(0.125f);  // one fixed step per 0.125 s frame
    Start();
    EXPECT_TRUE(Frame(0.125f).empty());
    go->value = true;
    EXPECT_EQ(Frame(0.125f), (V{"A.exit", "B.enter"}));  // A had gathered 0.25 s
    // B gathers from 0: 0.5 s is not above its interval, 0.625 s is.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(Frame(0.125f).empty()) << i;
    EXPECT_EQ(Frame(0.125f), (V{"B.fixed", "B.update"}));
    EXPECT_EQ(calls[0].dt, 0.625f);
    EXPECT_EQ(calls[1].dt, 0.625f);

    // A restart gathers from 0 too: the time gathered in B does not carry into the initial state.
    go->value = false;
    Frame(0.125f);
    Frame(0.125f);
    EXPECT_EQ(Start(), (V{"A.enter"}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(Frame(0.125f).empty()) << i;
    EXPECT_EQ(Frame(0.125f), (V{"A.fixed", "A.update"}));
}

TEST_F(FsmBehaviourTest, PauseAndUnpauseApplyOnlyFromTheirStates) {
    struct Case {
        FsmStatus from;
        bool pause;
        FsmStatus to;
    };
    const std::vector<Case> cases = {
        {FsmStatus::Stop, true, FsmStatus::Stop},     {FsmStatus::Stop, false, FsmStatus::Stop},
        {FsmStatus::Playing, true, FsmStatus::Pause}, {FsmStatus::Playing, false, FsmStatus::Playing},
        {FsmStatus::Pause, true, FsmStatus::Pause},   {FsmStatus::Pause, false, FsmStatus::Playing},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.from) * 10 + k.pause);
        runner->StopFsm();
        if (k.from != FsmStatus::Stop) runner->StartFsm(machine);
        if (k.from == FsmStatus::Pause) runner->PauseFsm();
        ASSERT_EQ(runner->Status(), k.from);
        if (k.pause)
            runner->PauseFsm();
        else
            runner->UnPauseFsm();
        EXPECT_EQ(runner->Status(), k.to);
    }
}

TEST_F(FsmBehaviourTest, PausedAndStoppedRunnersDoNothingAndStartingAgainReEntersTheInitialState) {
    machine->SetTransitions(a, {{Flag(true), b, nullptr}});
    Start();
    runner->PauseFsm();
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(runner->CurrentState(), a);
    runner->UnPauseFsm();
    EXPECT_EQ(Frame(), (V{"A.update", "A.exit", "B.enter"}));

    calls.clear();
    runner->StopFsm();  // no exit actions; the state stays
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(runner->Status(), FsmStatus::Stop);
    EXPECT_EQ(runner->CurrentState(), b);
    EXPECT_TRUE(Frame().empty());

    EXPECT_EQ(Start(), (V{"A.enter"}));
    EXPECT_EQ(runner->CurrentState(), a);
}

TEST_F(FsmBehaviourTest, AMissingActionIsReportedWithItsStateAndListAndTheOthersRun) {
    auto idle = std::make_shared<FsmState>("Idle");
    idle->enterActions = {nullptr, Rec("enter")};
    idle->exitActions = {Rec("exit"), nullptr};
    idle->updateActions = {nullptr, Rec("update")};
    idle->fixUpdateActions = {nullptr, nullptr, Rec("fixed")};
    machine->SetInitialState(idle);
    machine->SetTransitions(idle, {{Flag(true), b, nullptr}});
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    LogCapture log;
    Start();
    Frame(1.0f / 60.0f + 0.001f);
    EXPECT_EQ(Names(), (V{"fixed", "update", "exit", "B.enter"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "[FSM] Idle's Entry Actions list has a null element"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "[FSM] Idle's Exit Actions list has a null element"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "[FSM] Idle's Update Actions list has a null element"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "[FSM] Idle's FixUpdate Actions list has a null element"), 2);
}

TEST_F(FsmBehaviourTest, ComponentLookupsAreCachedButMissingOrDestroyedOnesAreNot) {
    EXPECT_EQ(runner->GetComponent<Mover>(), nullptr);
    Mover* first = agent->AddComponent<Mover>();
    EXPECT_EQ(runner->GetComponent<Mover>(), first);  // looked up again, since a miss is not kept

    // Served from the cache: a component that becomes the first of its type later does not replace it.
    Mover* second = agent->AddComponent<Mover>();
    EXPECT_EQ(runner->GetComponent<Mover>(), first);

    DestroyImmediate(first);
    EXPECT_EQ(runner->GetComponent<Mover>(), second);
    DestroyImmediate(second);
    EXPECT_EQ(runner->GetComponent<Mover>(), nullptr);
    EXPECT_EQ(runner->GetComponent<FsmBehaviour>(), runner);

    // A cached one destroyed the usual way is served until the frame ends and it goes, then no more.
    Mover* third = agent->AddComponent<Mover>();
    EXPECT_EQ(runner->GetComponent<Mover>(), third);
    Destroy(third);
    EXPECT_EQ(runner->GetComponent<Mover>(), third);
    Frame(1.0f / 60.0f);
    EXPECT_EQ(runner->GetComponent<Mover>(), nullptr);
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

template <int N>
class Part : public Component {};

// The cache holds a few types: more types than it holds are still found, and a destroyed entry in the middle
// leaves the others right.
TEST_F(FsmBehaviourTest, ComponentLookupsStayRightBeyondTheCachedTypes) {
    Part<0>* p0 = agent->AddComponent<Part<0>>();
    Part<1>* p1 = agent->AddComponent<Part<1>>();
    Part<2>* p2 = agent->AddComponent<Part<2>>();
    Part<3>* p3 = agent->AddComponent<Part<3>>();
    Part<4>* p4 = agent->AddComponent<Part<4>>();
    Part<5>* p5 = agent->AddComponent<Part<5>>();
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(runner->GetComponent<Part<0>>(), p0);
        EXPECT_EQ(runner->GetComponent<Part<1>>(), p1);
        EXPECT_EQ(runner->GetComponent<Part<2>>(), p2);
        EXPECT_EQ(runner->GetComponent<Part<3>>(), p3);
        EXPECT_EQ(runner->GetComponent<Part<4>>(), p4);
        EXPECT_EQ(runner->GetComponent<Part<5>>(), p5);
    }
    DestroyImmediate(p1);
    Part<1>* again = agent->AddComponent<Part<1>>();
    EXPECT_EQ(runner->GetComponent<Part<1>>(), again);
    EXPECT_EQ(runner->GetComponent<Part<0>>(), p0);
    EXPECT_EQ(runner->GetComponent<Part<2>>(), p2);
    EXPECT_EQ(runner->GetComponent<Part<3>>(), p3);
    EXPECT_EQ(runner->GetComponent<Part<5>>(), p5);
    DestroyImmediate(p5);
    EXPECT_EQ(runner->GetComponent<Part<5>>(), nullptr);
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// Counts the frame calls the tick manager makes.
class CountingRunner : public FsmBehaviour {
public:
    int updates = 0;
    void OnTickableUpdated(float dt) override {
        ++updates;
        FsmBehaviour::OnTickableUpdated(dt);
    }
};

// A runner is not called for the frame pass while its state has no frame actions, and is again as soon as it
// enters one that has (also after its object was disabled and enabled again, as a pooled zombie is).
TEST_F(FsmBehaviourTest, ARunnerSitsOutThePassesItsStateHasNothingFor) {
    auto* counting = GameObject::Create("Walker")->AddComponent<CountingRunner>();
    a->updateActions.clear();
    a->fixUpdateActions.clear();
    auto go = Flag(false);
    machine->SetTransitions(a, {{go, b, nullptr}});
    machine->SetTransitions(b, {{Flag(false), nullptr, nullptr}});
    counting->StartFsm(machine);
    Frame();
    Frame();
    EXPECT_EQ(counting->updates, 0);
    go->value = true;
    Frame();  // the transition into B comes after this frame's update pass
    EXPECT_EQ(counting->CurrentState(), b);
    const V names = Frame();
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "B.update"), 1);
    counting->gameObject()->SetActive(false);
    counting->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(counting->updates, 2);
}

}  // namespace
}  // namespace rh
