#pragma once
// Layout groups place the active children of their node in a row, a column or a grid, from the upper-left
// corner inside the padding, with spacing between them; the whole run is aligned in the node by
// childAlignment. Children are given top-left anchors. A child with a LayoutElement that ignores the layout
// is left alone; its preferred size (when set, that is not negative) replaces the child's size when the group
// controls that axis. With fitContent the group sizes its own node to hold the children along the run.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace rh {

class RectTransform;

class LayoutElement : public Component {
public:
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    bool ignoreLayout = false;
};

struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    LayoutPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContent = false;

    // Places the children now.
    virtual void Rebuild() = 0;
    // Rebuilds every active group, the deepest first, so that fitted sizes reach the groups above.
    static void RebuildAll();
    // Rebuilds the groups at and below a node, the deepest first.
    static void RebuildBelow(RectTransform* node);

protected:
    void Awake() override;
    void OnDestroy() override;
    // The active children that take part, in sibling order.
    std::vector<RectTransform*> Children() const;
    // A child's size with its preferred size applied on the controlled axes.
    static Vector2 ChildSize(RectTransform* child, bool controlWidth, bool controlHeight);
    // Puts a child's upper-left corner at (x, y) from the node's upper-left corner (y down).
    static void PlaceChild(RectTransform* child, float x, float y, Vector2 size);
};

// A row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    void Rebuild() override;

protected:
    explicit LinearLayoutGroup(bool horizontal) : horizontal_(horizontal) {}

private:
    bool horizontal_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(true) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(false) {}
};

// Cells of one size in rows, left to right then top to bottom.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    // Columns per row; 0: as many as fit the width.
    int columnCount = 0;
    void Rebuild() override;
};

}  // namespace rh
