#pragma once
// Resizing an interface rectangle around its pivot. The rectangle is described by what the resize needs:
// its offsets from the anchors, its pivot, and the span of its anchors in the parent (zero when both anchors
// meet, so that the size is the offsets' difference).
#include "engine/core/Math.h"

namespace rh {

struct RectangleOffsets {
    Vector2 offsetMin;          // lower-left corner relative to the lower-left anchor
    Vector2 offsetMax;          // upper-right corner relative to the upper-right anchor
    Vector2 pivot{0.5f, 0.5f};  // 0..1 across the rectangle
    Vector2 anchorSpan;         // parent size times (anchorMax - anchorMin)
};

class RectangleExtensions {
public:
    static Vector2 GetSize(const RectangleOffsets& rect) { return rect.anchorSpan + rect.offsetMax - rect.offsetMin; }
    static float GetWidth(const RectangleOffsets& rect) { return GetSize(rect).x; }
    static float GetHeight(const RectangleOffsets& rect) { return GetSize(rect).y; }

    // Changes the size and keeps the pivot in place: with delta = new size - old size, the lower-left offset
    // moves by -delta * pivot and the upper-right offset by delta * (1 - pivot), per axis.
    static void SetSize(RectangleOffsets& rect, Vector2 newSize) {
        const Vector2 delta = newSize - GetSize(rect);
        rect.offsetMin -= Vector2{delta.x * rect.pivot.x, delta.y * rect.pivot.y};
        rect.offsetMax += Vector2{delta.x * (1.0f - rect.pivot.x), delta.y * (1.0f - rect.pivot.y)};
    }
    static void SetWidth(RectangleOffsets& rect, float newSize) { SetSize(rect, {newSize, GetHeight(rect)}); }
    static void SetHeight(RectangleOffsets& rect, float newSize) { SetSize(rect, {GetWidth(rect), newSize}); }
};

}  // namespace rh
