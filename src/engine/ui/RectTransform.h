#pragma once
// The rectangle of an interface node, laid out in its parent's rectangle.
//
// Layout space has y pointing up, as interface layouts are authored: anchors (0, 0) name the parent's lower-left
// corner and (1, 1) its upper-right one; a positive anchored y moves a node up. The root of a tree (a node whose
// parent has no rectangle) lies in the whole reference canvas. CanvasRect() gives the result in the drawing
// canvas's coordinates (origin top-left, y down), where drawing and hit testing happen.
//
// A node's size is (anchorMax - anchorMin) x the parent's size + sizeDelta; its pivot sits at the point
// between its anchors given by the pivot, moved by anchoredPosition. The transform's local scale (x, y) scales the
// node and everything below it about the pivot; rotation is not drawn.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace rh {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // A new interface node (game object with a rectangle) under `parent`, or at the root of the active scene.
    static RectTransform* Create(std::string name, RectTransform* parent = nullptr, bool active = true);
    // The same under a plain transform (a node under a non-interface object).
    static RectTransform* CreateUnder(std::string name, Transform* parent, bool active = true);

    // The node's rectangle if the parent has one, else null.
    RectTransform* Parent() const;
    // The rectangle of the index-th child, or null when there is none or it has no rectangle.
    RectTransform* GetChild(int index) const;

    // Edges relative to the anchors: the lower-left corner's offset from anchorMin and the upper-right corner's
    // offset from anchorMax (layout space).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // The anchored position with the transform's local z.
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);

    // Anchors spread to the parent's corners with no offsets: the node fills its parent.
    void Stretch();
    // Anchors and pivot at one point of the parent (0..1 each way), with the given size and position.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivotPoint = {0.5f, 0.5f});

    // The node's size in its own units.
    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Keeps the anchors and changes sizeDelta so that the size along one axis (0 = x, 1 = y) becomes `size`.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The rectangle in its own units relative to the pivot (layout space, y up), as layouts read it.
    Rect LocalRect() const;

    // Where the pivot lands and how much the node is scaled, in layout space of the whole canvas.
    struct WorldFrame {
        Vector2 origin;       // the pivot
        Vector2 scale{1, 1};  // accumulated local scales
        Vector2 size;         // own units
        Vector2 pivot{0.5f, 0.5f};
    };
    WorldFrame World() const;
    // The frame of a child laid out in the frame of its parent.
    static WorldFrame ChildFrame(const WorldFrame& parent, const RectTransform& child);
    // The frame of the whole canvas (the parent of every root node).
    static WorldFrame CanvasFrame();

    // The node's rectangle on the drawing canvas (top-left origin, y down).
    Rect CanvasRect() const;
    static Rect CanvasRectOf(const WorldFrame& frame);
    Vector2 CanvasCenter() const { return CanvasRect().center(); }
    // A canvas point (y down) in the node's own units relative to its pivot (y up).
    Vector2 CanvasToLocal(Vector2 canvasPoint) const;
    // The same, false (with `local` left alone) when the conversion has no answer: the node is scaled to
    // nothing along an axis, or the point or the node's place is not a number.
    bool TryCanvasToLocal(Vector2 canvasPoint, Vector2& local) const;
};

}  // namespace rh
