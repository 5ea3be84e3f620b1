#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rh {
namespace {

using test::WorldTest;
using Lines = std::vector<std::string>;

// Writes "self>enter:other" / "self>exit:other" for every notice its object gets, then runs its hooks.
class Listener : public Component, public ITriggerListener {
public:
    explicit Listener(Lines* log) : log_(log) {}
    std::function<void(Collider*)> onEnter;
    std::function<void(Collider*)> onExit;

    void OnTriggerEnter(Collider* other) override {
        log_->push_back(gameObject()->name() + ">enter:" + other->gameObject()->name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override {
        log_->push_back(gameObject()->name() + ">exit:" + other->gameObject()->name());
        if (onExit) onExit(other);
    }

protected:
    void FixedUpdate() override { log_->push_back(gameObject()->name() + ".FixedUpdate"); }
    void Update() override { log_->push_back(gameObject()->name() + ".Update"); }

private:
    Lines* log_;
};

class TriggerTest : public WorldTest {
protected:
    Collider* Body(const std::string& name, Vector3 at, float radius, bool trigger, int layer = 0) {
        SphereCollider* c = Sphere(name, at, radius, layer, trigger);
        listeners.push_back(c->gameObject()->AddComponent<Listener>(&log));
        return c;
    }
    Listener* ListenerOf(Collider* c) { return c->GetComponent<Listener>(); }
    // The notices only (frame hooks left out).
    Lines Take() {
        Lines out;
        for (auto& l : log) {
            if (l.find('>') != std::string::npos) out.push_back(l);
        }
        log.clear();
        return out;
    }
    Lines log;
    std::vector<Listener*> listeners;
};

TEST_F(TriggerTest, AContactEntersOnceExitsOnceAndReachesBothObjectsRightAfterTheFixedStep) {
    Collider* shot = Body("shot", {-5, 0, 0}, 0.5f, true);
    Collider* zombie = Body("zombie", {0, 0, 0}, 0.5f, false);
    Frame();
    EXPECT_EQ(Take(), Lines{});

    shot->transform().SetPosition({-0.5f, 0, 0});
    Frame();
    Frame();
    shot->transform().SetPosition({0.2f, 0, 0});  // still touching
    Frame();
    EXPECT_EQ(Take(), (Lines{"shot>enter:zombie", "zombie>enter:shot"}));

    // It comes after the step's FixedUpdate and before Update.
    shot->transform().SetPosition({5, 0, 0});
    log.clear();
    Frame();
    EXPECT_EQ(log, (Lines{"shot.FixedUpdate", "zombie.FixedUpdate", "shot>exit:zombie", "zombie>exit:shot",
                          "shot.Update", "zombie.Update"}));
    log.clear();
    Frame();
    EXPECT_EQ(Take(), Lines{});
    (void)zombie;
}

TEST_F(TriggerTest, NoticesGoOutByTriggerThenExitsThenNearestEntersFirst) {
    Body("A", {0, 0, 0}, 1.0f, true);
    Body("B", {20, 0, 0}, 1.0f, true);
    // Made farthest first, so that creation order is not what sorts them.
    Body("a3", {1.4f, 0, 0}, 0.5f, false);
    Body("a1", {0.5f, 0, 0}, 0.5f, false);
    Body("a2", {0, 0, -1.2f}, 0.5f, false);
    Collider* b1 = Body("b1", {20, 0, 1}, 0.5f, false);
    Body("b2", {21.4f, 0, 0}, 0.5f, false);
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"A>enter:a1", "a1>enter:A", "A>enter:a2", "a2>enter:A", "A>enter:a3", "a3>enter:A",
                             "B>enter:b1", "b1>enter:B", "B>enter:b2", "b2>enter:B"}));

    // In one step B leaves b1 and reaches a new one: its exit comes before its enter.
    b1->transform().SetPosition({30, 0, 0});
    Body("b0", {20, 0, -0.2f}, 0.5f, false);
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"B>exit:b1", "b1>exit:B", "B>enter:b0", "b0>enter:B"}));
}

