/*
 * Follows components through waking, updating, disabling and destruction by letting them write
 * tagged entries into one list, whose exact order the tests compare. The fixture resets the global
 * time, points g_calls at its list and only then creates the engine; each test steps frames by
 * hand and empties the list with Take between checks. The same setup covers scene loads,
 * application notices, transforms and prefab copies. Many tests set the fixed step to 1 s so that
 * no FixedUpdate entries mix into short frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

// Lets components reach the list of the running fixture without being handed it. It is null
// outside a test, and Rec then drops the entry.
std::vector<std::string>* g_calls = nullptr;

// Writes "tag.callback" for each engine callback it receives. The tag tells several recorders
// apart, the order is fixed at construction, and onUpdate lets a test act in the middle of the
// update phase.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    std::function<void()> onUpdate;

protected:
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override {
        Rec("Update");
        // Runs after the entry is written, so whatever the hook causes is listed behind this
        // update.
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override { Rec("FixedUpdate"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void OnApplicationPause(bool p) override { Rec(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Rec("Quit"); }

private:
    void Rec(const char* what) {
        if (g_calls) g_calls->push_back(tag_ + "." + what);
    }
    std::string tag_;
    int order_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        g_calls = &calls;
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        // The engine goes first, while g_calls still points at a live list, so callbacks during
        // its teardown have somewhere to write. Clearing the pointer afterwards keeps it from
        // dangling once the fixture is gone.
        engine.reset();
        g_calls = nullptr;
    }
    void Frame(float dt = 1.0f / 60.0f) { engine->Step(dt); }
    // Returns the entries since the last call and empties the list, so each comparison covers only
    // the steps in between. Calling it without using the result discards setup noise.
    std::vector<std::string> Take() {
        auto out = calls;
        calls.clear();
        return out;
    }
    std::vector<std::string> calls;
    std::unique_ptr<Engine> engine;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    Time::SetFixedDeltaTime(1.0f);  // no fixed step in a 1/60 s frame
    Frame();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivatedAndDisablesItsChildren) {
    GameObject* parent = GameObject::Create("P", nullptr, false);
    GameObject* child = GameObject::Create("C", &parent->transform());
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    // Neither component may wake yet: the child is active itself, but its parent is not.
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // The parent comes before the child, and each component gets Awake and OnEnable together
    // before the next one's turn.
    EXPECT_EQ(Take(), (V{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable"}));
    // Switching off the parent leaves the child's own flag alone; only its state in the hierarchy
    // changes.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, ExecutionOrderDecidesUpdateOrderThenCreationOrder) {
    Time::SetFixedDeltaTime(1.0f);
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("late", 10);
    go->AddComponent<Recorder>("first", -5000);
    go->AddComponent<Recorder>("mid1");
    go->AddComponent<Recorder>("mid2");
    Frame();
    // The first frame also contains the wake and Start entries; dropping it leaves a frame with
    // updates alone.
    Take();
    Frame();
    // Lower orders run first: -5000, then the default 0, then 10. The two with equal order keep
    // the order in which they were added. The late phase begins only after the last Update.
    EXPECT_EQ(Take(), (V{"first.Update", "mid1.Update", "mid2.Update", "late.Update", "first.LateUpdate",
                         "mid1.LateUpdate", "mid2.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndAreBounded) {
    Time::SetFixedDeltaTime(0.02f);
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    // 0.1 s of game time at 0.02 s per step.
    Frame(0.1f);  // five steps
    auto c = Take();
    EXPECT_EQ(std::count(c.begin(), c.end(), "a.FixedUpdate"), 5);
    Time::SetTimeScale(0.0f);
    Frame(0.1f);
    c = Take();
    EXPECT_EQ(std::count(c.begin(), c.end(), "a.FixedUpdate"), 0);
    Time::SetTimeScale(1.0f);
    // Uncapped, 10 s would need 500 steps of 0.02 s.
    Frame(10.0f);  // a long stall does not run hundreds of steps
    c = Take();
    EXPECT_EQ(std::count(c.begin(), c.end(), "a.FixedUpdate"), engine->maxFixedStepsPerFrame);
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameAndEmptiesReferences) {
    Time::SetFixedDeltaTime(1.0f);
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("B", &go->transform());
    auto* rec = go->AddComponent<Recorder>("a");
    child->AddComponent<Recorder>("b");
    // These must turn empty when their objects are destroyed, whereas the raw pointers go, child
    // and rec must not be followed after that.
    Ref<GameObject> ref(go);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    Frame();
    Take();
    // Destroys the object from inside its own update. As b updates after a, its entries show
    // whether the rest of the frame still reaches a condemned hierarchy.
    rec->onUpdate = [&] { Destroy(go); };
    Frame();
    auto c = Take();
    // Still updated to the end of the frame, then disabled and destroyed, children first.
    EXPECT_EQ(c, (V{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy",
                    "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, SceneLoadWakesBuiltObjectsAfterTheBuilderAndKeepsPersistentOnes) {
    Time::SetFixedDeltaTime(1.0f);
    Recorder* wired = nullptr;
    SceneManager::RegisterScene("One", [&](Scene& s) {
        GameObject* a = s.CreateGameObject("Normal");
        wired = a->AddComponent<Recorder>("normal");
        GameObject* m = s.CreateGameObject("Manager");
        m->AddComponent<Recorder>("manager", -4997);
        // Nothing wakes while the builder is wiring.
        EXPECT_TRUE(g_calls->empty());
        SceneManager::DontDestroyOnLoad(m);
    });
    SceneManager::RegisterScene("Two", [](Scene& s) { s.CreateGameObject("Other")->AddComponent<Recorder>("other"); });
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    Frame();
    auto c = Take();
    // Stops the test before a short list is indexed below.
    ASSERT_GE(c.size(), 4u);
    // "Normal" was created first, yet the manager wakes first because of its order of -4997:
    // execution order sorts the waking across the objects of a scene too.
    EXPECT_EQ((V{c[0], c[1], c[2], c[3]}), (V{"manager.Awake", "manager.OnEnable", "normal.Awake", "normal.OnEnable"}));
    EXPECT_EQ(SceneManager::ActiveScene().name(), "One");
    Ref<Recorder> normal(wired);
    SceneManager::LoadScene("Two");
    Frame();
    c = Take();
    // Looks only for the entry itself, which leaves open where unloading falls among the other
    // calls of that frame.
    EXPECT_NE(std::find(c.begin(), c.end(), "normal.OnDestroy"), c.end());
    EXPECT_EQ(std::find(c.begin(), c.end(), "manager.OnDestroy"), c.end());
    EXPECT_FALSE(normal);
    // The two left are the persistent manager and the recorder of the new scene.
    EXPECT_EQ(SceneManager::FindObjectsOfType<Recorder>().size(), 2u);
}

TEST_F(LifecycleTest, UnknownSceneIsAnErrorAndNothingChanges) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // Even an unknown scene yields an operation, already done, so code that waits for isDone does
    // not wait forever.
    EXPECT_TRUE(op->isDone());
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::RegisterScene("Async", [](Scene& s) { s.CreateGameObject("X"); });
    auto op = SceneManager::LoadSceneAsync("Async");
    // Holds the load back: progress may only grow and has to stop at 0.9 for as long as activation
    // is refused. Once allowed, one frame finishes it.
    op->allowSceneActivation = false;
    float last = -1;
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Async");
}

TEST_F(LifecycleTest, ApplicationNoticesReachActiveComponentsOnly) {
    GameObject::Create("A")->AddComponent<Recorder>("a");
    GameObject::Create("B", nullptr, false)->AddComponent<Recorder>("b");
    Take();
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    engine->SendApplicationQuit();
    // The object of b is inactive, so it gets none of the three notices.
    EXPECT_EQ(Take(), (V{"a.Pause", "a.Resume", "a.Quit"}));
}

TEST_F(LifecycleTest, TransformAxesAgreeOnTheRightHandSide) {
    GameObject* go = GameObject::Create("T");
    for (float yaw : {0.0f, 30.0f, 90.0f, 180.0f, 250.0f}) {
        go->transform().SetEulerAngles({0, yaw, 0});
        Vector3 f = go->transform().forward();
        Vector3 r = go->transform().right();
        // For a turn about y alone, forward is (sin, 0, cos) and right is (cos, 0, -sin). At 90
        // degrees that makes forward (1, 0, 0) and right (0, 0, -1).
        EXPECT_NEAR(r.x, f.z, 1e-5f) << yaw;
        EXPECT_NEAR(r.z, -f.x, 1e-5f) << yaw;
    }
    GameObject* child = GameObject::Create("C", &go->transform());
    child->transform().SetLocalPosition({0, 0, 2});
    go->transform().SetPosition({1, 0, 1});
    go->transform().SetEulerAngles({0, 90, 0});
    Vector3 p = child->transform().position();
    // The 90 degree turn carries the child's local offset of 2 along z onto the x axis: (1, 0, 1)
    // + (2, 0, 0) = (3, 0, 1).
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    EXPECT_EQ(go->transform().Find("C"), &child->transform());
}

}  // namespace
}  // namespace rh

#include "engine/core/Prefab.h"

namespace rh {
namespace {

TEST_F(LifecycleTest, PrefabCopiesWakeAfterTheirBuilderUnderTheirParent) {
    int builtBeforeAwake = 0;
    auto prefab = Resources::Register("Zombie", [&](GameObject& go) {
        go.AddComponent<Recorder>("z");
        // Counts the calls right after the component is added; it stays 0 only if waking is put
        // off until the builder returns.
        builtBeforeAwake = static_cast<int>(calls.size());
    });
    GameObject* root = GameObject::Create("Root");
    GameObject* copy = Resources::Load("Zombie")->Instantiate({1, 2, 3}, {}, &root->transform());
    EXPECT_EQ(builtBeforeAwake, 0);
    EXPECT_EQ(Take(), (V{"z.Awake", "z.OnEnable"}));
    EXPECT_EQ(copy->transform().parent(), &root->transform());
    EXPECT_EQ(copy->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Resources::Load("Missing"), nullptr);
    GameObject* hidden = prefab->Instantiate({}, {}, nullptr, false);
    EXPECT_FALSE(hidden->activeSelf());
    // A copy made inactive gets no Awake either, just like an object created inactive.
    EXPECT_TRUE(Take().empty());
    // The registered builder refers to a local of this test, so it must not stay in the shared
    // registry after the test ends.
    Resources::Clear();
}

}  // namespace
}  // namespace rh
