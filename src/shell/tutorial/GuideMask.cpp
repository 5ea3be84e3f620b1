/*
 * Keeps a dimming layer with a rectangular hole aligned to a highlighted node and decides which
 * touches the layer swallows. Play sets two separate things from its target: the touch area,
 * placed once at the moment of the call, and the drawn hole, which RefreshView recomputes on each
 * LateUpdate. The mesh is rebuilt only when the hole or the mask's own rectangle has changed, and
 * Draw maps it from the mask's y-up units to the canvas.
 */
#include "shell/tutorial/GuideMask.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"

namespace rh {

GuideMask* GuideMask::Self = nullptr;

namespace {

// Far off the canvas: no touch lands there.
constexpr Vector2 OFF_SCREEN{1000, 1000};
// Compared with a squared distance, so it stands for a movement of about 1e-5 units.
constexpr float MOVE_EPSILON = 1e-10f;

float SquaredDistance(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

// When holeMin equals holeMax at a point inside `outer`, the inner corners fall together and the
// four bands cover the whole rectangle.
GuideMask::Mesh GuideMask::BuildMesh(const Rect& outer, Vector2 holeMin, Vector2 holeMax) {
    Mesh m;
    m.vertices = {Vector2{outer.xMin(), outer.yMin()}, Vector2{outer.xMin(), outer.yMax()},
                  Vector2{outer.xMax(), outer.yMax()}, Vector2{outer.xMax(), outer.yMin()},
                  Vector2{holeMin.x, holeMin.y},       Vector2{holeMin.x, holeMax.y},
                  Vector2{holeMax.x, holeMax.y},       Vector2{holeMax.x, holeMin.y}};
    // Left band, top band, right band, bottom band.
    m.triangles = {0, 1, 5, 5, 4, 0, 1, 2, 6, 6, 5, 1, 2, 3, 7, 7, 6, 2, 3, 0, 4, 4, 7, 3};
    return m;
}

void GuideMask::Init() {
    camera = Camera::Main();
    Self = this;
}

void GuideMask::Play(RectTransform* target) {
    gameObject()->SetActive(true);
    RectTransform* area = _targetArea.Get();
    if (!target) {
        _target = nullptr;
        if (area) {
            area->anchoredPosition = OFF_SCREEN;
            area->sizeDelta = {0, 0};
        }
    } else {
        if (area) {
            // The touch area lies exactly over the target, whatever the two nodes' parents.
            const Rect r = target->CanvasRect();
            const RectTransform* self = rectTransform();
            // Canvas y grows downwards, so yMax is the bottom edge and yields the lower-left
            // corner in local units.
            const Vector2 lo = self->CanvasToLocal({r.xMin(), r.yMax()});
            const Vector2 hi = self->CanvasToLocal({r.xMax(), r.yMin()});
            area->anchorMin = area->anchorMax = {0.5f, 0.5f};
            area->pivot = {0.5f, 0.5f};
            area->sizeDelta = hi - lo;
            const Rect local = self->LocalRect();
            // Anchored at the mask's centre; the local space is relative to the mask's pivot.
            const Vector2 centre{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
            // With the pivot at the lower-left corner of a 1000 by 600 mask, corners (50, 20) and
            // (250, 100) have their middle at (150, 60); less the centre (500, 300) that gives
            // (-350, -240).
            area->anchoredPosition = (lo + hi) * 0.5f - centre;
        }
        _target = target;
    }
    RefreshView();
}

void GuideMask::Close() {
    gameObject()->SetActive(false);
}

void GuideMask::RefreshView() {
    const RectTransform* self = rectTransform();
    if (!self) return;
    Vector2 newMin;
    Vector2 newMax;
    const RectTransform* target = _target.Get();
    if (target && target->gameObject()->activeInHierarchy()) {
        const Rect r = target->CanvasRect();
        newMin = self->CanvasToLocal({r.xMin(), r.yMax()});
        newMax = self->CanvasToLocal({r.xMax(), r.yMin()});
    }
    const Rect outer = self->LocalRect();
    const bool moved =
        SquaredDistance(newMin, _targetMin) >= MOVE_EPSILON || SquaredDistance(newMax, _targetMax) >= MOVE_EPSILON;
    // A resized mask needs new outer vertices even over a still hole, and the build count forces
    // the first mesh when the corners still equal their starting values.
    if (moved || meshBuilds_ == 0 || !(outer == meshOuter_)) {
        _targetMin = newMin;
        _targetMax = newMax;
        Rebuild();
    }
}

void GuideMask::Rebuild() {
    meshOuter_ = rectTransform()->LocalRect();
    mesh_ = BuildMesh(meshOuter_, _targetMin, _targetMax);
    ++meshBuilds_;
}

bool GuideMask::CatchesTouchAt(Vector2 canvasPoint) const {
    const RectTransform* area = _targetArea.Get();
    if (!area || !area->gameObject()->activeInHierarchy()) return true;
    return !area->CanvasRect().Contains(canvasPoint);
}

void GuideMask::Draw(IRenderer& renderer, const Rect& canvasRect, float alpha) {
    // The rectangle of the last build, so that the scale matches the vertices held in mesh_.
    const Rect& local = meshOuter_;
    if (local.width <= 0 || local.height <= 0) return;
    const float sx = canvasRect.width / local.width;
    const float sy = canvasRect.height / local.height;
    // Local space is y up from the pivot; the canvas is y down from the top-left corner.
    auto toCanvas = [&](Vector2 v) {
        // For local y from -50 to 50 drawn 200 high, sy is 2: the top, 50, lands at offset 0 and
        // the bottom, -50, at 200.
        return Vector2{canvasRect.x + (v.x - local.xMin()) * sx, canvasRect.y + (local.yMax() - v.y) * sy};
    };
    const Color c = DrawColor(alpha);
    for (size_t t = 0; t < mesh_.triangles.size(); t += 3) {
        const std::array<Vector2, 3> points{toCanvas(mesh_.vertices[mesh_.triangles[t]]),
                                            toCanvas(mesh_.vertices[mesh_.triangles[t + 1]]),
                                            toCanvas(mesh_.vertices[mesh_.triangles[t + 2]])};
        renderer.FillPolygon(points, c);
    }
}

void GuideMask::LateUpdate() {
    RefreshView();
}

void GuideMask::OnDestroy() {
    // A newer mask may have registered itself by now; its pointer must stay.
    if (Self == this) Self = nullptr;
}

}  // namespace rh
