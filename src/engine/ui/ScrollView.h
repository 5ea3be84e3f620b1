#pragma once
// A scroll view drags its content inside its viewport and keeps the content covering the viewport (a content
// smaller than the viewport sits at its top-left). A recycling list shows a long list of data through a fixed
// pool of item views: the views are moved and filled again as the list scrolls.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace rh {

class RectTransform;

class ScrollView : public Component, public IPointerHandler {
public:
    Ref<RectTransform> content;
    // The visible window; null: the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Called with the normalised position whenever a drag or a call moves the content.
    UiEvent<Vector2> onValueChanged;

    // 0 at the left, 1 at the right (0 when nothing can scroll).
    float horizontalNormalizedPosition() const;
    // 1 at the top, 0 at the bottom (1 when nothing can scroll).
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    // How far the content's top is above the viewport's top, in canvas units (0 at the top).
    float ScrolledDown() const;

    // Moves the content back inside its bounds on the axes that scroll.
    void Clamp();
    // Clamps every active scroll view and brings every recycling list up to date.
    static void RefreshAll();

    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;

    // The viewport, or the scroll view's own rectangle.
    RectTransform* Viewport() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void MoveContentBy(Vector2 canvasDelta);
    Vector2 dragStartContent_;
};

// On the scroll view's object. Vertical, one item per row, each `itemHeight` high with `spacing` between them.
class RecyclingList : public Component {
public:
    float itemHeight = 100.0f;
    float spacing = 0.0f;
    // Views in the pool; 0: as many as fill the viewport, plus two.
    int poolSize = 0;
    // Makes one item view under the content (called as the pool is built).
    std::function<RectTransform*(RectTransform* content)> createItem;
    // Fills a view with the data of an index (called when a view comes to show another index).
    std::function<void(RectTransform* view, int index)> bindItem;

    void SetItemCount(int count);
    int ItemCount() const { return count_; }
    // Fills every shown view again (the data changed).
    void Refresh();
    // Scrolls so that the item is at the top (as far as the list allows).
    void ScrollTo(int index);
    // Places and fills the views for the current scroll position.
    void UpdateViews();
    // The index a pooled view shows, or -1 when it is not in use.
    int IndexOf(const RectTransform* view) const;
    const std::vector<Ref<RectTransform>>& Pool() const { return pool_; }
    // The view that shows an index, or null when that item is out of sight.
    RectTransform* ViewFor(int index) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildPool();
    ScrollView* scroll_ = nullptr;
    std::vector<Ref<RectTransform>> pool_;
    std::vector<int> bound_;
    int count_ = 0;
    bool pending_ = true;
    friend class ScrollView;
};

}  // namespace rh
