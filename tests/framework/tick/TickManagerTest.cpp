#include "framework/tick/TickManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/events/EventManager.h"
#include "framework/tick/TickableBehaviour.h"

namespace rh {
namespace {

using V = std::vector<std::string>;
V* g_ticks = nullptr;

// A tickable that writes "<name>.U", "<name>.F" and "<name>.L" for its three hooks.
class Rec : public TickableBehaviour {
public:
    explicit Rec(std::string n) : name(std::move(n)) {}
    void OnTickableUpdated(float dt) override {
        lastDt = dt;
        Write(".U");
        if (onNextUpdate) std::exchange(onNextUpdate, nullptr)();
    }
    void OnTickableFixedUpdated(float dt) override {
        lastFixedDt = dt;
        Write(".F");
    }
    void OnTickableLateUpdated() override { Write(".L"); }

    std::string name;
    // Runs once, in the next update.
    std::function<void()> onNextUpdate;
    float lastDt = -1.0f;
    float lastFixedDt = -1.0f;

private:
    void Write(const char* hook) {
        if (g_ticks) g_ticks->push_back(name + hook);
    }
};

class KindA : public Rec {
public:
    using Rec::Rec;
    int GetId() const override { return TickGroupKey<KindA>(); }
};
class KindB : public Rec {
public:
    using Rec::Rec;
    int GetId() const override { return TickGroupKey<KindB>(); }
};
class KindNeverRegistered : public Rec {
public:
    using Rec::Rec;
    int GetId() const override { return TickGroupKey<KindNeverRegistered>(); }
};

// Guns, and the classes that tick inside the gun group.
class TestGun : public Rec {
public:
    using Rec::Rec;
    int GetId() const override { return TickGroupKey<TestGun>(); }
};
class TestSniperGun : public TestGun {
public:
    using TestGun::TestGun;
};
class TestRobot : public Rec {
public:
    using Rec::Rec;
    int GetId() const override { return TickGroupKey<TestGun>(); }
};
class TestHeadSkill : public Rec {
public:
    using Rec::Rec;
    int GetId() const override { return TickGroupKey<TestGun>(); }
};

// An ordinary component, to see where the manager's callbacks fall among the others.
class PlainComponent : public Component {
protected:
    void Update() override {
        if (g_ticks) g_ticks->push_back("plain.Update");
    }
};

struct RemoveCounter {
    int removes = 0;
    void OnRemove(RemoveTickableEvent&) { ++removes; }
};

class TickManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedDeltaTime(100.0f);  // no fixed steps unless a test asks for them
        g_ticks = &ticks;
        engine = std::make_unique<Engine>();
        manager = MakeManager();
    }
    void TearDown() override {
        engine.reset();
        g_ticks = nullptr;
        Time::Reset();
    }

    static TickManager* MakeManager() { return GameObject::Create("TickManager")->AddComponent<TickManager>(); }

    template <class T>
    T* Make(const std::string& name, bool active = true) {
        return GameObject::Create(name, nullptr, active)->AddComponent<T>(name);
    }

    V Frame(float dt = 1.0f / 60.0f) {
        ticks.clear();
        engine->Step(dt);
        return ticks;
    }
    // Only the per-frame updates of a frame.
    V Updates(float dt = 1.0f / 60.0f) {
        V out;
        for (const auto& t : Frame(dt)) {
            if (t.ends_with(".U")) out.push_back(t.substr(0, t.size() - 2));
        }
        return out;
    }
    size_t GroupSize(int key) const {
        auto it = manager->TickableDict().find(key);
        return it == manager->TickableDict().end() ? 0 : it->second.size();
    }

    V ticks;
    std::unique_ptr<Engine> engine;
    TickManager* manager = nullptr;
};

