/*
 * Keeps a list of the enabled visuals and draws them in order through a camera's projection. A
 * visual joins the list in OnEnable and leaves it in OnDisable, so an override of either has to
 * call the base version. The WorldView entry points build a projection from a camera and share one
 * pass, which sorts a copy of the list, runs each refresh and then calls DrawWorld. DrawWorld
 * scales world sizes to canvas units, holds them to a minimum and hands plain shapes to the
 * renderer. The list, the enable counter and the drawn count are shared without locking, so
 * enabling and drawing belong on one thread.
 */
#include "engine/render/WorldVisual.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/world/Camera.h"
#include "engine/world/SplineTrack.h"

namespace rh {

namespace {

// The list is built on first use, so it exists however early a visual is enabled.
std::vector<WorldVisual*>& Registry() {
    static std::vector<WorldVisual*> visuals;
    return visuals;
}
unsigned long long nextEnableSequence = 1;
int lastDrawn = 0;

Color WithAlpha(Color c, float alphaScale) {
    c.a *= alphaScale;
    return c;
}

// The object's facing on the canvas, and the canvas direction of its right.
void CanvasAxes(const Transform& t, const WorldProjection& p, Vector2& forward, Vector2& right) {
    // DirectionToCanvas gives a unit vector or zero, so the threshold is a test for zero. An
    // object facing straight up or down has no direction on the canvas; its own up axis stands in,
    // and failing that the top of the screen. A facing of (0, -1), up the screen, gives a right of
    // (1, 0).
    forward = p.DirectionToCanvas(t.forward());
    if (forward.SqrMagnitude() < 1e-6f) forward = p.DirectionToCanvas(t.up());
    if (forward.SqrMagnitude() < 1e-6f) forward = {0.0f, -1.0f};
    // Canvas y points down, so the right of a facing (fx, fy) is (-fy, fx).
    right = {-forward.y, forward.x};
}

void DrawArrow(IRenderer& r, Vector2 centre, Vector2 forward, Vector2 right, float length, Color color) {
    const float half = length * 0.5f;
    // The centre lies inside the head, not at its base: for a length of 10 the tip is 5 ahead and
    // the two back corners are 1.5 behind and 2.5 to either side.
    const std::array<Vector2, 3> head = {centre + forward * half,
                                         centre - forward * (half * 0.3f) + right * (half * 0.5f),
                                         centre - forward * (half * 0.3f) - right * (half * 0.5f)};
    r.FillPolygon(head, color);
}

}  // namespace

Vector3 WorldVisual::Anchor() const {
    return transform().position() + offset;
}

const std::vector<WorldVisual*>& WorldVisual::All() {
    return Registry();
}

// Pooled objects come and go all the time, also in headless runs: a visual leaves the list by swapping the
// last one into its place. Drawing sorts by the enable order, so the list's own order does not matter.
void WorldVisual::OnEnable() {
    // Enabling again takes a new number, so a visual reused from a pool is drawn after those of
    // the same sortingOrder that were enabled before it.
    enableSequence_ = nextEnableSequence++;
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

void WorldVisual::OnDisable() {
    auto& all = Registry();
    // A visual that is not listed has the index -1, which as a size_t is past any list size, so a
    // second call does nothing.
    if (registryIndex_ >= all.size() || all[registryIndex_] != this) return;
    all[registryIndex_] = all.back();
    // The moved visual must learn its new place, or its own OnDisable would fail the check above
    // and leave a stale pointer behind. When this visual is itself the last one, it is moved onto
    // itself, which is why its index is reset only at the end.
    all[registryIndex_]->registryIndex_ = registryIndex_;
    all.pop_back();
    registryIndex_ = static_cast<size_t>(-1);
}

// ---- shapes

ShapeVisual* ShapeVisual::Add(GameObject& go, VisualShape kind, Color color, Vector2 size, int sortingOrder,
                              bool facingArrow) {
    auto* s = go.AddComponent<ShapeVisual>();
    s->kind = kind;
    s->color = color;
    s->size = size;
    s->sortingOrder = sortingOrder;
    s->facingArrow = facingArrow;
    return s;
}

ShapeVisual* ShapeVisual::AddEffect(GameObject& go, Color color, float startSize, float endSize, float lifetime,
                                    int sortingOrder) {
    auto* s = Add(go, VisualShape::Circle, color, {startSize, startSize}, sortingOrder);
    s->lifetime = lifetime;
    // A start of 1 and an end of 3 give an endScale of 3, so halfway through its lifetime the
    // circle is 2 across. A start of 0 has no ratio to grow by and keeps the scale at 1.
    s->endScale = startSize > 0.0f ? endSize / startSize : 1.0f;
    // The two sizes are world units, so the object's own scale must not multiply them.
    s->scaleWithObject = false;
    return s;
}

void ShapeVisual::OnEnable() {
    WorldVisual::OnEnable();
    // Restarts the growth and fade each time the visual is enabled, which lets a pooled effect
    // play again.
    startTime_ = Time::time();
}

float ShapeVisual::Age() const {
    return static_cast<float>(Time::time() - startTime_);
}

void ShapeVisual::DrawWorld(IRenderer& r, const WorldProjection& p) {
    float grow = 1.0f;
    float alpha = 1.0f;
    if (lifetime > 0.0f) {
        const float t = Age() / lifetime;
        // An expired shape draws nothing but stays enabled and listed; switching it off is left to
        // its owner.
        if (t >= 1.0f) return;
        grow = Mathf::LerpUnclamped(1.0f, endScale, Mathf::Clamp01(t));
        if (fadeOut) alpha = 1.0f - Mathf::Clamp01(t);
    }
    // A mirrored object has a negative x scale; the absolute value keeps sizes positive.
    const float objectScale = scaleWithObject ? std::fabs(transform().lossyScale().x) : 1.0f;
    const float unit = p.scale * objectScale * grow;  // canvas units per local unit
    const Vector2 centre = p.ToCanvas(Anchor());
    // The full size serves as the radius for the canvas test, which is more than half of a
    // rectangle's diagonal. Points can lie farther out than size says, so the farthest one widens
    // it.
    const float extent = std::max({size.x, size.y, 0.0f}) * unit;
    float reach = extent;
    for (const Vector2& q : points)
        reach = std::max(reach, q.Magnitude() * unit);
    if (!p.Touches(centre, reach + minCanvasSize + outline)) return;

    Vector2 forward, right;
    CanvasAxes(transform(), p, forward, right);
    // Takes x to the object's right and y along its facing, already in canvas directions, so no
    // further flip of y is needed.
    auto local = [&](Vector2 q) { return centre + right * (q.x * unit) + forward * (q.y * unit); };
    const Color fill = WithAlpha(color, alpha);
    const Color edge = WithAlpha(outlineColor, alpha);

    switch (kind) {
        case VisualShape::Circle: {
            const float radius = std::max(size.x * unit * 0.5f, minCanvasSize * 0.5f);
            r.FillCircle(centre, radius, fill);
            if (outline > 0.0f) r.DrawCircle(centre, radius, edge, outline);
            break;
        }
        case VisualShape::Rectangle: {
            const float w = std::max(size.x * unit, minCanvasSize) * 0.5f;
            const float l = std::max(size.y * unit, minCanvasSize) * 0.5f;
            // The corners go round the edge in order: front right, front left, back left, back
            // right. The outline joins neighbours and the modulo closes it from the last corner to
            // the first.
            const std::array<Vector2, 4> corners = {centre + forward * l + right * w, centre + forward * l - right * w,
                                                    centre - forward * l - right * w, centre - forward * l + right * w};
            r.FillPolygon(corners, fill);
            if (outline > 0.0f) {
                for (size_t i = 0; i < corners.size(); ++i)
                    r.DrawLine(corners[i], corners[(i + 1) % corners.size()], edge, outline);
            }
            break;
        }
        case VisualShape::Polygon: {
            if (points.size() < 3) break;
            std::vector<Vector2> corners;
            corners.reserve(points.size());
            for (const Vector2& q : points)
                corners.push_back(local(q));
            r.FillPolygon(corners, fill);
            if (outline > 0.0f) {
                for (size_t i = 0; i < corners.size(); ++i)
                    r.DrawLine(corners[i], corners[(i + 1) % corners.size()], edge, outline);
            }
            break;
        }
        case VisualShape::Line: {
            // A line is held to 1 canvas unit here, not to minCanvasSize, and with fewer than two
            // points the loop draws nothing.
            const float thickness = std::max(size.x * unit, 1.0f);
            for (size_t i = 1; i < points.size(); ++i)
                r.DrawLine(local(points[i - 1]), local(points[i]), fill, thickness);
            break;
        }
    }
    // Comes after the shape so that the arrow lies on top of it.
    if (facingArrow)
        DrawArrow(r, centre, forward, right, std::max(extent, minCanvasSize * 2.0f), WithAlpha(arrowColor, alpha));
}

// ---- bars

BarVisual* BarVisual::Add(GameObject& go, Vector3 offset, Vector2 size, Color fillColor, bool hideWhenFull) {
    auto* b = go.AddComponent<BarVisual>();
    b->offset = offset;
    b->size = size;
    b->fillColor = fillColor;
    b->hideWhenFull = hideWhenFull;
    b->sortingOrder = world_layer::BAR;
    return b;
}

void BarVisual::DrawWorld(IRenderer& r, const WorldProjection& p) {
    // A fill computed as 0 / 0 is NaN, which has no meaningful share, so the whole bar is left
    // out.
    if (!std::isfinite(fill)) return;
    const float share = Mathf::Clamp01(fill);
    if (hideWhenFull && share >= 1.0f) return;
    const Vector2 centre = p.ToCanvas(Anchor());
    // At 20 canvas units per world unit a bar 1.2 wide would be 24, so the default minimum makes
    // it 36.
    const float w = std::max(size.x * p.scale, minCanvasSize.x);
    const float h = std::max(size.y * p.scale, minCanvasSize.y);
    if (!p.Touches(centre, w)) return;
    const Rect back{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    r.FillRect(back, backColor);
    // The fill starts at the left edge: a share of 0.25 on a width of 36 covers the first 9 units.
    if (share > 0.0f) r.FillRect({back.x, back.y, w * share, h}, fillColor);
}

// ---- texts

TextVisual* TextVisual::Add(GameObject& go, std::string text, float height, Color color) {
    auto* t = go.AddComponent<TextVisual>();
    t->text = std::move(text);
    t->height = height;
    t->color = color;
    t->sortingOrder = world_layer::TEXT;
    return t;
}

void TextVisual::DrawWorld(IRenderer& r, const WorldProjection& p) {
    if (text.empty() || !(color.a > 0.0f)) return;
    const Vector2 centre = p.ToCanvas(Anchor());
    const float pixelSize = std::max(height * p.scale, minPixelSize);
    // The text is not measured for this test: one pixelSize per byte is a generous radius, and a
    // text near the edge is drawn rather than dropped.
    if (!p.Touches(centre, pixelSize * static_cast<float>(text.size()))) return;
    r.DrawText(text, centre, pixelSize, color, TextAnchor::MiddleCenter);
}

// ---- lines

LineVisual* LineVisual::Add(GameObject& go, std::vector<Vector3> points, bool closed, Color color, float width,
                            int sortingOrder) {
    auto* l = go.AddComponent<LineVisual>();
    l->points = std::move(points);
    l->closed = closed;
    l->color = color;
    l->width = width;
    l->sortingOrder = sortingOrder;
    return l;
}

LineVisual* LineVisual::AddTrack(GameObject& go, SplineTrack* track, Color color, float width, int sortingOrder) {
    auto* l = Add(go, {}, false, color, width, sortingOrder);
    l->track = track;
    return l;
}

void LineVisual::DrawWorld(IRenderer& r, const WorldProjection& p) {
    // The two buffers are members so that their memory is reused from frame to frame.
    scratch_.clear();
    bool closeIt = closed;
    if (SplineTrack* t = track.Get()) {
        t->GetPolyline(scratch_);  // world points; a closed track already ends where it starts
        // Closing a track again would add a side of no length, or join the two ends of an open
        // one.
        closeIt = false;
    } else {
        for (const Vector3& q : points)
            scratch_.push_back(transform().TransformPoint(q) + offset);
    }
    if (scratch_.size() < 2) return;
    canvas_.clear();
    for (const Vector3& q : scratch_)
        canvas_.push_back(p.ToCanvas(q));
    // The repeated first point lets the loop below draw the last side like the others.
    if (closeIt) canvas_.push_back(canvas_.front());
    const float thickness = std::max(width * p.scale, minCanvasWidth);
    for (size_t i = 1; i < canvas_.size(); ++i)
        r.DrawLine(canvas_[i - 1], canvas_[i], color, thickness);
    // Round joints, so that thick bends have no notches.
    if (thickness > 3.0f) {
        for (size_t i = 0; i < canvas_.size(); ++i)
            r.FillCircle(canvas_[i], thickness * 0.5f, color);
    }
}

// ---- the view

bool WorldView::MainProjection(Vector2 canvasSize, WorldProjection& out) {
    Camera* camera = Camera::Main();
    return camera && WorldProjection::FromCamera(*camera, canvasSize, out);
}

int WorldView::LastDrawnCount() {
    return lastDrawn;
}

namespace {

void DrawVisuals(IRenderer& renderer, const WorldProjection& projection) {
    // Sorting a copy keeps the stored registry indices right and lets a refresh enable or disable
    // visuals during the loop. One that is newly enabled there waits for the next pass.
    std::vector<WorldVisual*> order(Registry().begin(), Registry().end());
    std::sort(order.begin(), order.end(), [](const WorldVisual* a, const WorldVisual* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Enable numbers are unique, so equal sorting orders still have one fixed order; without
        // this std::sort could swap overlapping visuals between frames.
        return a->EnableSequence() < b->EnableSequence();
    });
    for (WorldVisual* v : order) {
        // A refresh may switch visuals off; those are skipped.
        if (!v->isActiveAndEnabled()) continue;
        // Runs once per pass, not once per frame: two camera textures and the screen make three
        // calls, so a refresh should set values rather than add to them.
        if (v->refresh) v->refresh();
        if (!v->isActiveAndEnabled()) continue;
        v->DrawWorld(renderer, projection);
        // Counts the call even when DrawWorld returns early, for example for a shape off the
        // canvas.
        ++lastDrawn;
    }
}

}  // namespace

void WorldView::DrawAll(IRenderer& renderer) {
    // Reset before the camera check, so that a frame with no main camera reports 0.
    lastDrawn = 0;
    WorldProjection projection;
    if (!MainProjection(renderer.CanvasSize(), projection)) return;
    DrawVisuals(renderer, projection);
}

void WorldView::DrawThrough(IRenderer& renderer, const Camera& camera, Vector2 canvasSize) {
    WorldProjection projection;
    if (!WorldProjection::FromCamera(camera, canvasSize, projection)) return;
    DrawVisuals(renderer, projection);
}

void WorldView::DrawTargets(IRenderer& renderer) {
    // A copy: a visual's refresh may switch a camera on or off.
    const std::vector<Camera*> cameras = Camera::AllCameras();
    for (Camera* camera : cameras) {
        if (!camera->targetTexture || !camera->isActiveAndEnabled()) continue;
        // Held for the pass: nothing drawn can free the texture under it.
        const std::shared_ptr<RenderTexture> target = camera->targetTexture;
        // A texture that could not be begun is skipped whole, so EndRenderTexture is called only
        // after a successful begin.
        if (!renderer.BeginRenderTexture(*target, camera->backgroundColor)) continue;
        DrawThrough(renderer, *camera, camera->ViewSize());
        renderer.EndRenderTexture();
    }
}

}  // namespace rh
