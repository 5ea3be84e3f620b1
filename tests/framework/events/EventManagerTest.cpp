#include "framework/events/EventManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace rh {
namespace {

struct PingEvent : GameEvent {
    int value = 0;
};
struct PongEvent : GameEvent {};
struct BaseEvent : GameEvent {};
struct DerivedEvent : BaseEvent {};

std::vector<std::string> gCalls;

// A listener object that writes "<name>:<what>" for every call.
struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {}
    void OnPing(PingEvent& e) { gCalls.push_back(name + ":ping" + std::to_string(e.value)); }
    void OnPong(PongEvent&) { gCalls.push_back(name + ":pong"); }
    void OnGame(GameEvent&) { gCalls.push_back(name + ":game"); }
    void OnBase(BaseEvent&) { gCalls.push_back(name + ":base"); }
    void OnDerived(DerivedEvent&) { gCalls.push_back(name + ":derived"); }
    std::string name;
};

void FreePing(PingEvent&) {
    gCalls.push_back("free:ping");
}

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls.clear(); }
    EventManager bus;
    PingEvent ping;
    PongEvent pong;
};

TEST_F(EventManagerTest, SameListenerIsRegisteredOnceAndRemovedOnce) {
    Listener a("a"), b("b");
    // Registered twice (again with a freshly named method pointer), raised once: called once.
    bus.AddListener(&a, &Listener::OnPing);
    bus.AddListener(&a, &Listener::OnPing);
    bus.AddListener(&FreePing);
    bus.AddListener(&FreePing);
    // Same method on another target is another listener.
    bus.AddListener(&b, &Listener::OnPing);
    bus.Raise(ping);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:ping0", "free:ping", "b:ping0"}));
    EXPECT_EQ(bus.ListenerCount<PingEvent>(), 3u);

    // One removal each empties the class; a removal of something never registered changes nothing.
    bus.RemoveListener(&a, &Listener::OnPong);
    bus.RemoveListener(&a, &Listener::OnPing);
    bus.RemoveListener(&FreePing);
    EXPECT_EQ(bus.ListenerCount<PingEvent>(), 1u);
    bus.RemoveListener(&b, &Listener::OnPing);
    EXPECT_FALSE(bus.HasListeners<PingEvent>());
    EXPECT_EQ(bus.RegisteredListenerCount(), 0u);

    gCalls.clear();
    bus.Raise(ping);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(EventManagerTest, AClassEmptiedAndFilledAgainBetweenRaisesReachesItsNewListenersOnly) {
    Listener a("a"), b("b");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        gCalls.clear();
        bus.AddListener(&a, &Listener::OnPing);
        bus.AddListener(&b, &Listener::OnPong);
        bus.Raise(ping);
        bus.Raise(pong);
        bus.RemoveListener(&a, &Listener::OnPing);  // the class has no listeners left
        bus.Raise(ping);
        bus.AddListener(&b, &Listener::OnPing);
        bus.Raise(ping);
        bus.RemoveListener(&b, &Listener::OnPing);
        bus.RemoveListener(&b, &Listener::OnPong);
        bus.Raise(pong);
        EXPECT_EQ(gCalls, (std::vector<std::string>{"a:ping0", "b:pong", "b:ping0"}));
    }
}

TEST_F(EventManagerTest, SecondRegistrationIsIgnoredWhateverClassItNames) {
    int owner = 0;
    auto any = [](GameEvent& e) { gCalls.push_back(typeid(e) == typeid(PingEvent) ? "ping" : "pong"); };
    bus.AddListener<PingEvent>(&owner, any);
    bus.AddListener<PongEvent>(&owner, any);  // the same listener: ignored
    bus.Raise(ping);
    bus.Raise(pong);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"ping"}));
    EXPECT_FALSE(bus.HasListeners<PongEvent>());

    // Removal by the same callable, whatever class it names.
    bus.RemoveListener<PongEvent>(&owner, any);
    EXPECT_FALSE(bus.HasListeners<PingEvent>());
}