TEST_F(TickManagerTest, GroupsRunInOrderOfFirstRegistrationInAllThreePasses) {
    // The manager runs before ordinary components, even one made before it.
    DestroyImmediate(manager->gameObject());
    GameObject::Create("Plain")->AddComponent<PlainComponent>();
    manager = MakeManager();
    EXPECT_EQ(TickManager::Current(), manager);

    auto* a1 = Make<KindA>("A1");
    Make<KindB>("B1");
    Make<KindA>("A2");
    EXPECT_EQ(manager->KeyList(), (std::vector<int>{TickGroupKey<KindA>(), TickGroupKey<KindB>()}));

    Time::SetTimeScale(2.0f);
    Time::SetFixedDeltaTime(0.02f);
    // 0.025 s real = 0.05 s of game time: two fixed steps, one frame.
    EXPECT_EQ(Frame(0.025f), (V{"A1.F", "A2.F", "B1.F", "A1.F", "A2.F", "B1.F", "A1.U", "A2.U", "B1.U", "plain.Update",
                                "A1.L", "A2.L", "B1.L"}));
    EXPECT_FLOAT_EQ(a1->lastDt, 0.05f);
    EXPECT_FLOAT_EQ(a1->lastFixedDt, 0.02f);
}

TEST_F(TickManagerTest, RobotsAndHeadSkillsTickInterleavedWithGuns) {
    Make<TestGun>("gun1");
    Make<KindA>("a1");
    Make<TestRobot>("robot1");
    Make<TestSniperGun>("sniper1");
    Make<TestHeadSkill>("skill1");
    Make<TestRobot>("robot2");
    EXPECT_EQ(Updates(), (V{"gun1", "robot1", "sniper1", "skill1", "robot2", "a1"}));
    EXPECT_EQ(GroupSize(TickGroupKey<TestGun>()), 5u);
}

