/*
 * Checks how Singleton finds, builds, keeps and replaces the one instance of a class. An instance
 * comes either from a component placed in a scene or, when none is there, from the template named
 * by the class's kSingleton, and the tests follow both routes through Instance(), scene loads and
 * destruction. Init counters show that only the kept copy is initialised, and captured logs show
 * what is reported and how often. Destroy takes effect during a later frame step, so tests call
 * Frame() before checking that an object is gone.
 */
#include "framework/singleton/Singleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace rh::singleton_test {

// Each test uses its own classes: a class's instance and its "already reported" state are static.

class Placed : public Singleton<Placed> {
public:
    // Shared by all copies, so it also counts an Init on a copy that is later destroyed. It is not
    // reset between tests; compare it with a value taken beforehand.
    static inline int allInits = 0;
    int inits = 0;

protected:
    void Init() override {
        ++inits;
        ++allInits;
    }
};

// Wakes before the ordinary copies of Placed, although it is found after them.
class EarlyPlaced : public Placed {
public:
    // Lower orders wake first. Deriving from Placed rather than from its own Singleton base makes
    // this class compete for the same instance as Placed.
    int ExecutionOrder() const override { return -10; }
};

class Unplaced : public Singleton<Unplaced> {};

class Managed : public Singleton<Managed> {
public:
    // The flag decides where the built copy lives: with true it goes to the persistent scene and
    // survives scene loads, with false it stays in the active scene and goes with it.
    static constexpr SingletonAttribute kSingleton{"ManagedTemplate", true};
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

class SceneBound : public Singleton<SceneBound> {
public:
    static constexpr SingletonAttribute kSingleton{"SceneBoundTemplate", false};
};

class MissingPlain : public Singleton<MissingPlain> {
public:
    static constexpr SingletonAttribute kSingleton{"NoSuchTemplate", true};
};

// Differs from MissingPlain in its base class, which lowers the report of a missing template from
// an error to a warning.
class MissingSerialized : public SerializedSingleton<MissingSerialized> {
public:
    static constexpr SingletonAttribute kSingleton{"NoSuchTemplateEither", true};
};

class Unnamed : public Singleton<Unnamed> {
public:
    static constexpr SingletonAttribute kSingleton{"", true};
};

class Hollow : public Singleton<Hollow> {
public:
    static constexpr SingletonAttribute kSingleton{"HollowTemplate", false};
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
    }
    // Registered templates capture locals of the test body by reference, so they are cleared here
    // rather than left for the next test. The engine goes first.
    void TearDown() override {
        engine.reset();
        Resources::Clear();
    }
    void Frame() { engine->Step(1.0f / 60.0f); }
    std::unique_ptr<Engine> engine;
};

// Unplaced declares no kSingleton, so there is no template to fall back on. Null is then an
// ordinary answer and not a failure worth logging.
TEST_F(SingletonTest, WithoutAttributeAndNoneInSceneThereIsNoInstanceAndNoLog) {
    LogCapture log;
    EXPECT_EQ(Unplaced::Instance(), nullptr);
    EXPECT_EQ(Unplaced::Instance(), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SingletonTest, TwoCopiesInASceneKeepTheFirstAndInitialiseOnlyIt) {
    LogCapture log;
    GameObject* first = nullptr;
    Ref<GameObject> firstRef, secondRef;
    SceneManager::RegisterScene("Two", [&](Scene& s) {
        first = s.CreateGameObject("First");
        first->AddComponent<Placed>();
        GameObject* second = s.CreateGameObject("Second");
        second->AddComponent<Placed>();
        // The refs turn false once their object is destroyed, which the raw pointers cannot show.
        // That is why firstRef is asserted before first is dereferenced.
        firstRef = first;
        secondRef = second;
    });
    SceneManager::LoadScene("Two");
    Frame();
    ASSERT_TRUE(firstRef);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Placed::Instance(), first->GetComponent<Placed>());
    EXPECT_EQ(Placed::Instance()->inits, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "There is more than one instance of Singleton of type \"rh::singleton_test::Placed\". "
                        "Keeping the first. Destroying the others."),
              1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Singleton rh::singleton_test::Placed created on \"First\""), 1);
    // The "created" line is logged for the copy that gets destroyed as well, so it does not tell
    // which one was kept.
    EXPECT_EQ(log.Count(LogLevel::Info, "Singleton rh::singleton_test::Placed created on \"Second\""), 1);
}

