/*
 * Moves an interface item with the pointer and snaps it to the target it is dropped on. The item's
 * graphic stops taking raycasts from the begin of a drag to its end, which lets the drop reach
 * DropableUIItem::OnDrop.
 */
#include "framework/ui/DraggableUIItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rh {

void DraggableUIItem::Awake() {
    if (!rectTransform) rectTransform = GetComponent<RectTransform>();
    if (!graphic) graphic = GetComponent<Graphic>();
}

void DraggableUIItem::OnBeginDrag(const PointerData&) {
    if (graphic) graphic->raycastTarget = false;
}

// The y of the movement is negated: a delta of (10, 4) moves the item by (10, -4).
void DraggableUIItem::OnDrag(const PointerData& data) {
    // Fingers are reported in canvas units, so the canvas scale is already taken out. Layout space has y up.
    if (IsDraggable && rectTransform) rectTransform->anchoredPosition += Vector2{data.delta.x, -data.delta.y};
}

void DraggableUIItem::OnEndDrag(const PointerData&) {
    if (graphic) graphic->raycastTarget = true;
}

void DropableUIItem::Awake() {
    if (!rectTransform) rectTransform = GetComponent<RectTransform>();
}

void DropableUIItem::OnDrop(const PointerData& data) {
    Log::Info("Ondrop: " + (data.dragged ? data.dragged->name() : std::string()));
    if (!data.dragged) return;
    // The anchored position is copied without conversion, so the two line up only when their
    // parents and anchors match.
    if (auto* item = data.dragged->GetComponent<RectTransform>(); item && rectTransform)
        item->anchoredPosition = rectTransform->anchoredPosition;
    // Called after the move, so the listener sees the item in its new place.
    if (OnDropObject) OnDropObject(data.dragged);
}

}  // namespace rh