TEST_F(EventManagerTest, DispatchGoesToTheExactDynamicClassOnly) {
    Listener l("l");
    bus.AddListener(&l, &Listener::OnGame);
    bus.AddListener(&l, &Listener::OnBase);
    bus.AddListener(&l, &Listener::OnDerived);

    struct Case {
        const char* what;
        std::function<void()> raise;
        std::vector<std::string> calls;
    } cases[] = {
        {"base",
         [&] {
             BaseEvent e;
             bus.Raise(e);
         },
         {"l:base"}},
        {"derived",
         [&] {
             DerivedEvent e;
             bus.Raise(e);
         },
         {"l:derived"}},
        {"derived seen as base",
         [&] {
             DerivedEvent d;
             BaseEvent& asBase = d;
             bus.Raise(asBase);
         },
         {"l:derived"}},
        {"plain game event",
         [&] {
             GameEvent e;
             bus.Raise(e);
         },
         {"l:game"}},
        {"class with no listeners", [&] { bus.Raise(pong); }, {}},
    };
    for (const auto& c : cases) {
        gCalls.clear();
        c.raise();
        EXPECT_EQ(gCalls, c.calls) << c.what;
    }
}

TEST_F(EventManagerTest, RemovingAndAddingAgainMovesToTheEnd) {
    Listener a("a"), b("b"), c("c");
    bus.AddListener(&a, &Listener::OnPing);
    bus.AddListener(&b, &Listener::OnPing);
    bus.AddListener(&c, &Listener::OnPing);
    bus.RemoveListener(&a, &Listener::OnPing);
    bus.AddListener(&a, &Listener::OnPing);
    bus.AddListener(&b, &Listener::OnPing);  // still registered: stays where it is
    bus.Raise(ping);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b:ping0", "c:ping0", "a:ping0"}));
}

// Listeners that change the bus while they are called.
struct Mutator {
    EventManager* bus = nullptr;
    Listener* other = nullptr;
    std::string name;
    void AddOther(PingEvent&) {
        gCalls.push_back(name);
        bus->AddListener(other, &Listener::OnPing);
    }
    void RemoveOther(PingEvent&) {
        gCalls.push_back(name);
        bus->RemoveListener(other, &Listener::OnPing);
    }
    void RaisePong(PingEvent& e) {
        gCalls.push_back(name + ":before");
        PongEvent inner;
        bus->Raise(inner);
        gCalls.push_back(name + ":after");
    }
};

TEST_F(EventManagerTest, FirstListenersRunBeforeOrdinaryOnesWheneverTheyRegistered) {
    Listener a("a"), b("b"), c("c"), f1("f1"), f2("f2"), x("x");
    bus.AddListener(&a, &Listener::OnPing);
    bus.AddListener(&b, &Listener::OnPing);
    bus.RemoveListener(&a, &Listener::OnPing);  // leaves a hole before the first listener arrives
    bus.AddListener(&f1, &Listener::OnPing, ListenerPriority::First);
    bus.AddListener(&c, &Listener::OnPing);
    bus.AddListener(&f2, &Listener::OnPing, ListenerPriority::First);
    bus.Raise(ping);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"f1:ping0", "f2:ping0", "b:ping0", "c:ping0"}));

    // Removal still finds every listener after the insertions moved them; a first listener added during a
    // raise joins from the next one.
    bus.RemoveListener(&b, &Listener::OnPing);
    bus.RemoveListener(&f1, &Listener::OnPing);
    Mutator adder{&bus, &x, "adder"};
    bus.AddListener(&adder, &Mutator::AddOther);
    gCalls.clear();
    bus.Raise(ping);
    bus.RemoveListener(&x, &Listener::OnPing);
    bus.AddListener(&x, &Listener::OnPing, ListenerPriority::First);
    bus.Raise(ping);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"f2:ping0", "c:ping0", "adder", "f2:ping0", "x:ping0", "c:ping0", "adder"}));
    EXPECT_EQ(bus.ListenerCount<PingEvent>(), 4u);
}