TEST_F(SingletonTest, ACopyThatWakesFirstButIsFoundSecondIsDestroyedWithoutInit) {
    // The early copy's own resolution finds the ordinary copy first and destroys the early one; only the
    // ordinary copy may initialise, once.
    LogCapture log;
    const int initsBefore = Placed::allInits;
    Placed* kept = nullptr;
    SceneManager::RegisterScene("Early", [&](Scene& s) {
        kept = s.CreateGameObject("Kept")->AddComponent<Placed>();
        s.CreateGameObject("Early")->AddComponent<EarlyPlaced>();
    });
    SceneManager::LoadScene("Early");
    Frame();
    EXPECT_EQ(Placed::Instance(), kept);
    EXPECT_EQ(kept->inits, 1);
    EXPECT_EQ(Placed::allInits - initsBefore, 1);
    EXPECT_TRUE(SceneManager::FindObjectsOfType<EarlyPlaced>(true).empty());
    // The message names Placed although the object is an EarlyPlaced, because the reported type is
    // the one given to the Singleton base.
    EXPECT_EQ(log.Count(LogLevel::Info, "Singleton rh::singleton_test::Placed created on \"Early\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Singleton rh::singleton_test::Placed created on \"Kept\""), 1);
}

TEST_F(SingletonTest, AskedForBeforeItWakesItStillInitialisesOnce) {
    Placed* placed = nullptr;
    SceneManager::RegisterScene("Ask", [&](Scene& s) {
        placed = s.CreateGameObject("Placed")->AddComponent<Placed>();
        // Wiring code asks while the scene is still being built.
        EXPECT_EQ(Placed::Instance(), placed);
        // Asking for the instance finds the placed component but does not initialise it. Init
        // waits for the component to wake, and the earlier request must neither suppress nor
        // double it.
        EXPECT_EQ(placed->inits, 0);
    });
    SceneManager::LoadScene("Ask");
    Frame();
    EXPECT_EQ(placed->inits, 1);
}

