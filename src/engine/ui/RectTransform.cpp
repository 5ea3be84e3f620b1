/*
 * Lays nodes out on demand and stores no results: Size() and World() climb through Parent() to the
 * root, where CanvasFrame() stands in for the missing parent, and combine the frames on the way
 * back down. CanvasRect(), CanvasToLocal() and TryCanvasToLocal() start from World() and turn its
 * y-up layout space into the y-down canvas. The setters rewrite the public fields, and the next
 * query reads those, so nothing has to be refreshed after a change. The price is a walk to the
 * root on each query.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace rh {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::Create(std::string name, RectTransform* parent, bool active) {
    return CreateUnder(std::move(name), parent ? &parent->transform() : nullptr, active);
}

RectTransform* RectTransform::CreateUnder(std::string name, Transform* parent, bool active) {
    GameObject* go = GameObject::Create(std::move(name), parent, active);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Parent() const {
    if (!gameObject()) return nullptr;
    // Only the direct parent is asked. A plain object in between ends the chain, and the node is
    // then laid out against the whole canvas.
    Transform* p = transform().parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::GetChild(int index) const {
    Transform* c = gameObject() ? transform().GetChild(index) : nullptr;
    return c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition - Mul(sizeDelta, pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vector2::one() - pivot);
}

// Moves the lower-left corner and keeps the upper-right one in place. With pivot 0.5, size 100 and
// position 0, the offset is -50; setting -30 shrinks the size to 80 and moves the position to 10,
// so the upper edge stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    // Taken before either field changes, because offsetMin() reads both of them.
    const Vector2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Mul(offset, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Mul(offset, pivot);
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition.x, anchoredPosition.y, gameObject() ? transform().localPosition().z : 0.0f};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    anchoredPosition = {value.x, value.y};
    if (gameObject()) {
        Vector3 p = transform().localPosition();
        p.z = value.z;
        transform().SetLocalPosition(p);
    }
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
    pivot = pivotPoint;
}

Vector2 RectTransform::Size() const {
    const RectTransform* parent = Parent();
    const Vector2 parentSize = parent ? parent->Size() : CanvasFrame().size;
    return Mul(anchorMax - anchorMin, parentSize) + sizeDelta;
}

// Adds the difference instead of assigning, because the anchors may already contribute to the
// size. Anchors spread over a parent 300 wide with sizeDelta -20 give 280; asking for 200 adds
// -80, and 300 - 100 is 200.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Vector2 current = Size();
    if (axis == 0)
        sizeDelta.x += size - current.x;
    else
        sizeDelta.y += size - current.y;
}

Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

RectTransform::WorldFrame RectTransform::CanvasFrame() {
    WorldFrame f;
    f.size = {CANVAS_WIDTH, CANVAS_HEIGHT};
    // The default pivot is the middle, so the origin must be the middle too; ChildFrame() then
    // finds the canvas's lower-left corner at (0, 0).
    f.origin = f.size * 0.5f;
    return f;
}

RectTransform::WorldFrame RectTransform::ChildFrame(const WorldFrame& parent, const RectTransform& child) {
    WorldFrame f;
    f.size = Mul(child.anchorMax - child.anchorMin, parent.size) + child.sizeDelta;
    f.pivot = child.pivot;
    const Vector2 parentMin = -Mul(parent.pivot, parent.size);
    const Vector2 anchorAtPivot{child.anchorMin.x + (child.anchorMax.x - child.anchorMin.x) * child.pivot.x,
                                child.anchorMin.y + (child.anchorMax.y - child.anchorMin.y) * child.pivot.y};
    // Measured in the parent's units from the parent's pivot, hence scaled by the parent's scale
    // alone; the child's own scale acts about its pivot and cannot move it. For a parent of size
    // 200, pivot 0.5, scale 2 and origin 400, a child anchored at 0 with position 30 gets -100 +
    // 30 = -70, so its origin is 400 - 140 = 260.
    const Vector2 local = parentMin + Mul(anchorAtPivot, parent.size) + child.anchoredPosition;
    f.origin = parent.origin + Mul(parent.scale, local);
    Vector2 ownScale{1, 1};
    if (child.gameObject()) {
        const Vector3 s = child.transform().localScale();
        ownScale = {s.x, s.y};
    }
    f.scale = Mul(parent.scale, ownScale);
    return f;
}

RectTransform::WorldFrame RectTransform::World() const {
    const RectTransform* parent = Parent();
    return ChildFrame(parent ? parent->World() : CanvasFrame(), *this);
}

Rect RectTransform::CanvasRectOf(const WorldFrame& f) {
    const Vector2 a = f.origin + Mul(f.scale, -Mul(f.pivot, f.size));
    const Vector2 b = f.origin + Mul(f.scale, Mul(Vector2::one() - f.pivot, f.size));
    // A negative scale swaps the two corners, so they are sorted to keep the width and height from
    // turning negative.
    const float xMin = std::min(a.x, b.x), xMax = std::max(a.x, b.x);
    const float yMin = std::min(a.y, b.y), yMax = std::max(a.y, b.y);
    // Layout space has y up; the canvas has y down.
    return {xMin, CANVAS_HEIGHT - yMax, xMax - xMin, yMax - yMin};
}

Rect RectTransform::CanvasRect() const {
    return CanvasRectOf(World());
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) const {
    const WorldFrame f = World();
    const Vector2 up{canvasPoint.x, CANVAS_HEIGHT - canvasPoint.y};
    const Vector2 d = up - f.origin;
    return {f.scale.x != 0 ? d.x / f.scale.x : 0.0f, f.scale.y != 0 ? d.y / f.scale.y : 0.0f};
}

bool RectTransform::TryCanvasToLocal(Vector2 canvasPoint, Vector2& local) const {
    const WorldFrame f = World();
    // A zero scale must be refused here, because CanvasToLocal() answers it with a finite 0. A NaN
    // scale passes, since NaN != 0 holds, and is caught by the finite test below.
    if (!(f.scale.x != 0.0f) || !(f.scale.y != 0.0f)) return false;
    const Vector2 found = CanvasToLocal(canvasPoint);
    if (!std::isfinite(found.x) || !std::isfinite(found.y)) return false;
    local = found;
    return true;
}

}  // namespace rh
