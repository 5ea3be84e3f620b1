// References and component lookups that remember what they found: a reference must read empty once its
// target is gone, even after a new object has taken the target's place in the liveness table, and a
// remembered lookup must hand out the same pointer a cast would.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rh {
namespace {

class ObjectLivenessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override { engine.reset(); }
    std::unique_ptr<Engine> engine;
};

class Marker : public Component {};

TEST_F(ObjectLivenessTest, ReferencesToDestroyedObjectsStayEmptyWhenTheirPlacesAreReused) {
    std::vector<Ref<GameObject>> old;
    std::vector<Ref<Marker>> oldMarkers;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Old");
        old.emplace_back(go);
        oldMarkers.emplace_back(go->AddComponent<Marker>());
    }
    Ref<Component> asBase = oldMarkers[0];  // a reference converted to a base keeps the same watch
    for (auto& r : old)
        DestroyImmediate(r.Get());
    // New objects take the freed places.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("New");
        go->AddComponent<Marker>();
        fresh.push_back(go);
    }
    for (size_t i = 0; i < old.size(); ++i) {
        EXPECT_EQ(old[i].Get(), nullptr) << i;
        EXPECT_FALSE(oldMarkers[i]) << i;
    }
    EXPECT_EQ(asBase.Get(), nullptr);
    for (GameObject* go : fresh) {
        Ref<GameObject> r(go);
        Ref<Marker> m(go->GetComponent<Marker>());
        EXPECT_EQ(r.Get(), go);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->gameObject(), go);
    }
}

TEST_F(ObjectLivenessTest, AReferenceEmptiesWhenItsTargetIsDestroyedNotWhenItIsFreed) {
    GameObject* go = GameObject::Create("Target");
    Marker* marker = go->AddComponent<Marker>();
    Ref<GameObject> objectRef(go);
    Ref<Marker> markerRef(marker);
    Destroy(go);
    // Still there until the end of the frame.
    EXPECT_EQ(objectRef.Get(), go);
    engine->Step(0.02f);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(markerRef.Get(), nullptr);
    Ref<GameObject> copy = objectRef;
    copy.Reset();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(copy == nullptr);
}

// Interfaces that sit at different places inside different component classes.
class IProbe {
public:
    virtual ~IProbe() = default;
    virtual int Value() const = 0;
};
class Padding {
public:
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};
class ProbeFirst : public Component, public IProbe {
public:
    int Value() const override { return 1; }
};
class ProbeLater : public Padding, public Component, public IProbe {
public:
    int Value() const override { return 2; }
    long more = 7;
};
class ProbeDeeper : public ProbeLater {
public:
    int Value() const override { return 3; }
};

TEST_F(ObjectLivenessTest, RememberedLookupsGiveTheSamePointerAsACast) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    a->AddComponent<Marker>();
    auto* first = a->AddComponent<ProbeFirst>();
    auto* later = b->AddComponent<ProbeLater>();
    auto* deeper = c->AddComponent<ProbeDeeper>();
    for (int round = 0; round < 3; ++round) {  // the first asks cast, the others are remembered
        ASSERT_EQ(a->GetComponent<IProbe>(), static_cast<IProbe*>(first));
        ASSERT_EQ(b->GetComponent<IProbe>(), static_cast<IProbe*>(later));
        ASSERT_EQ(c->GetComponent<IProbe>(), static_cast<IProbe*>(deeper));
        EXPECT_EQ(a->GetComponent<IProbe>()->Value(), 1);
        EXPECT_EQ(b->GetComponent<IProbe>()->Value(), 2);
        EXPECT_EQ(c->GetComponent<IProbe>()->Value(), 3);
        EXPECT_EQ(a->GetComponent<Padding>(), nullptr);
        EXPECT_EQ(b->GetComponent<Padding>(), static_cast<Padding*>(later));
        EXPECT_EQ(a->GetComponents<IProbe>().size(), 1u);
    }
}

}  // namespace
}  // namespace rh