// What one member does to others (or itself) in its update, and who ticks in that frame and the next.
TEST_F(TickManagerTest, ChangesDuringAPassMakeNoOneMissTheirTick) {
    enum class Act { Disable, DestroyNow };
    struct Case {
        const char* what;
        int actor;
        Act act;
        std::vector<int> targets;
        V thisFrame;
        V nextFrame;
    };
    const std::vector<Case> cases = {
        {"disables itself", 1, Act::Disable, {1}, {"m0", "m1", "m2", "m3"}, {"m0", "m2", "m3"}},
        {"disables an earlier member", 2, Act::Disable, {0}, {"m0", "m1", "m2", "m3"}, {"m1", "m2", "m3"}},
        {"disables a later member", 1, Act::Disable, {2}, {"m0", "m1", "m3"}, {"m0", "m1", "m3"}},
        {"disables the one before and itself", 2, Act::Disable, {1, 2}, {"m0", "m1", "m2", "m3"}, {"m0", "m3"}},
        {"destroys an earlier member at once", 2, Act::DestroyNow, {0}, {"m0", "m1", "m2", "m3"}, {"m1", "m2", "m3"}},
        {"destroys a later member at once", 1, Act::DestroyNow, {2}, {"m0", "m1", "m3"}, {"m0", "m1", "m3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KindA*> members;
        for (int i = 0; i < 4; ++i)
            members.push_back(Make<KindA>("m" + std::to_string(i)));
        std::vector<Ref<KindA>> alive(members.begin(), members.end());
        Frame();
        std::vector<Ref<KindA>> targets;
        for (int t : c.targets)
            targets.emplace_back(members[static_cast<size_t>(t)]);
        KindA* actor = members[static_cast<size_t>(c.actor)];
        actor->onNextUpdate = [&targets, &c] {
            for (auto& t : targets) {
                if (!t) continue;
                if (c.act == Act::Disable)
                    t->SetEnabled(false);
                else
                    DestroyImmediate(t->gameObject());
            }
        };
        EXPECT_EQ(Updates(), c.thisFrame);
        EXPECT_EQ(Updates(), c.nextFrame);
        for (Ref<KindA>& m : alive) {
            if (m) DestroyImmediate(m->gameObject());
        }
    }
}

TEST_F(TickManagerTest, MembersAndGroupsAddedDuringAPassTickInThatPass) {
    auto* m0 = Make<KindA>("m0");
    Make<KindA>("m1");
    auto* late = Make<KindA>("late", false);
    auto* other = Make<KindB>("other", false);
    Frame();
    m0->onNextUpdate = [&] {
        late->gameObject()->SetActive(true);
        other->gameObject()->SetActive(true);
    };
    EXPECT_EQ(Updates(), (V{"m0", "m1", "late", "other"}));
    EXPECT_EQ(Updates(), (V{"m0", "m1", "late", "other"}));
}

TEST_F(TickManagerTest, EnableAndDisableRegisterOnceAndReEnablingAppendsAtTheEnd) {
    auto* m0 = Make<KindA>("m0");
    auto* m1 = Make<KindA>("m1");
    auto* m2 = Make<KindA>("m2");
    EXPECT_TRUE(m0->IsAdded());
    EXPECT_EQ(m2->GetListIndex(), 2);

    // An unpaired enable does not register the member a second time.
    m1->OnTickableEnabled();
    EXPECT_EQ(GroupSize(TickGroupKey<KindA>()), 3u);
    EXPECT_EQ(Updates(), (V{"m0", "m1", "m2"}));

    m0->SetEnabled(false);
    EXPECT_FALSE(m0->IsAdded());
    m0->SetEnabled(true);
    EXPECT_EQ(Updates(), (V{"m1", "m2", "m0"}));
    EXPECT_EQ(m0->GetListIndex(), 2);
    EXPECT_EQ(m1->GetListIndex(), 1);  // given at registration; not updated when others leave

    // After every member left, the group stays (an empty visit per pass).
    for (KindA* m : {m0, m1, m2})
        m->gameObject()->SetActive(false);
    EXPECT_EQ(GroupSize(TickGroupKey<KindA>()), 0u);
    EXPECT_EQ(manager->KeyList(), (std::vector<int>{TickGroupKey<KindA>()}));
    EXPECT_TRUE(Updates().empty());
}

TEST_F(TickManagerTest, DisablingATickableThatNeverRegisteredRaisesNothing) {
    RemoveCounter counter;
    EventManager::Instance().AddListener(&counter, &RemoveCounter::OnRemove);
    LogCapture log;
    auto* idle = Make<KindNeverRegistered>("idle", false);
    idle->SetEnabled(false);
    idle->OnTickableDisabled();
    EXPECT_EQ(counter.removes, 0);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    EventManager::Instance().RemoveListener(&counter, &RemoveCounter::OnRemove);
}

TEST_F(TickManagerTest, DestroyedTickablesLeaveNoEntryBehind) {
    auto* deferred = Make<KindA>("deferred");
    auto* now = Make<KindA>("now");
    Make<KindA>("stays");
    Destroy(deferred->gameObject());
    DestroyImmediate(now);
    EXPECT_EQ(GroupSize(TickGroupKey<KindA>()), 2u);
    Frame();  // the deferred destroy happens at the end of this frame
    EXPECT_EQ(GroupSize(TickGroupKey<KindA>()), 1u);
    EXPECT_EQ(Updates(), (V{"stays"}));

    // One that goes away without the engine (never attached) takes its entry with it.
    {
        auto loose = std::make_unique<KindA>("loose");
        loose->OnTickableEnabled();
        EXPECT_EQ(GroupSize(TickGroupKey<KindA>()), 2u);
    }
    EXPECT_EQ(GroupSize(TickGroupKey<KindA>()), 1u);
    EXPECT_EQ(Updates(), (V{"stays"}));
}

// Plain tickables registered straight with the manager, so that one can be registered twice.
class Plain : public ITickable {
public:
    explicit Plain(std::string n) : name(std::move(n)) {}
    int GetId() const override { return TickGroupKey<KindA>(); }
    void OnTickableUpdated(float) override {
        if (g_ticks) g_ticks->push_back(name);
    }
    void OnTickableFixedUpdated(float) override {}
    void OnTickableLateUpdated() override {}
    void SetListIndex(int) override {}
    std::string name;
};

TEST_F(TickManagerTest, LargeChurnKeepsRegistrationOrderAndRemovesTheFirstOfTwoRegistrations) {
    // Enough members leave that the group is packed more than once; the order must survive it, and of a
    // tickable registered twice the first registration goes first.
    std::vector<std::unique_ptr<Plain>> all;
    for (int i = 0; i < 200; ++i)
        all.push_back(std::make_unique<Plain>("p" + std::to_string(i)));
    Plain twice("twice");
    manager->AddTickable(&twice);
    for (auto& p : all)
        manager->AddTickable(p.get());
    manager->AddTickable(&twice);
    for (int i = 0; i < 200; ++i) {
        if (i % 10 != 3) manager->RemoveTickable(all[static_cast<size_t>(i)].get());
    }
    V expected;
    for (int i = 3; i < 200; i += 10)
        expected.push_back("p" + std::to_string(i));
    const auto members = [&] {
        V out;
        for (ITickable* t : manager->TickableDict().at(TickGroupKey<KindA>()))
            out.push_back(static_cast<Plain*>(t)->name);
        return out;
    };
    V withBoth = expected;
    withBoth.insert(withBoth.begin(), "twice");
    withBoth.push_back("twice");
    EXPECT_EQ(members(), withBoth);
    ticks.clear();
    manager->UpdateTickables(0.0f);
    EXPECT_EQ(ticks, withBoth);

    manager->RemoveTickable(&twice);  // the first registration, at the front
    manager->AddTickable(all[0].get());
    V afterOne = expected;
    afterOne.push_back("twice");
    afterOne.push_back("p0");
    EXPECT_EQ(members(), afterOne);
    manager->ForgetTickable(&twice);
    afterOne.erase(afterOne.end() - 2);
    EXPECT_EQ(members(), afterOne);
    manager->RemoveTickable(&twice);  // no longer there: nothing changes
    EXPECT_EQ(members(), afterOne);
    manager->RemoveTickable(all[0].get());
    manager->RemoveTickable(all[3].get());
}

TEST_F(TickManagerTest, ATickableInTwoGroupsOrPassedToANewManagerLeavesEachPlaceOnItsOwn) {
    // A tickable whose key changes between registrations is in two groups at once.
    class Moving : public Plain {
    public:
        using Plain::Plain;
        int GetId() const override { return key; }
        int key = TickGroupKey<KindA>();
    };
    const int a = TickGroupKey<KindA>();
    const int b = TickGroupKey<KindB>();
    Moving t("t");
    Plain other("other");
    manager->AddTickable(&t);
    t.key = b;
    manager->AddTickable(&t);
    manager->AddTickable(&other);
    EXPECT_EQ(GroupSize(a), 2u);
    EXPECT_EQ(GroupSize(b), 1u);
    t.key = a;
    manager->RemoveTickable(&t);
    EXPECT_EQ(GroupSize(a), 1u);
    EXPECT_EQ(GroupSize(b), 1u);
    manager->AddTickable(&t);  // back in the first group, while still in the second
    t.key = b;
    manager->RemoveTickable(&t);
    EXPECT_EQ(GroupSize(b), 0u);
    manager->ForgetTickable(&t);
    EXPECT_EQ(GroupSize(a), 1u);
    manager->RemoveTickable(&other);
    EXPECT_EQ(GroupSize(a), 0u);

    // Registered with a manager that went away without letting it go: the next manager keeps its own place.
    t.key = a;
    manager->AddTickable(&t);
    DestroyImmediate(manager->gameObject());
    manager = MakeManager();
    manager->AddTickable(&t);
    manager->AddTickable(&other);
    ticks.clear();
    manager->UpdateTickables(0.0f);
    EXPECT_EQ(ticks, (V{"t", "other"}));
    manager->RemoveTickable(&t);
    ticks.clear();
    manager->UpdateTickables(0.0f);
    EXPECT_EQ(ticks, (V{"other"}));
    manager->RemoveTickable(&other);
}

TEST_F(TickManagerTest, RemovingFromAnUnknownGroupLogsAndChangesNothing) {
    Make<KindA>("a");
    KindNeverRegistered stray("stray");
    LogCapture log;
    manager->RemoveTickable(&stray);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "TickableDict not contains key: " + std::to_string(TickGroupKey<KindNeverRegistered>())));
    EXPECT_EQ(manager->KeyList(), (std::vector<int>{TickGroupKey<KindA>()}));
    EXPECT_EQ(Updates(), (V{"a"}));
}

