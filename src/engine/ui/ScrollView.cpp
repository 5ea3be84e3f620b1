/*
 * Scrolls by moving the content's anchoredPosition, which is the only record of the scroll
 * position; offsets and normalised values are worked out from the canvas rectangles when asked
 * for. Components enter a static list in Awake() and leave it in OnDestroy(), and RefreshAll()
 * walks those lists, clamping the scroll views before updating the recycling lists. A recycling
 * list sizes the content for all its items, reads ScrolledDown() to find the first visible row,
 * and moves its few pooled views onto the rows in sight.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace rh {

namespace {
std::vector<ScrollView*>& Views() {
    static std::vector<ScrollView*> all;
    return all;
}
std::vector<RecyclingList*>& Lists() {
    static std::vector<RecyclingList*> all;
    return all;
}
bool Live(const Component* c) {
    return c->gameObject() && c->isActiveAndEnabled() && !c->IsDestroyRequested();
}
}  // namespace

void ScrollView::Awake() {
    Views().push_back(this);
}

void ScrollView::OnDestroy() {
    std::erase(Views(), this);
}

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Converts a canvas distance into the units of the content's parent, in which anchoredPosition is
// measured: under a scale of 2, moving 10 down the canvas lowers y by 5. An axis scaled to zero is
// left as it is. Callers do their own clamping and event calls.
void ScrollView::MoveContentBy(Vector2 canvasDelta) {
    RectTransform* c = content.Get();
    if (!c) return;
    const RectTransform* parent = c->Parent();
    const Vector2 scale = parent ? parent->World().scale : Vector2::one();
    if (scale.x != 0) c->anchoredPosition.x += canvasDelta.x / scale.x;
    if (scale.y != 0) c->anchoredPosition.y -= canvasDelta.y / scale.y;  // canvas y runs down
}

void ScrollView::Clamp() {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return;
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    Vector2 d;
    if (horizontal) {
        // The size test comes first so that content smaller than the viewport goes to the near
        // edge; otherwise the second branch could push it to the far one. For larger content a gap
        // is closed from its own side: a viewport spanning 100 to 300 and content spanning 0 to
        // 250 give a shift of 50.
        if (cr.width <= vr.width || cr.x > vr.x)
            d.x = vr.x - cr.x;
        else if (cr.xMax() < vr.xMax())
            d.x = vr.xMax() - cr.xMax();
    }
    if (vertical) {
        if (cr.height <= vr.height || cr.y > vr.y)
            d.y = vr.y - cr.y;
        else if (cr.yMax() < vr.yMax())
            d.y = vr.yMax() - cr.yMax();
    }
    if (d.x != 0 || d.y != 0) MoveContentBy(d);
}

float ScrollView::ScrolledDown() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (!c || !v) return 0;
    return v->CanvasRect().y - c->CanvasRect().y;
}

float ScrollView::verticalNormalizedPosition() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (!c || !v) return 1;
    const float range = c->CanvasRect().height - v->CanvasRect().height;
    // Nothing to scroll counts as being at the top, and leaving here also avoids dividing by zero.
    if (range <= 0) return 1;
    return std::clamp(1.0f - ScrolledDown() / range, 0.0f, 1.0f);
}

float ScrollView::horizontalNormalizedPosition() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = Viewport();
    if (!c || !v) return 0;
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    const float range = cr.width - vr.width;
    if (range <= 0) return 0;
    return std::clamp((vr.x - cr.x) / range, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return;
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    const float range = std::max(0.0f, cr.height - vr.height);
    // A value of 0.75 over a range of 400 puts the content's top 100 above the viewport's top.
    // When the range is zero, both tops line up.
    const float targetY = vr.y - (1.0f - std::clamp(value, 0.0f, 1.0f)) * range;
    MoveContentBy({0, targetY - cr.y});
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return;
    const Rect cr = c->CanvasRect(), vr = v->CanvasRect();
    const float range = std::max(0.0f, cr.width - vr.width);
    const float targetX = vr.x - std::clamp(value, 0.0f, 1.0f) * range;
    MoveContentBy({targetX - cr.x, 0});
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollView::OnBeginDrag(const PointerData&) {
    if (RectTransform* c = content.Get()) dragStartContent_ = c->anchoredPosition;
}

void ScrollView::OnDrag(const PointerData& data) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 moved = data.position - data.pressPosition;
    // Each drag event starts again from the position saved in OnBeginDrag() and applies the whole
    // distance since the press. Adding steps to a clamped position would let the content slip away
    // from the pointer after a drag past the end.
    c->anchoredPosition = dragStartContent_;
    MoveContentBy({horizontal ? moved.x : 0.0f, vertical ? moved.y : 0.0f});
    Clamp();
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollView::RefreshAll() {
    const auto views = Views();
    for (ScrollView* v : views) {
        if (Live(v)) v->Clamp();
    }
    // Walks a copy, because createItem and bindItem run inside UpdateViews() and may create or
    // destroy lists, which would change the registry in mid-loop.
    const auto lists = Lists();
    for (RecyclingList* l : lists) {
        if (Live(l)) l->UpdateViews();
    }
}

void RecyclingList::Awake() {
    Lists().push_back(this);
    scroll_ = GetComponent<ScrollView>();
    if (!scroll_) Log::Errorf("RecyclingList on {} needs a ScrollView on the same object", gameObject()->name());
}

void RecyclingList::OnDestroy() {
    std::erase(Lists(), this);
}

// Runs once, at the first UpdateViews(), which SetItemCount(), Refresh() and ScrollTo() can also
// trigger. The content, createItem and the item sizes therefore have to be set before any of
// these.
void RecyclingList::BuildPool() {
    pending_ = false;
    if (!scroll_ || !scroll_->content || !createItem) return;
    RectTransform* content = scroll_->content.Get();
    int n = poolSize;
    if (n <= 0) {
        RectTransform* v = scroll_->Viewport();
        const float stride = std::max(1.0f, itemHeight + spacing);
        // A viewport 450 high with a stride of 100 gives 5 + 2 = 7 views; the extra ones cover
        // rows cut off at the top and bottom edges. The stride is held at 1 or more above, so the
        // division is defined.
        n = static_cast<int>(std::ceil((v ? v->Size().y : 0.0f) / stride)) + 2;
    }
    for (int i = static_cast<int>(pool_.size()); i < n; ++i) {
        RectTransform* view = createItem(content);
        if (!view) {
            Log::Errorf("RecyclingList on {}: the item factory made no view", gameObject()->name());
            break;
        }
        // Each view hangs from the content's top edge across its full width with its pivot on top,
        // so that a y of -index * stride is exactly the top of its row.
        view->anchorMin = {0, 1};
        view->anchorMax = {1, 1};
        view->pivot = {0.5f, 1};
        view->sizeDelta = {0, itemHeight};
        view->gameObject()->SetActive(false);
        pool_.push_back(view);
        // bound_ runs parallel to pool_: entry k is the index shown by view k, or -1 for none.
        // Both must grow together.
        bound_.push_back(-1);
    }
}

void RecyclingList::SetItemCount(int count) {
    count_ = std::max(0, count);
    Refresh();
}

void RecyclingList::Refresh() {
    // Forgetting the shown indexes makes UpdateViews() call bindItem again for every row in sight,
    // even where the index is unchanged.
    std::fill(bound_.begin(), bound_.end(), -1);
    UpdateViews();
}

void RecyclingList::ScrollTo(int index) {
    if (!scroll_ || !scroll_->content) return;
    RectTransform* content = scroll_->content.Get();
    // Relies on the content hanging from the top edge, as UpdateViews() sets it up: item 5 with
    // height 100 and spacing 10 gives y = 550. Clamp() then pulls it back if the list ends sooner.
    content->anchoredPosition.y = std::max(0, index) * (itemHeight + spacing);
    scroll_->Clamp();
    UpdateViews();
}

void RecyclingList::UpdateViews() {
    if (pending_) BuildPool();
    if (!scroll_ || !scroll_->content) return;
    RectTransform* content = scroll_->content.Get();
    const float stride = itemHeight + spacing;
    // The content hangs from the viewport's top edge and grows downwards.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta.x = 0;
    // No spacing follows the last row: 3 items of height 100 with spacing 10 need 3 * 110 - 10 =
    // 320.
    content->sizeDelta.y = count_ > 0 ? count_ * stride - spacing : 0.0f;
    // Must come after the resize and before the first row is worked out, because a list that
    // became shorter may leave the old position past its end.
    scroll_->Clamp();
    const int first =
        stride > 0 ? std::max(0, static_cast<int>(std::floor(std::max(0.0f, scroll_->ScrolledDown()) / stride))) : 0;
    // Item i always goes to view i modulo the pool size, so that a scroll by one row fills only one view again.
    const int n = static_cast<int>(pool_.size());
    std::vector<char> used(pool_.size(), 0);
    for (int index = first; index < std::min(count_, first + n); ++index) {
        // The loop covers at most n consecutive indexes, so no view is claimed twice, and with an
        // empty pool it never gets as far as this modulo. With 7 views and first = 2, items 2 to 8
        // are shown; scrolling on to first = 3 gives item 9 the view of item 2 and leaves the rest
        // bound.
        const size_t k = static_cast<size_t>(index % n);
        RectTransform* view = pool_[k].Get();
        if (!view) continue;
        used[k] = 1;
        view->anchoredPosition = {0, -index * stride};
        view->sizeDelta = {0, itemHeight};
        if (!view->gameObject()->activeSelf()) view->gameObject()->SetActive(true);
        if (bound_[k] != index) {
            // Recorded before the callback, so that IndexOf() already returns the new index inside
            // bindItem.
            bound_[k] = index;
            if (bindItem) bindItem(view, index);
        }
    }
    for (size_t k = 0; k < pool_.size(); ++k) {
        if (used[k]) continue;
        // Clearing the index makes the view be filled again when it comes back, even for the same
        // item.
        bound_[k] = -1;
        if (RectTransform* view = pool_[k].Get(); view && view->gameObject()->activeSelf())
            view->gameObject()->SetActive(false);
    }
}

int RecyclingList::IndexOf(const RectTransform* view) const {
    for (size_t k = 0; k < pool_.size(); ++k) {
        if (pool_[k].Get() == view) return bound_[k];
    }
    return -1;
}

RectTransform* RecyclingList::ViewFor(int index) const {
    for (size_t k = 0; k < pool_.size(); ++k) {
        // Unused views hold -1, so without the sign test a request for -1 would return one of
        // them.
        if (bound_[k] == index && index >= 0) return pool_[k].Get();
    }
    return nullptr;
}

}  // namespace rh
