/*
 * Moves a PathWalker frame by frame and checks where it stands, how it turns and when it reports
 * arrival. The first test has no graph, so the walker heads straight for its destination. The
 * second builds a NavGraph, checks FindPath by itself, then hands the graph to a walker that must
 * follow the corners. A destination the graph cannot reach brings back the straight line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/world/NavGraph.h"
#include "engine/world/PathWalker.h"

namespace rh {
namespace {

using test::WorldTest;

class NavigationTest : public WorldTest {
protected:
    PathWalker* Walker(Vector3 at) {
        GameObject* go = GameObject::Create("walker");
        go->transform().SetPosition(at);
        auto* w = go->AddComponent<PathWalker>();
        w->maxSpeed = 2.0f;
        return w;
    }
};

TEST_F(NavigationTest, AWalkerGoesStraightAtItsSpeedTurnsToItsWayAndStopsThere) {
    PathWalker* w = Walker({0, 1, 0});
    w->rotationSpeed = 90.0f;
    w->SetDestination({10, 0, 0});
    // Half a second at speed 2 covers 1 unit, which leaves 9 of the 10. The height difference of 1
    // is not counted, or the remaining distance would be about 9.06.
    Frame(0.5f);
    EXPECT_NEAR(w->transform().position().x, 1.0f, 1e-4f);
    EXPECT_EQ(w->transform().position().y, 1.0f) << "it keeps its height";
    EXPECT_NEAR(w->velocity().x, 2.0f, 1e-4f);
    // It started facing +z and turns at 90 degrees a second towards +x.
    EXPECT_NEAR(Quaternion::Angle(w->transform().rotation(), Quaternion::LookRotation({1, 0, 0})), 45.0f, 0.1f);
    EXPECT_NEAR(w->remainingDistance(), 9.0f, 1e-4f);
    EXPECT_FALSE(w->reachedEndOfPath());
    // These frames allow 20 units of travel for the 9 that are left, so the walker must stop at
    // the destination and not overshoot it.
    for (int i = 0; i < 20; ++i)
        Frame(0.5f);
    EXPECT_NEAR(w->transform().position().x, 10.0f, 1e-4f);
    EXPECT_TRUE(w->reachedEndOfPath());
    EXPECT_NEAR(w->transform().forward().x, 1.0f, 1e-4f);
    EXPECT_EQ(w->velocity(), Vector3{});

    // A destination that moves is followed at once; can-move off holds it; Stop forgets the way.
    w->SetDestination({10, 0, 10});
    // Holding the walker keeps its destination: once released, it moves on without a new
    // SetDestination call.
    w->canMove = false;
    Frame(0.5f);
    EXPECT_NEAR(w->transform().position().z, 0.0f, 1e-4f);
    w->canMove = true;
    Frame(0.5f);
    EXPECT_NEAR(w->transform().position().z, 1.0f, 1e-4f);
    w->Stop();
    Frame(0.5f);
    EXPECT_NEAR(w->transform().position().z, 1.0f, 1e-4f);
    EXPECT_FALSE(w->hasPath());

    LogCapture log;
    w->SetDestination({std::nanf(""), 0, 0});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a finite point"));
    EXPECT_FALSE(w->hasPath());
}

TEST_F(NavigationTest, WithAGraphTheWalkerTakesTheShortestWayRound) {
    // A square of nodes with a wall across the middle: the way from left to right goes round the top, which is
    // shorter than round the bottom.
    auto graph = std::make_shared<NavGraph>();
    int a = graph->AddNode({0, 0, 0});
    int top1 = graph->AddNode({0, 0, 5});
    int top2 = graph->AddNode({10, 0, 5});
    int b = graph->AddNode({10, 0, 0});
    int low1 = graph->AddNode({0, 0, -8});
    int low2 = graph->AddNode({10, 0, -8});
    graph->Connect(a, top1);
    graph->Connect(top1, top2);
    graph->Connect(top2, b);
    graph->Connect(a, low1);
    graph->Connect(low1, low2);
    graph->Connect(low2, b);
    std::vector<Vector3> path;
    // The start joins the graph at its nearest node, a, and the exact destination is added after
    // the last node, b. The top way is 5 + 10 + 5 = 20 long, the bottom 8 + 10 + 8 = 26.
    ASSERT_TRUE(graph->FindPath({0.5f, 0, 0}, {10, 0, 0.5f}, path));
    EXPECT_EQ(path, (std::vector<Vector3>{{0, 0, 0}, {0, 0, 5}, {10, 0, 5}, {10, 0, 0}, {10, 0, 0.5f}}));

    // No link leads to this node, so the search fails and must also empty the path left by the
    // search before.
    int island = graph->AddNode({50, 0, 50});
    EXPECT_FALSE(graph->FindPath({0, 0, 0}, {50, 0, 50}, path));
    EXPECT_TRUE(path.empty());
    LogCapture log;
    graph->Connect(island, 99);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not between two nodes"));

    PathWalker* w = Walker({0, 0, 0});
    w->graph = graph;
    w->maxSpeed = 5.0f;
    w->SetDestination({10, 0, 0});
    w->SearchPath();
    for (int i = 0; i < 4; ++i)
        Frame(0.5f);  // 5 up, 5 across
    EXPECT_NEAR(w->transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(w->transform().position().z, 5.0f, 1e-3f);
    // Ten more frames allow 25 units, and only 10 remain: 5 across and 5 down.
    for (int i = 0; i < 10; ++i)
        Frame(0.5f);
    EXPECT_TRUE(w->reachedEndOfPath());

    // No way through the graph: straight at it.
    w->SetDestination({50, 0, 50});
    // Searching here fills the path at once, so it can be read without running a frame.
    w->SearchPath();
    EXPECT_EQ(w->path(), (std::vector<Vector3>{{50, 0, 50}}));
}

}  // namespace
}  // namespace rh