TEST_F(EventManagerTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Listener late("late");
    Mutator adder{&bus, &late, "adder"};
    bus.AddListener(&adder, &Mutator::AddOther);
    bus.Raise(ping);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"adder"}));
    gCalls.clear();
    bus.Raise(ping);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"adder", "late:ping0"}));

    // Removed by an earlier listener during the raise: still called by it, gone from the next one.
    EventManager bus2;
    Listener victim("victim");
    Mutator remover{&bus2, &victim, "remover"};
    bus2.AddListener(&remover, &Mutator::RemoveOther);
    bus2.AddListener(&victim, &Listener::OnPing);
    gCalls.clear();
    bus2.Raise(ping);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"remover", "victim:ping0"}));
    gCalls.clear();
    bus2.Raise(ping);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"remover"}));
}

// Removed listeners' storage serves the next ones: a listener removed during a raise and another registered
// right after it must not trade places in the raise that still holds the first.
struct Swapper {
    EventManager* bus = nullptr;
    Listener* out = nullptr;
    Listener* in = nullptr;
    bool wholeTarget = false;
    void Swap(PingEvent&) {
        gCalls.push_back("swap");
        if (wholeTarget) {
            bus->RemoveAllListeners(out);
        } else {
            bus->RemoveListener(out, &Listener::OnPing);
        }
        bus->AddListener(in, &Listener::OnPing);
    }
};

TEST_F(EventManagerTest, ListenerReplacedDuringARaiseKeepsItsRoleInIt) {
    for (const bool wholeTarget : {false, true}) {
        EventManager local;
        Listener out("out"), in("in");
        Swapper swapper{&local, &out, &in, wholeTarget};
        local.AddListener(&swapper, &Swapper::Swap);
        local.AddListener(&out, &Listener::OnPing);
        gCalls.clear();
        local.Raise(ping);
        // Removed alone it is still called by this raise; removed with its whole target it is not.
        const std::vector<std::string> expected =
            wholeTarget ? std::vector<std::string>{"swap"} : std::vector<std::string>{"swap", "out:ping0"};
        EXPECT_EQ(gCalls, expected) << wholeTarget;
        local.RemoveListener(&swapper, &Swapper::Swap);
        gCalls.clear();
        local.Raise(ping);
        EXPECT_EQ(gCalls, (std::vector<std::string>{"in:ping0"})) << wholeTarget;
    }
}

TEST_F(EventManagerTest, NestedRaiseIsDispatchedAtOnce) {
    Listener a("a"), b("b");
    Mutator nester{&bus, nullptr, "nester"};
    bus.AddListener(&a, &Listener::OnPing);
    bus.AddListener(&nester, &Mutator::RaisePong);
    bus.AddListener(&b, &Listener::OnPing);
    bus.AddListener(&a, &Listener::OnPong);
    bus.Raise(ping);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:ping0", "nester:before", "a:pong", "nester:after", "b:ping0"}));
}

TEST_F(EventManagerTest, ReusedEventObjectCarriesItsPayload) {
    Listener a("a");
    bus.AddListener(&a, &Listener::OnPing);
    for (int i = 1; i <= 3; ++i) {
        ping.value = i;
        bus.Raise(ping);
    }
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:ping1", "a:ping2", "a:ping3"}));
}

TEST_F(EventManagerTest, MissingListenerIsLoggedAndNothingRegistered) {
    LogCapture log;
    Listener* none = nullptr;
    bus.AddListener(none, &Listener::OnPing);
    bus.AddListener<PingEvent>(static_cast<void (*)(PingEvent&)>(nullptr));
    EXPECT_EQ(log.Count(LogLevel::Error, "no listener given"), 2);
    EXPECT_EQ(bus.RegisteredListenerCount(), 0u);
}

// --- Owners that unregister themselves, on the game's bus ---

struct SomeBase {
    virtual ~SomeBase() = default;
    int padding = 7;
};

// EventListenerOwner is a second base, so its address differs from the object's.
struct OwnedListener : SomeBase, EventListenerOwner {
    explicit OwnedListener(std::string n) : name(std::move(n)) {
        EventManager::Instance().AddListener(this, &OwnedListener::OnPing);
        EventManager::Instance().AddListener<PongEvent>(this, [this](PongEvent&) { gCalls.push_back(name + ":pong"); });
    }
    void OnPing(PingEvent&) {
        gCalls.push_back(name + ":ping");
        if (victim) victim.reset();  // destroys another listener in the middle of the raise
    }
    std::string name;
    std::unique_ptr<OwnedListener> victim;
};

