/*
 * Positions and sizes the children of layout nodes, in a line or in a grid. Groups register
 * themselves in Awake, and RebuildAll or RebuildBelow collects the ones to run and hands them over
 * sorted by depth. Each Rebuild gathers the eligible children, works out the content's extent,
 * optionally resizes its own node to fit, and then places the children from the top left corner.
 * Nothing here runs by itself when a child changes; a rebuild has to be called for.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace rh {

namespace {
std::vector<LayoutGroup*>& Groups() {
    static std::vector<LayoutGroup*> all;
    return all;
}
int Depth(const Component* c) {
    int d = 0;
    for (const Transform* t = c->transform().parent(); t; t = t->parent())
        ++d;
    return d;
}
// Inner groups go first because fitContent may change their size, and the outer group reads that
// size when placing them. The list is taken by value, so sorting leaves the caller's order alone;
// groups of equal depth keep their relative order.
void RebuildDeepestFirst(std::vector<LayoutGroup*> groups) {
    std::stable_sort(groups.begin(), groups.end(),
                     [](const LayoutGroup* a, const LayoutGroup* b) { return Depth(a) > Depth(b); });
    for (LayoutGroup* g : groups)
        g->Rebuild();
}
}  // namespace

void LayoutGroup::Awake() {
    Groups().push_back(this);
}

void LayoutGroup::OnDestroy() {
    std::erase(Groups(), this);
}

void LayoutGroup::RebuildAll() {
    std::vector<LayoutGroup*> live;
    for (LayoutGroup* g : Groups()) {
        if (g->gameObject() && g->isActiveAndEnabled() && !g->IsDestroyRequested()) live.push_back(g);
    }
    RebuildDeepestFirst(std::move(live));
}

void LayoutGroup::RebuildBelow(RectTransform* node) {
    if (!node) return;
    std::vector<LayoutGroup*> found;
    node->gameObject()->GetComponentsInChildren<LayoutGroup>(found);
    std::erase_if(found, [](const LayoutGroup* g) { return !g->enabled(); });
    RebuildDeepestFirst(std::move(found));
}

// Children left out here take no slot and no spacing, so the rest close up. A LayoutElement's
// ignoreLayout counts only while that element is enabled.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf() || go->IsDestroyRequested()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        if (const LayoutElement* e = go->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// A preferred size replaces the current one only on an axis the group controls. Negative means not
// set, while 0 is a real size.
Vector2 LayoutGroup::ChildSize(RectTransform* child, bool controlWidth, bool controlHeight) {
    Vector2 size = child->Size();
    if (const LayoutElement* e = child->GetComponent<LayoutElement>(); e && e->enabled()) {
        if (controlWidth && e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (controlHeight && e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, Vector2 size) {
    child->anchorMin = child->anchorMax = {0, 1};
    child->sizeDelta = size;
    // Converts a top left corner, with y counted downwards, into a pivot position with y upwards.
    // A 100 by 40 child at x 10, y 20 with a centred pivot gets (60, -40).
    child->anchoredPosition = {x + child->pivot.x * size.x, -(y + (1.0f - child->pivot.y) * size.y)};
}

void LinearLayoutGroup::Rebuild() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> children = Children();
    std::vector<Vector2> sizes;
    float run = 0, cross = 0;
    for (RectTransform* c : children) {
        // Sizes are read before the group resizes itself or moves a child, and sizes[i] stays
        // paired with children[i] for the placing loop.
        const Vector2 s = ChildSize(c, controlChildWidth, controlChildHeight);
        sizes.push_back(s);
        run += horizontal_ ? s.x : s.y;
        cross = std::max(cross, horizontal_ ? s.y : s.x);
    }
    // There is one gap fewer than children. The empty check matters because size() - 1 is unsigned
    // and would wrap to a huge number.
    if (!children.empty()) run += spacing * static_cast<float>(children.size() - 1);
    if (fitContent) {
        if (horizontal_)
            self->SetSizeWithCurrentAnchors(0, run + padding.left + padding.right);
        else
            self->SetSizeWithCurrentAnchors(1, run + padding.top + padding.bottom);
    }
    // Read after the fitting above, so the alignment works with the new size.
    const Vector2 size = self->Size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const float ax = TextAnchorX(childAlignment), ay = TextAnchorY(childAlignment);
    // Three children of 100 with spacing 10 make a run of 320. In an inner width of 400 with
    // factor 0.5 they start 40 in from the padding, then at 150 and 260.
    float pos = horizontal_ ? padding.left + (innerW - run) * ax : padding.top + (innerH - run) * ay;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vector2 s = sizes[i];
        if (horizontal_) {
            PlaceChild(children[i], pos, padding.top + (innerH - s.y) * ay, s);
            pos += s.x + spacing;
        } else {
            PlaceChild(children[i], padding.left + (innerW - s.x) * ax, pos, s);
            pos += s.y + spacing;
        }
    }
}

void GridLayoutGroup::Rebuild() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> children = Children();
    const Vector2 size = self->Size();
    const float innerW = size.x - padding.left - padding.right;
    int columns = columnCount;
    if (columns <= 0) {
        const float step = cellSize.x + spacing.x;
        // One spacing is added because the last column has no gap after it: width 320, cells of
        // 100 and spacing 10 give 330 / 110 = 3 columns. The minimum of 1 also keeps the divisions
        // below from dividing by zero.
        columns = step > 0 ? std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / step))) : 1;
    }
    const int count = static_cast<int>(children.size());
    // Rounds up, so 7 children in 3 columns need 3 rows.
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    // With fewer children than columns, only the occupied columns count for the alignment: 2
    // children are centred as a pair even when 5 columns would fit.
    const int usedColumns = std::min(columns, std::max(count, 1));
    const float gridW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    const float gridH = rows == 0 ? 0.0f : rows * cellSize.y + (rows - 1) * spacing.y;
    // Only the height is fitted, since the width is what the column count was derived from.
    if (fitContent) self->SetSizeWithCurrentAnchors(1, gridH + padding.top + padding.bottom);
    const float innerH = self->Size().y - padding.top - padding.bottom;
    const float x0 = padding.left + (innerW - gridW) * TextAnchorX(childAlignment);
    const float y0 = padding.top + (innerH - gridH) * TextAnchorY(childAlignment);
    for (int i = 0; i < count; ++i) {
        // Fills row by row from the left. A partly filled last row starts at the same x as the
        // others.
        const int col = i % columns, row = i / columns;
        PlaceChild(children[static_cast<size_t>(i)], x0 + col * (cellSize.x + spacing.x),
                   y0 + row * (cellSize.y + spacing.y), cellSize);
    }
}

}  // namespace rh