TEST_F(TriggerTest, ACallbackThatRemovesTheOtherObjectCancelsItsNoticesOnly) {
    // Each way a battle takes an object away: pooled (deactivated), destroyed at once, destroyed at the end of
    // the frame, or only its collider switched off.
    struct Case {
        const char* how;
        std::function<void(GameObject*)> remove;
    } cases[] = {
        {"deactivate", [](GameObject* go) { go->SetActive(false); }},
        {"destroy now", [](GameObject* go) { DestroyImmediate(go); }},
        {"destroy later", [](GameObject* go) { Destroy(go); }},
        {"collider off", [](GameObject* go) { go->GetComponent<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Collider* shot = Body("shot", {0, 0, 0}, 1.0f, true);
        Collider* near = Body("near", {0.5f, 0, 0}, 0.5f, false);
        Body("far", {1.2f, 0, 0}, 0.5f, false);
        GameObject* nearObject = near->gameObject();
        ListenerOf(shot)->onEnter = [&](Collider* other) {
            if (other->gameObject() == nearObject) c.remove(nearObject);
        };
        Physics::Simulate();
        EXPECT_EQ(Take(), (Lines{"shot>enter:near", "shot>enter:far", "far>enter:shot"}));
        Frame();  // deferred destroys happen; no exit for what left, no second enter for what stayed
        EXPECT_EQ(Take(), Lines{});
        for (GameObject* go : SceneManager::ActiveScene().GetRootGameObjects())
            DestroyImmediate(go);
        listeners.clear();
    }
}

TEST_F(TriggerTest, ATriggerThatSwitchesItselfOffInACallbackGetsNoMoreNoticesAndEntersAfreshWhenBack) {
    Collider* shot = Body("shot", {0, 0, 0}, 1.0f, true);
    Body("z1", {0.3f, 0, 0}, 0.5f, false);
    Body("z2", {0.6f, 0, 0}, 0.5f, false);
    Body("z3", {0.9f, 0, 0}, 0.5f, false);
    // A normal shot ends on its first contact: it hides itself (returns to its pool).
    ListenerOf(shot)->onEnter = [&](Collider*) { shot->gameObject()->SetActive(false); };
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"shot>enter:z1"}));
    Physics::Simulate();
    EXPECT_EQ(Take(), Lines{});

    // Taken from the pool again where it stopped: every contact is new, each reported once.
    ListenerOf(shot)->onEnter = nullptr;
    shot->gameObject()->SetActive(true);
    Physics::Simulate();
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"shot>enter:z1", "z1>enter:shot", "shot>enter:z2", "z2>enter:shot", "shot>enter:z3",
                             "z3>enter:shot"}));
}

TEST_F(TriggerTest, CollidersMadeInACallbackJoinTheNextStep) {
    Collider* shot = Body("shot", {0, 0, 0}, 0.5f, true);
    Body("zombie", {0.5f, 0, 0}, 0.5f, false);
    int made = 0;
    ListenerOf(shot)->onEnter = [&](Collider*) {
        if (made > 0) return;
        // An explosion and a new zombie appear on the spot.
        Body("blast" + std::to_string(made), {0.4f, 0, 0}, 2.0f, true);
        Body("spawn" + std::to_string(made), {0, 0, 0.3f}, 0.5f, false);
        ++made;
    };
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"shot>enter:zombie", "zombie>enter:shot"}));
    Physics::Simulate();
    // The shot (made first) reports its new contacts, the blast among them; then the blast its own.
    EXPECT_EQ(Take(),
              (Lines{"shot>enter:spawn0", "spawn0>enter:shot", "shot>enter:blast0", "blast0>enter:shot",
                     "blast0>enter:zombie", "zombie>enter:blast0", "blast0>enter:spawn0", "spawn0>enter:blast0"}));
    EXPECT_EQ(made, 1);
}

TEST_F(TriggerTest, MovesThroughTheBodyAreSweptAndJumpsAreNot) {
    auto target = [&](const std::string& name, float x) {
        auto* wall = Make<BoxCollider>(name, {x, 0, 0});
        wall->size = {0.2f, 2, 2};
        wall->gameObject()->AddComponent<Listener>(&log);
        return wall;
    };
    target("wall", 5);
    Collider* shot = Body("shot", {0, 0, 0}, 0.1f, true);
    auto* body = shot->gameObject()->AddComponent<Rigidbody>();
    Physics::Simulate();

    // One step from 0 to 10 through the thin wall at 5.
    body->MovePosition({4, 0, 0});
    body->MovePosition({10, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"shot>enter:wall", "wall>enter:shot"}));
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"shot>exit:wall", "wall>exit:shot"}));

    // Set straight onto the far side: a jump, nothing touched on the way.
    shot->transform().SetPosition({0, 0, 0});
    Physics::Simulate();
    shot->transform().SetPosition({10, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(Take(), Lines{});
    // Placed at a new start, then moved: only the move is swept (a shot taken from its pool, then flying).
    shot->transform().SetPosition({4.5f, 0, 0});
    body->MovePosition({5.5f, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"shot>enter:wall", "wall>enter:shot"}));
    // Moved through, then set somewhere else before the step: the jump wins.
    body->MovePosition({0, 0, 0});
    Physics::Simulate();
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"shot>exit:wall", "wall>exit:shot"}));
    body->MovePosition({10, 0, 0});
    shot->transform().SetPosition({20, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(Take(), Lines{});

    // A box sweeps too (sampled along the way).
    target("wall2", 35);
    auto* flame = Make<BoxCollider>("flame", {30, 0, 0}, 0, true);
    flame->size = {0.3f, 0.3f, 0.3f};
    flame->gameObject()->AddComponent<Listener>(&log);
    auto* flameBody = flame->gameObject()->AddComponent<Rigidbody>();
    Physics::Simulate();
    flameBody->MovePosition({40, 0, 0});
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"flame>enter:wall2", "wall2>enter:flame"}));
}