TEST_F(TickManagerTest, TickablesEnabledWithoutAManagerWarnOnceAndStayOut) {
    DestroyImmediate(manager->gameObject());
    manager = nullptr;
    EXPECT_EQ(TickManager::Current(), nullptr);

    LogCapture log;
    RemoveCounter counter;
    EventManager::Instance().AddListener(&counter, &RemoveCounter::OnRemove);
    auto* early1 = Make<KindA>("early1");
    auto* early2 = Make<KindA>("early2");
    EXPECT_FALSE(early1->IsAdded());
    EXPECT_EQ(log.Count(LogLevel::Warning, "was enabled before the TickManager exists; it will not tick"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "KindA on 'early1'"));
    early2->SetEnabled(false);
    EXPECT_EQ(counter.removes, 0);
    EventManager::Instance().RemoveListener(&counter, &RemoveCounter::OnRemove);

    // Once a manager is there, what is enabled from then on ticks.
    manager = MakeManager();
    early2->SetEnabled(true);
    EXPECT_EQ(Updates(), (V{"early2"}));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 0);
}

// Tickables that leave some hooks to the empty defaults, all in one group.
class UpdateOnly : public TickableBehaviour {
public:
    explicit UpdateOnly(std::string n) : name(std::move(n)) {}
    int GetId() const override { return TickGroupKey<UpdateOnly>(); }
    void OnTickableUpdated(float) override {
        if (g_ticks) g_ticks->push_back(name + ".U");
    }
    std::string name;
};
// Of a class whose hook is empty, but with one of its own.
class UpdateAndLate : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
    void OnTickableLateUpdated() override {
        if (g_ticks) g_ticks->push_back(name + ".L");
    }
};
class FixedOnly : public TickableBehaviour {
public:
    explicit FixedOnly(std::string n) : name(std::move(n)) {}
    int GetId() const override { return TickGroupKey<UpdateOnly>(); }
    void OnTickableFixedUpdated(float) override {
        if (g_ticks) g_ticks->push_back(name + ".F");
    }
    std::string name;
};

