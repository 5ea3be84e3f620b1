/*
 * Checks which draw calls WorldView makes for the visuals in a small world, without a window. The
 * fixture sets up an engine and an orthographic main camera that looks at the origin; its Draw
 * runs one frame on a RecordingRenderer, which stores each drawing call in order. The tests then
 * read kinds, colours, places and sizes from that list, which holds the latest frame only.
 * Expected values follow from the scale of 96 canvas units to a world unit and the canvas middle
 * at (540, 960).
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldProjection.h"
#include "engine/render/WorldVisual.h"
#include "engine/world/Camera.h"
#include "engine/world/SplineTrack.h"

namespace rh {
namespace {

// Remembers what was drawn, in order.
class RecordingRenderer final : public IRenderer {
public:
    // What size means depends on kind: the width of a filled rectangle, the thickness of a line,
    // the radius of a circle or ring, the number of corners of a polygon, the text size of a text.
    // Outlines leave it 0, and rect is set for filled rectangles alone.
    struct Call {
        std::string kind;
        Color color;
        Vector2 at;  // the centre, the first point, or the rectangle's corner
        float size = 0;
        std::string text;
        Rect rect;
    };
    std::vector<Call> calls;

    void Record(std::string kind, Color c, Vector2 at, float size = 0, std::string text = {}, Rect rect = {}) {
        calls.push_back({std::move(kind), c, at, size, std::move(text), rect});
    }

    void BeginFrame(Color) override { calls.clear(); }
    void EndFrame() override { ++frames_; }
    void FillRect(const Rect& r, Color c) override { Record("rect", c, {r.x, r.y}, r.width, "", r); }
    void DrawRect(const Rect& r, Color c, float) override { Record("outline", c, {r.x, r.y}); }
    void DrawLine(Vector2 a, Vector2 b, Color c, float t) override { Record("line", c, a, t); }
    void FillCircle(Vector2 p, float radius, Color c) override { Record("circle", c, p, radius); }
    void DrawCircle(Vector2 p, float radius, Color c, float) override { Record("ring", c, p, radius); }
    void FillPolygon(std::span<const Vector2> pts, Color c) override {
        Vector2 sum;
        for (Vector2 q : pts)
            sum += q;
        // The place of a polygon is the mean of its corners; no corners give (0, 0) rather than a
        // division by zero.
        Record("polygon", c, pts.empty() ? Vector2{} : sum / static_cast<float>(pts.size()),
               static_cast<float>(pts.size()));
    }
    void DrawText(std::string_view text, Vector2 p, float size, Color c, TextAnchor) override {
        Record("text", c, p, size, std::string(text));
    }
    Vector2 MeasureText(std::string_view text, float size) override { return ApproximateTextSize(text, size); }
    void PushClipRect(const Rect&) override {}
    void PopClipRect() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    Vector2 CanvasSize() const override { return {CANVAS_WIDTH, CANVAS_HEIGHT}; }
    bool IsHeadless() const override { return false; }
    long long FrameCount() const override { return frames_; }
    Vector2 WindowToCanvas(Vector2 p) const override { return p; }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.kind);
        return out;
    }

private:
    long long frames_ = 0;
};

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

class WorldViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is shared by the tests of one process, so what earlier steps added is cleared
        // before the engine starts.
        Time::Reset();
        engine = std::make_unique<Engine>();
        GameObject* go = GameObject::Create("Main Camera");
        camera = go->AddComponent<Camera>();
        camera->isMainCamera = true;
        camera->orthographic = true;
        // The size is half the height seen: 1920 / (2 * 10) = 96.
        camera->orthographicSize = 10.0f;  // 96 canvas units per world unit
        camera->focusDistance = 30.0f;
        // Above the origin, looking north and steeply down.
        go->transform().SetRotation(Quaternion::Euler(60.0f, 0.0f, 0.0f));
        // Thirty units back along the view, the same as focusDistance, so the focus falls on the
        // origin.
        go->transform().SetPosition(-go->transform().forward() * 30.0f);
    }
    void TearDown() override { engine.reset(); }

    void Draw() {
        renderer.BeginFrame(Color::black());
        WorldView::DrawAll(renderer);
        renderer.EndFrame();
    }
    GameObject* At(const std::string& name, Vector3 p) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(p);
        return go;
    }

    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    RecordingRenderer renderer;
};

// Distances on the ground keep their full scale despite the tilt: 5 units north are 5 * 96 = 480
// up. Height is shortened by the cosine of the 60 degree pitch, so 2 units up are 2 * 96 * 0.5 =
// 96.
TEST_F(WorldViewTest, TheProjectionPutsTheFocusInTheMiddleNorthUpAndLiftsHeight) {
    WorldProjection p;
    ASSERT_TRUE(WorldView::MainProjection(renderer.CanvasSize(), p));
    EXPECT_NEAR(p.scale, 96.0f, 1e-3f);
    struct Case {
        const char* what;
        Vector3 world;
        Vector2 canvas;
    } cases[] = {
        {"the focus", {0, 0, 0}, {540, 960}},
        {"east is right", {2, 0, 0}, {540 + 192, 960}},
        {"north is up", {0, 0, 5}, {540, 960 - 480}},
        {"height lifts by half", {0, 2, 0}, {540, 960 - 96}},
        {"far south-west is off the canvas", {-10, 0, -20}, {540 - 960, 960 + 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(p.ToCanvas(c.world), c.canvas);
        // Back from the canvas at the point's own height: the same point.
        const Vector3 back = p.ToWorld(c.canvas, c.world.y);
        // A canvas point stands for a whole line of world points, so the height picks one. For
        // (540, 864) a height of 2 gives z 0, while a height of 0 would give z 1.
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        EXPECT_NEAR(back.z, c.world.z, 1e-3f);
    }

    // Turned to look east: east is now up and south is right.
    camera->transform().SetRotation(Quaternion::Euler(60.0f, 90.0f, 0.0f));
    camera->transform().SetPosition(-camera->transform().forward() * 30.0f);
    ASSERT_TRUE(WorldView::MainProjection(renderer.CanvasSize(), p));
    ExpectNear(p.ToCanvas({1, 0, 0}), {540, 960 - 96});
    ExpectNear(p.ToCanvas({0, 0, -1}), {540 + 96, 960});

    // Perspective: the half-height seen at the focus distance.
    camera->orthographic = false;
    // With 90 degrees the half-height seen at distance 30 is 30 * tan(45) = 30 units, so half the
    // canvas, 960, is spread over 30 units and the scale is 32.
    camera->fieldOfView = 90.0f;
    ASSERT_TRUE(WorldView::MainProjection(renderer.CanvasSize(), p));
    EXPECT_NEAR(p.scale, 960.0f / 30.0f, 1e-3f);
}

TEST_F(WorldViewTest, VisualsDrawInSortingOrderThenEnableOrderOnlyThroughAnEnabledMainCamera) {
    // The visuals are added out of drawing order, so the expected list has to come from sorting.
    // The ground lies lowest, then the two zombies, the bar and the text.
    auto* text = TextVisual::Add(*At("Text", {0, 0, 0}), "-120", 0.5f, Color::white());
    auto* zombie = ShapeVisual::Add(*At("Zombie", {1, 0, 1}), VisualShape::Circle, Color::green(), {0.8f, 0.8f});
    auto* ground = ShapeVisual::Add(*At("Ground", {0, 0, 0}), VisualShape::Rectangle, Color::gray(), {70, 90},
                                    world_layer::GROUND);
    auto* bar = BarVisual::Add(*At("Bar", {0, 0, 0}), {0, 2, 0}, {1.2f, 0.2f}, Color::red());
    bar->fill = 0.25f;
    auto* second = ShapeVisual::Add(*At("Zombie2", {-1, 0, 1}), VisualShape::Circle, Color::blue(), {0.8f, 0.8f});
    Draw();
    // The bar makes two of the calls, its back and then the filled part, at indexes 3 and 4.
    EXPECT_EQ(renderer.Kinds(), (std::vector<std::string>{"polygon", "circle", "circle", "rect", "rect", "text"}));
    EXPECT_EQ(renderer.calls[1].color, Color::green()) << "same layer: enabled first, drawn first";
    EXPECT_EQ(renderer.calls[2].color, Color::blue());
    ExpectNear(renderer.calls[1].at, {540 + 96, 960 - 96});
    EXPECT_NEAR(renderer.calls[1].size, 0.4f * 96, 0.01f);
    // The bar sits 2 units up (lifted by 1 on the screen) and fills a quarter of its width.
    EXPECT_NEAR(renderer.calls[3].rect.width, 1.2f * 96, 0.01f);
    EXPECT_NEAR(renderer.calls[4].rect.width, 1.2f * 96 * 0.25f, 0.01f);
    EXPECT_NEAR(renderer.calls[3].rect.y + renderer.calls[3].rect.height * 0.5f, 960 - 96, 0.01f);
    EXPECT_EQ(renderer.calls[5].text, "-120");

    second->gameObject()->SetActive(false);
    text->SetEnabled(false);
    Draw();
    EXPECT_EQ(renderer.Kinds(), (std::vector<std::string>{"polygon", "circle", "rect", "rect"}));
    // A changed sortingOrder counts from the next frame on, without adding the visual again.
    zombie->sortingOrder = world_layer::TEXT;
    Draw();
    EXPECT_EQ(renderer.Kinds().back(), "circle");

    camera->SetEnabled(false);  // a full-screen panel covers the battle
    Draw();
    EXPECT_TRUE(renderer.calls.empty());
    camera->SetEnabled(true);
    camera->orthographicSize = 0.0f;  // a view of no size draws nothing rather than dividing by zero
    Draw();
    EXPECT_TRUE(renderer.calls.empty());
    (void)ground;
}

TEST_F(WorldViewTest, ShapesTurnWithTheirObjectAndScaleWithItAndFarOnesAreSkipped) {
    GameObject* go = At("Missile", {0, 0, 0});
    go->transform().SetForward({1, 0, 0});  // heading east
    go->transform().SetLocalScale({2, 2, 2});
    // The last argument asks for the facing arrow, a second polygon drawn after the body; it is
    // the flag that's cleared further down.
    auto* body =
        ShapeVisual::Add(*go, VisualShape::Rectangle, Color::red(), {0.5f, 2.0f}, world_layer::PROJECTILE, true);
    Draw();
    ASSERT_EQ(renderer.Kinds(), (std::vector<std::string>{"polygon", "polygon"}));
    ExpectNear(renderer.calls[0].at, {540, 960});
    // The arrow head points along the facing: its centre lies right of the body's centre.
    EXPECT_GT(renderer.calls[1].at.x, 560.0f);
    EXPECT_NEAR(renderer.calls[1].at.y, 960.0f, 0.01f);

    body->kind = VisualShape::Polygon;
    body->points = {{0, 1}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    body->facingArrow = false;
    Draw();
    ASSERT_EQ(renderer.Kinds(), (std::vector<std::string>{"polygon"}));
    // Corners (0,1), (0.5,-0.5), (-0.5,-0.5) in the object's frame, scale 2, facing east: the mean (0, 0)
    // stays on the object.
    ExpectNear(renderer.calls[0].at, {540, 960});

    go->transform().SetPosition({100, 0, 0});
    Draw();
    EXPECT_TRUE(renderer.calls.empty()) << "far off the canvas";
}

TEST_F(WorldViewTest, ATimedEffectGrowsFadesAndEndsAndStartsAgainWhenReEnabled) {
    GameObject* go = At("Hit", {0, 0, 0});
    auto* fx = ShapeVisual::AddEffect(*go, Color(1, 1, 0, 1), 0.5f, 1.5f, 0.5f);
    Draw();
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_NEAR(renderer.calls[0].size, 0.25f * 96, 0.01f);
    EXPECT_NEAR(renderer.calls[0].color.a, 1.0f, 1e-4f);
    // Half of the 0.5 second life: the diameter is midway from 0.5 to 1.5, so 1 and the radius
    // 0.5, and the alpha has dropped from 1 to 0.5. The second step of the same length brings the
    // end.
    engine->Step(0.25f);
    Draw();
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_NEAR(renderer.calls[0].size, 0.5f * 96, 0.5f);
    EXPECT_NEAR(renderer.calls[0].color.a, 0.5f, 0.01f);
    engine->Step(0.25f);
    Draw();
    EXPECT_TRUE(renderer.calls.empty());

    go->SetActive(false);  // back to its pool, then out again
    go->SetActive(true);
    // The full alpha shows that the age starts from zero again when the object is switched back
    // on.
    Draw();
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_NEAR(renderer.calls[0].color.a, 1.0f, 1e-4f);
    (void)fx;
}

TEST_F(WorldViewTest, BarsAndTextsTakeTheirValuesFromRefreshAndAFullBarCanHide) {
    auto* bar = BarVisual::Add(*At("Zombie", {0, 0, 0}), {0, 2, 0}, {1, 0.2f}, Color::green(), true);
    float hp = 1.0f;
    // The callback runs during drawing, so a new hp shows in the next Draw with no engine step
    // between. It holds hp by reference and mustn't be called once the test body has returned.
    bar->refresh = [bar, &hp] { bar->fill = hp; };
    Draw();
    EXPECT_TRUE(renderer.calls.empty()) << "an unhurt zombie shows no bar";
    hp = 0.4f;
    Draw();
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_NEAR(renderer.calls[1].rect.width, 96 * 0.4f, 0.01f);
    hp = -3.0f;  // out of range values are held to the bar
    Draw();
    // Held to 0, the fill has no width and only the back is drawn.
    EXPECT_EQ(renderer.calls.size(), 1u);

    auto* label = TextVisual::Add(*At("Gold", {0, 1, 0}), "", 0.5f, Color::yellow());
    label->refresh = [label] { label->text = "+ 25"; };
    Draw();
    ASSERT_EQ(renderer.calls.back().kind, "text");
    EXPECT_EQ(renderer.calls.back().text, "+ 25");
    EXPECT_NEAR(renderer.calls.back().size, 48.0f, 0.01f);
    label->color.a = 0.0f;  // faded out
    // The hurt bar still draws its back, so the list isn't empty and its last call can be read.
    Draw();
    EXPECT_NE(renderer.calls.back().kind, "text");
}

TEST_F(WorldViewTest, ATrackIsDrawnAsTheClosedPolylineOfItsCurve) {
    GameObject* go = At("Track", {0, 0, 0});
    auto* track = go->AddComponent<SplineTrack>();
    track->SetType(SplineType::Linear);
    track->SetPoints({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, true);
    auto* line = LineVisual::AddTrack(*go, track, Color::white(), 0.1f);
    line->minCanvasWidth = 2.0f;
    Draw();
    // The recorder keeps the first point of a line, so a corner is found where a segment starts.
    // On an open track the last corner would only be an end; finding it as a start shows the
    // closing segment.
    std::vector<Vector2> starts;
    for (const auto& c : renderer.calls)
        if (c.kind == "line") starts.push_back(c.at);
    ASSERT_GE(starts.size(), 4u);
    ExpectNear(starts.front(), {540 - 192, 960 + 192});
    // Every corner of the square is reached, and it ends where it began.
    for (Vector2 corner :
         {Vector2{540 + 192, 960 + 192}, Vector2{540 + 192, 960 - 192}, Vector2{540 - 192, 960 - 192}}) {
        bool found = false;
        for (Vector2 s : starts)
            found = found || (s - corner).Magnitude() < 0.5f;
        EXPECT_TRUE(found) << corner.x << "," << corner.y;
    }

    // A barrier line through its own points, closed by the visual.
    auto* barrier =
        LineVisual::Add(*At("Barrier", {0, 0, 0}), {{-3, 0, 0}, {3, 0, 0}, {0, 0, 3}}, true, Color::red(), 0.2f);
    // The track's line is switched off so that only the barrier is counted: three points closed
    // make three segments, open they would make two.
    line->SetEnabled(false);
    Draw();
    int segments = 0;
    for (const auto& c : renderer.calls)
        segments += c.kind == "line";
    EXPECT_EQ(segments, 3);
    (void)barrier;
}

}  // namespace
}  // namespace rh