TEST_F(EventManagerTest, DestroyedOwnerLeavesNoListenerBehind) {
    EventManager& game = EventManager::Instance();
    const size_t before = game.RegisteredListenerCount();
    {
        OwnedListener owner("owner");
        EXPECT_EQ(game.RegisteredListenerCount(), before + 2);
        ping.Trigger();
        pong.Trigger();
        EXPECT_EQ(gCalls, (std::vector<std::string>{"owner:ping", "owner:pong"}));
    }
    EXPECT_EQ(game.RegisteredListenerCount(), before);
    EXPECT_FALSE(game.HasListeners<PingEvent>());
    gCalls.clear();
    ping.Trigger();
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(EventManagerTest, OwnerDestroyedDuringARaiseIsNotCalledByIt) {
    OwnedListener killer("killer");
    killer.victim = std::make_unique<OwnedListener>("victim");
    ping.Trigger();
    // The victim came later in the chain of this raise but was destroyed before its turn.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"killer:ping"}));
    EXPECT_EQ(EventManager::Instance().ListenerCount<PingEvent>(), 1u);
}

TEST_F(EventManagerTest, RemoveAllListenersTakesOnlyThatTarget) {
    Listener a("a"), b("b");
    bus.AddListener(&a, &Listener::OnPing);
    bus.AddListener(&a, &Listener::OnPong);
    bus.AddListener(&b, &Listener::OnPing);
    bus.RemoveAllListeners(&a);
    bus.Raise(ping);
    bus.Raise(pong);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b:ping0"}));
    EXPECT_FALSE(bus.HasListeners<PongEvent>());
}

}  // namespace
}  // namespace rh

namespace rh {
namespace {

// Thousands of listeners joining and leaving (agents of a battle): the ones that stay keep their order, the
// counts stay right, and whole targets leave at once.
TEST(EventManagerChurnTest, ListenersThatStayKeepTheirOrderThroughManyAdditionsAndRemovals) {
    EventManager bus;
    std::vector<std::unique_ptr<Listener>> listeners;
    for (int i = 0; i < 2000; ++i) listeners.push_back(std::make_unique<Listener>(std::to_string(i)));
    for (auto& l : listeners) bus.AddListener(l.get(), &Listener::OnPing);
    // Every odd one leaves, every third one also listens to pongs, then the odd ones come back at the end.
    for (size_t i = 1; i < listeners.size(); i += 2) bus.RemoveListener(listeners[i].get(), &Listener::OnPing);
    for (size_t i = 0; i < listeners.size(); i += 3) bus.AddListener(listeners[i].get(), &Listener::OnPong);
    EXPECT_EQ(bus.ListenerCount<PingEvent>(), 1000u);
    for (size_t i = 1; i < listeners.size(); i += 2) bus.AddListener(listeners[i].get(), &Listener::OnPing);
    EXPECT_EQ(bus.ListenerCount<PingEvent>(), 2000u);

    gCalls.clear();
    PingEvent ping;
    bus.Raise(ping);
    std::vector<std::string> expected;
    for (size_t i = 0; i < listeners.size(); i += 2) expected.push_back(std::to_string(i) + ":ping0");
    for (size_t i = 1; i < listeners.size(); i += 2) expected.push_back(std::to_string(i) + ":ping0");
    EXPECT_EQ(gCalls, expected);

    // A target's listeners of every class leave together; the rest stay.
    for (size_t i = 0; i < listeners.size(); i += 3) bus.RemoveAllListeners(listeners[i].get());
    EXPECT_EQ(bus.ListenerCount<PingEvent>(), 2000u - 667u);
    EXPECT_FALSE(bus.HasListeners<PongEvent>());
    for (auto& l : listeners) bus.RemoveAllListeners(l.get());
    EXPECT_FALSE(bus.HasListeners<PingEvent>());
    EXPECT_EQ(bus.RegisteredListenerCount(), 0u);
}

}  // namespace
}  // namespace rh