TEST_F(TickManagerTest, EmptyHooksAreSkippedPerClassWithoutChangingWhoTicksOrTheOrder) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    auto* u1 = Make<UpdateOnly>("u1");
    Make<FixedOnly>("f1");
    Make<UpdateAndLate>("ul1");
    Make<UpdateOnly>("u2");
    const V expected = {"f1.F", "u1.U", "ul1.U", "u2.U", "ul1.L"};
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(Frame(), expected);
    }

    // Members that join after their class was found empty for a pass, and one that comes back, keep their
    // places and their own hooks.
    u1->SetEnabled(false);
    Make<UpdateAndLate>("ul2");
    Make<FixedOnly>("f2");
    u1->SetEnabled(true);
    EXPECT_EQ(Frame(), (V{"f1.F", "f2.F", "ul1.U", "u2.U", "ul2.U", "u1.U", "ul1.L", "ul2.L"}));
    EXPECT_EQ(GroupSize(TickGroupKey<UpdateOnly>()), 6u);

    // Calling an empty hook outside a pass changes nothing.
    static_cast<ITickable*>(u1)->OnTickableUpdated(0.0f);
    static_cast<ITickable*>(u1)->OnTickableLateUpdated();
    EXPECT_EQ(Frame(), (V{"f1.F", "f2.F", "ul1.U", "u2.U", "ul2.U", "u1.U", "ul1.L", "ul2.L"}));
}

TEST_F(TickManagerTest, ASecondManagerIsRemovedAndTheFirstDrives) {
    Ref<TickManager> second = MakeManager();
    EXPECT_EQ(TickManager::Current(), manager);
    EXPECT_EQ(TickManager::Instance(), manager);
    Make<KindA>("a");
    if (second) {
        EXPECT_TRUE(second->KeyList().empty());
    }
    EXPECT_EQ(Updates(), (V{"a"}));  // ticked once, not twice
}

}  // namespace
}  // namespace rh