TEST_F(TriggerTest, AGrowingTriggerReachesWhatItsScaleCovers) {
    // The end-of-level blast: a trigger whose scale grows from 0.
    Collider* blast = Body("blast", {0, 0, 0}, 1.0f, true);
    blast->transform().SetLocalScale({0, 0, 0});
    for (int d = 1; d <= 4; ++d)
        Body("z" + std::to_string(d), {static_cast<float>(d) * 2.0f, 0, 0}, 0.5f, false);
    Physics::Simulate();
    EXPECT_EQ(Take(), Lines{});
    Lines entered;
    for (float s = 0.5f; s <= 5.0f; s += 0.5f) {
        blast->transform().SetLocalScale({s, s, s});
        Physics::Simulate();
        for (const auto& l : Take()) {
            if (l.rfind("blast>", 0) == 0) entered.push_back(l + "@" + std::to_string(static_cast<int>(s * 10)));
        }
    }
    // Radius = scale; zombie d touches once scale >= 2d - 0.5.
    EXPECT_EQ(entered, (Lines{"blast>enter:z1@15", "blast>enter:z2@35"}));
}

TEST_F(TriggerTest, TwoTriggersMeetOnceAndIgnoredLayersNotAtAll) {
    Body("left", {0, 0, 0}, 1.0f, true, 3);
    Body("right", {1.5f, 0, 0}, 1.0f, true, 4);
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"left>enter:right", "right>enter:left"}));

    Physics::IgnoreLayerCollision(3, 5);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(5, 3));
    Body("ghost", {-1.5f, 0, 0}, 0.6f, false, 5);
    Physics::Simulate();
    EXPECT_EQ(Take(), Lines{});
    // Queries still find it.
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(Physics::OverlapSphere({-1.5f, 0, 0}, 0.1f, buffer, LayerMask::Bit(5)), 1);
    LogCapture capture;
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "layers are numbered 0 to 31"));
}

TEST_F(TriggerTest, AnObjectThatLeavesWithoutANoticeEntersAgainWhenItComesBack) {
    Collider* zone = Body("zone", {0, 0, 0}, 2.0f, true);
    Collider* zombie = Body("zombie", {1, 0, 0}, 0.5f, false);
    Physics::Simulate();
    Take();
    // Back to its pool and out again between two steps, at the same place: a new visit.
    zombie->gameObject()->SetActive(false);
    zombie->gameObject()->SetActive(true);
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"zone>enter:zombie", "zombie>enter:zone"}));
    // Out over a step: no exit notice; back: enters again.
    zombie->gameObject()->SetActive(false);
    Physics::Simulate();
    EXPECT_EQ(Take(), Lines{});
    zombie->gameObject()->SetActive(true);
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"zone>enter:zombie", "zombie>enter:zone"}));
    // A collider that stops being a trigger drops its contacts; as a trigger again it enters afresh.
    zone->isTrigger = false;
    Physics::Simulate();
    zone->isTrigger = true;
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"zone>enter:zombie", "zombie>enter:zone"}));
}

TEST_F(TriggerTest, AStepAskedForFromACallbackIsSkipped) {
    Collider* shot = Body("shot", {0, 0, 0}, 1.0f, true);
    Body("zombie", {0.5f, 0, 0}, 0.5f, false);
    LogCapture capture;
    ListenerOf(shot)->onEnter = [](Collider*) { Physics::Simulate(); };
    Physics::Simulate();
    EXPECT_EQ(Take(), (Lines{"shot>enter:zombie", "zombie>enter:shot"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "from within a trigger notice"));
}

}  // namespace
}  // namespace rh