TEST_F(SingletonTest, TemplateIsBuiltRenamedInitialisedAndKeptAcrossSceneLoads) {
    int built = 0;
    Resources::Register("ManagedTemplate", [&](GameObject& go) {
        ++built;
        go.AddComponent<Managed>();
    });
    SceneManager::RegisterScene("A", [](Scene&) {});
    SceneManager::RegisterScene("B", [](Scene&) {});
    SceneManager::LoadScene("A");
    Frame();

    Managed* m = Managed::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(built, 1);
    // No frame has run since the request, so a copy built from a template is already initialised
    // when Instance() returns, unlike a placed one that is asked for early.
    EXPECT_EQ(m->inits, 1);
    EXPECT_EQ(m->gameObject()->name(), "rh::singleton_test::Managed");
    EXPECT_EQ(m->gameObject()->scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(Managed::Instance(), m);

    SceneManager::LoadScene("B");
    Frame();
    EXPECT_EQ(Managed::Instance(), m);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(m->inits, 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsResolvedAnew) {
    int built = 0;
    Resources::Register("SceneBoundTemplate", [&](GameObject& go) {
        ++built;
        go.AddComponent<SceneBound>();
    });
    SceneManager::RegisterScene("A", [](Scene&) {});
    SceneManager::RegisterScene("B", [](Scene&) {});
    SceneManager::LoadScene("A");
    Frame();
    // Held as a Ref because the object dies with scene A; a raw pointer could not be tested after
    // the load.
    Ref<SceneBound> first(SceneBound::Instance());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->scene(), &SceneManager::ActiveScene());

    // Not kept: it goes with its scene, and the next request builds a new one.
    SceneManager::LoadScene("B");
    Frame();
    EXPECT_FALSE(first);
    SceneBound* second = SceneBound::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(built, 2);

    // Destroyed by hand: the same.
    Ref<SceneBound> secondRef(second);
    Destroy(second->gameObject());
    // Destroy is deferred, so the ref clears only once this frame has run.
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_NE(SceneBound::Instance(), nullptr);
    EXPECT_EQ(built, 3);
}

// A placed singleton (a map's controller, say) replaced in one frame: the old one is destroyed, the new one
// placed before the destruction has happened. The new one is the instance and is not taken for a copy.
class Replaced : public Singleton<Replaced> {
public:
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

TEST_F(SingletonTest, AnInstanceOnItsWayOutGivesWayToItsSuccessor) {
    GameObject* oldObject = GameObject::Create("OldMap");
    Replaced* old = oldObject->AddComponent<Replaced>();
    Frame();
    ASSERT_EQ(Replaced::Instance(), old);

    Destroy(oldObject);
    // The old object still exists at this point, but one marked for destruction no longer counts
    // as the instance. Without that rule the successor would be taken for a second copy and
    // destroyed.
    EXPECT_EQ(Replaced::ExistingInstance(), nullptr);
    Replaced* next = GameObject::Create("NewMap")->AddComponent<Replaced>();
    Ref<Replaced> nextRef(next);
    Frame();
    // Checked through the ref first, since next would dangle if the new copy had been removed as a
    // duplicate.
    ASSERT_TRUE(nextRef);
    EXPECT_EQ(Replaced::Instance(), next);
    EXPECT_EQ(next->inits, 1);
}

TEST_F(SingletonTest, FailingResolutionIsReportedOncePerClassUntilItSucceeds) {
    struct Case {
        const char* name;
        std::function<Component*()> instance;
        LogLevel level;
        std::string text;
    };
    const Case cases[] = {
        {"missing template", [] { return MissingPlain::Instance(); }, LogLevel::Error,
         "There is no template of Singleton rh::singleton_test::MissingPlain. Place one named \"NoSuchTemplate\" "
         "among the loadable resources."},
        {"missing template, serialized", [] { return MissingSerialized::Instance(); }, LogLevel::Warning,
         "There is no template of Singleton rh::singleton_test::MissingSerialized. Place one named "
         "\"NoSuchTemplateEither\" among the loadable resources."},
        {"empty template name", [] { return Unnamed::Instance(); }, LogLevel::Warning,
         "The template name of the Singleton is empty, so no instance can be created for "
         "rh::singleton_test::Unnamed"},
    };
    // Each class is asked twice under a fresh capture. One matching entry and a total of one mean
    // that the second request failed silently and that nothing else was logged. The cases need
    // separate classes because the reported state is static per class.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(c.instance(), nullptr) << c.name;
        EXPECT_EQ(c.instance(), nullptr) << c.name;
        EXPECT_EQ(log.Count(c.level, c.text), 1) << c.name;
        EXPECT_EQ(log.Entries().size(), 1u) << c.name;
    }

    // Still searched and loaded on every request: a template registered later is found.
    Resources::Register("NoSuchTemplate", [](GameObject& go) { go.AddComponent<MissingPlain>(); });
    EXPECT_NE(MissingPlain::Instance(), nullptr);
}

TEST_F(SingletonTest, TemplateWithoutTheComponentIsReportedAndItsCopyRemoved) {
    Resources::Register("HollowTemplate", [](GameObject&) {});
    LogCapture log;
    EXPECT_EQ(Hollow::Instance(), nullptr);
    EXPECT_EQ(Hollow::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "The template \"HollowTemplate\" has no rh::singleton_test::Hollow component, so no instance "
                        "can be created"),
              1);
    // Lets the pending destruction of the useless copies happen. As HollowTemplate is not kept
    // across loads, a leftover copy would show up among the active scene's objects.
    Frame();
    EXPECT_EQ(SceneManager::Find("HollowTemplate"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().objects().size(), 0u);
}

}  // namespace rh::singleton_test
